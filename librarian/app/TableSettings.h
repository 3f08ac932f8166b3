// The sections of the preference file that hold the patch tables' font and grid, which the windows read and the
// font and grid dialogs write.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

namespace TableSettings {

inline constexpr auto& kFontTag = "Font Settings"_pstr;
inline constexpr auto& kFontNumberKey = "Font Number"_pstr;
inline constexpr auto& kFontSizeKey = "Font Size"_pstr;
inline constexpr auto& kGridTag = "Grid Settings"_pstr;
inline constexpr auto& kGridStateKey = "Grid State"_pstr;

}  // namespace TableSettings
