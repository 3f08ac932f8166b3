// The "General Settings" section of the preference file: its tag and the keys more than one file reads.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

namespace GeneralSettings {

inline constexpr auto& kTag = "General Settings"_pstr;
inline constexpr auto& kDeviceIdKey = "Device ID"_pstr;
inline constexpr auto& kColumnWidthKey = "Column Width"_pstr;

// The unit's device ID byte: "Device ID" minus one. A value outside 1 to 128 (a hand-edited file) would give a
// byte of 80H or more, which no System Exclusive message can carry, so it counts as the default 1.
UInt8 DeviceIdByte();

}  // namespace GeneralSettings
