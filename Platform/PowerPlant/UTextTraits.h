// Text traits: the font, size, style, justification, transfer mode and colour of a text, from 'Txtr'
// resources (size, style, justification, mode: 2 bytes each; colour: 3 × 2 bytes; font number: 2 bytes; font
// name: length-prefixed, used instead of the number when not empty).
#pragma once

#include "Platform/PowerPlant/PPTypes.h"
#include "Platform/WindowLayer/Controls.h"
#include "Platform/WindowLayer/QuickDrawPort.h"

// Justifications.
enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2 };

struct TextTraitsRecord {
  SInt16 size = 0;  // 0: the font's default size
  SInt16 style = normal;
  SInt16 justification = teFlushDefault;
  SInt16 mode = srcOr;
  RGBColor color{0, 0, 0};
  SInt16 fontNumber = 0;
  Str255 fontName = {};
};
using TextTraitsPtr = TextTraitsRecord*;

class UTextTraits {
 public:
  // The traits of the resource; ID 0, or a missing or short resource, gives the system font in its default
  // size, plain, black, srcOr, default justification.
  static void LoadTextTraits(ResIDT textTraitsID, TextTraitsRecord& outTraits);
  static void LoadSystemTraits(TextTraitsRecord& outTraits);
  // The font number the traits draw with (the name, when given and installed, else the number).
  static SInt16 FontNumberOf(const TextTraitsRecord& traits);

  // Sets font, size, style, mode and colour into the current port; returns the justification.
  static SInt16 SetPortTextTraits(const TextTraitsRecord* traits);
  static SInt16 SetPortTextTraits(ResIDT textTraitsID);
  // Gives an edit field's text the font, size, style, justification and colour of the traits.
  static void SetTETextTraits(const TextTraitsRecord* traits, HIViewRef editField);
};
