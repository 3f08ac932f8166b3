/*
 * Keeps one word of feature bits for the whole program, built on first use, which SetFeature edits
 * and HasFeature tests; the system version is a fixed value.
 */
#include "Platform/PowerPlant/UEnvironment.h"

namespace {

EnvironmentFeature& Features() {
  static EnvironmentFeature features =
      env_SupportsColor | env_HasThreadManager | env_HasAppearance | env_HasAppearance101 | env_HasAquaTheme;
  return features;
}

}  // namespace

// A mask of several features counts as present only when all its bits are set.
Boolean UEnvironment::HasFeature(EnvironmentFeature feature) { return (Features() & feature) == feature; }

void UEnvironment::SetFeature(EnvironmentFeature feature, Boolean hasIt) {
  if (hasIt) {
    Features() |= feature;
  } else {
    Features() &= ~feature;
  }
}

UInt32 UEnvironment::GetOSVersion() { return 0x1049; }
