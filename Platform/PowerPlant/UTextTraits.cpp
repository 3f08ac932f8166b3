/*
 * Reads text traits from resources and applies them to the current port or to an edit field.
 * Loading begins with the system traits and replaces them only after a complete read, so a caller
 * gets usable traits in every case. The functions that apply traits take null as a request for the
 * system traits.
 */
#include "Platform/PowerPlant/UTextTraits.h"

#include <cstring>

#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Fonts.h"

void UTextTraits::LoadSystemTraits(TextTraitsRecord& outTraits) { outTraits = TextTraitsRecord{}; }

void UTextTraits::LoadTextTraits(ResIDT textTraitsID, TextTraitsRecord& outTraits) {
  LoadSystemTraits(outTraits);
  if (textTraitsID == 0) return;
  Handle resource = GetResource(FourCC("Txtr"), textTraitsID);
  if (!resource) return;
  LDataStream stream(*resource, static_cast<SInt32>(GetHandleSize(resource)));
  // Reading goes into a local record, so a resource that ends too early leaves no half-filled
  // traits behind.
  TextTraitsRecord traits;
  try {
    stream >> traits.size >> traits.style >> traits.justification >> traits.mode >> traits.color.red >>
        traits.color.green >> traits.color.blue >> traits.fontNumber;
    stream.ReadPString(traits.fontName);
    outTraits = traits;
  } catch (ExceptionCode) {
    // A short resource: the system traits stand.
  }
  // The exception ends above, so the resource is released after a short read as well, and not
  // before the stream is done.
  ReleaseResource(resource);
}

SInt16 UTextTraits::FontNumberOf(const TextTraitsRecord& traits) {
  if (traits.fontName[0] != 0) {
    SInt16 number = 0;
    // GetFNum gives 0 for a name that is not installed; the stored number is used then.
    GetFNum(traits.fontName, &number);
    if (number != 0) return number;
  }
  return traits.fontNumber;
}

SInt16 UTextTraits::SetPortTextTraits(const TextTraitsRecord* traits) {
  // Declared outside the test because traits may point to it until the end of the function.
  TextTraitsRecord system;
  if (!traits) {
    LoadSystemTraits(system);
    traits = &system;
  }
  TextFont(FontNumberOf(*traits));
  TextSize(traits->size);
  TextFace(traits->style);
  TextMode(traits->mode);
  RGBForeColor(&traits->color);
  return traits->justification;
}

SInt16 UTextTraits::SetPortTextTraits(ResIDT textTraitsID) {
  TextTraitsRecord traits;
  LoadTextTraits(textTraitsID, traits);
  return SetPortTextTraits(&traits);
}

void UTextTraits::SetTETextTraits(const TextTraitsRecord* traits, HIViewRef editField) {
  // Without an edit field nothing is done. The transfer mode of the traits is not passed on to
  // one.
  if (!editField) return;
  TextTraitsRecord system;
  if (!traits) {
    LoadSystemTraits(system);
    traits = &system;
  }
  ControlFontStyleRec style;
  style.font = FontNumberOf(*traits);
  style.size = traits->size;
  style.style = static_cast<Style>(traits->style);
  style.just = traits->justification;
  style.foreColor = traits->color;
  SetControlFontStyle(editField, &style);
}
