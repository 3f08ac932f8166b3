/*
 * Loads a text traits record by its ID and carries its fields over into a control font style.
 */
#include "Platform/PowerPlant/ControlTextTraits.h"

#include "Platform/PowerPlant/UTextTraits.h"
#include "Platform/WindowLayer/Fonts.h"

ControlFontStyleRec ControlFontStyleFromTextTraits(ResIDT textTraitsID) {
  TextTraitsRecord traits;
  UTextTraits::LoadTextTraits(textTraitsID, traits);
  ControlFontStyleRec style;
  style.font = UTextTraits::FontNumberOf(traits);
  // A size of 0 or below means the default size; 12 stays 12.
  style.size = traits.size > 0 ? traits.size : GetDefFontSize();
  style.style = Style(traits.style);
  style.just = traits.justification;
  style.foreColor = traits.color;
  return style;
}
