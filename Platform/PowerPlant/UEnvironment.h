// What the system offers: the features the class library asks about and the system version.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

using EnvironmentFeature = UInt32;
enum : EnvironmentFeature {
  env_SupportsColor = 1,
  env_HasThreadManager = 1u << 8,
  env_HasAppearance = 1u << 12,  // 4096
  env_HasAppearance101 = 1u << 13,
  env_HasAquaTheme = 1u << 16,
};

class UEnvironment {
 public:
  // The features set now: colour, threads and the appearance with its Aqua theme are always there.
  static Boolean HasFeature(EnvironmentFeature feature);
  static void SetFeature(EnvironmentFeature feature, Boolean hasIt);
  // The system version as a binary-coded word (0x1049 reads 10.4.9).
  static UInt32 GetOSVersion();
};
