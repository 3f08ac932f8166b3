/*
 * Turns the stored device ID into a byte counted from zero: 17 gives 10H, while 0 or 129 gives
 * 00H.
 */
#include "librarian/app/GeneralSettings.h"

#include "LibMac/Utility/Preference.h"

namespace GeneralSettings {

UInt8 DeviceIdByte() {
  long value = 1;
  if (UPreference::SeekTag(kTag, false)) value = UPreference::GetParamValue(kDeviceIdKey, 1, 0);
  if (value < 1 || value > 128) value = 1;
  return UInt8(value - 1);
}

}  // namespace GeneralSettings
