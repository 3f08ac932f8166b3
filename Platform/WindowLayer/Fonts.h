// The Font Manager: font families by number and name, the application and system fonts and sizes.
//
// Numbers 0 (system font) and 1 (application font) name the layer's default font, one that shows Roman and
// Japanese alike. Every installed family has a number of its own, which stays the same across runs for the
// same installed fonts (it is derived from the family name), so that a stored number finds its font again.
// Names are in the text script (QuickDraw.h). Implemented by the window layer's Qt backend.
#pragma once

#include <string>

#include "Platform/Toolbox/MacTypes.h"

using FMFontFamily = SInt16;
using FMFontSize = SInt16;

enum : FMFontFamily {
  systemFont = 0,
  applFont = 1,
};

// The number of the application font's family, the number GetFNum gives for its name (so that a font menu
// finds it); applFont when that family has no number of its own. GetSysFont is systemFont.
SInt16 GetAppFont();
SInt16 GetSysFont();
// The default size of the application font (12) and of the system font (12).
SInt16 GetDefFontSize();
SInt16 GetSysFontSize();

// The number of a family by name; 0 when no such family is installed.
void GetFNum(ConstStr255Param name, SInt16* familyID);
// The name of a family by number; empty when there is none. 0 and 1 give the default font's name.
void GetFontName(SInt16 familyID, Str255 name);
FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name);
OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name);
// Whether the family can be drawn at that size; outline fonts can at every size.
Boolean RealFont(SInt16 fontNum, SInt16 size);

// The installed families, sorted by name: a font menu's items.
SInt16 CountFontFamilies();
// index from 1; empty name when out of range.
void GetIndFontFamilyName(SInt16 index, Str255 name);

// The real font family that a number draws with, as UTF-8 (for the backend and for checks).
std::string GetFontFamilyUTF8(SInt16 familyID);
