/*
 * Keeps window rectangles in the preference file. SeekTag selects the section that the following
 * rectangle call works on, so it has to come first.
 */
#include "librarian/app/WindowBounds.h"

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LWindow.h"

namespace WindowBounds {

void Restore(LWindow& window, const unsigned char* key) {
  if (!UPreference::SeekTag(kTag, false)) return;
  const Rect none{0, 0, 0, 0};
  Rect bounds = none;
  // A missing key yields the empty default, which the check below rejects.
  UPreference::GetParamRect(key, bounds, &none, 0);
  if (!EmptyRect(&bounds)) window.DoSetBounds(bounds);
}

void Store(const LWindow& window, const unsigned char* key) {
  Rect bounds{0, 0, 0, 0};
  if (!window.GetGlobalBounds(bounds)) return;
  UPreference::SeekTag(kTag, true);
  UPreference::SetParamRect(key, bounds, 0);
}

}  // namespace WindowBounds
