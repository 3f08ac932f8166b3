// QuickDraw's plain values: points and rectangles with their arithmetic, patterns, colours, pen states,
// styles and transfer modes, and the text script that byte text is read in. The ports and what draws in them
// are the window layer's (Platform/WindowLayer/QuickDrawPort.h).
//
// Byte text is decoded in the text script (SetQDTextScript): Roman as Mac Roman, Japanese as Shift-JIS. The
// Script Manager sets it to the system script; until then it follows the locale (Japanese when LANG, LC_ALL or
// LC_MESSAGES starts with "ja"). Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Toolbox/MacTypes.h"

struct OpaqueGrafPtr;
struct OpaqueRgnHandle;
using GrafPtr = OpaqueGrafPtr*;
using CGrafPtr = GrafPtr;
using GWorldPtr = CGrafPtr;
using RgnHandle = OpaqueRgnHandle*;

struct Pattern {
  UInt8 pat[8] = {};
  friend bool operator==(const Pattern&, const Pattern&) = default;
};
using ConstPatternParam = const Pattern*;

struct RGBColor {
  UInt16 red = 0;
  UInt16 green = 0;
  UInt16 blue = 0;
  friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

struct PenState {
  Point pnLoc;
  Point pnSize;
  SInt16 pnMode = 0;
  Pattern pnPat;
  friend bool operator==(const PenState&, const PenState&) = default;
};

struct FontInfo {
  SInt16 ascent = 0;
  SInt16 descent = 0;
  SInt16 widMax = 0;
  SInt16 leading = 0;
};

struct BitMap {
  Ptr baseAddr = nullptr;
  SInt16 rowBytes = 0;
  Rect bounds;
};

using Style = UInt8;
using StyleParameter = SInt16;
enum : Style {
  normal = 0,
  bold = 1,
  italic = 2,
  underline = 4,
  outline = 8,
  shadow = 16,
  condense = 32,
  extend = 64,
};

// Transfer modes.
enum : SInt16 {
  srcCopy = 0,
  srcOr = 1,
  srcXor = 2,
  srcBic = 3,
  notSrcCopy = 4,
  notSrcOr = 5,
  notSrcXor = 6,
  notSrcBic = 7,
  patCopy = 8,
  patOr = 9,
  patXor = 10,
  patBic = 11,
  notPatCopy = 12,
  notPatOr = 13,
  notPatXor = 14,
  notPatBic = 15,
};

// The eight basic colours of ForeColor and BackColor.
enum : SInt32 {
  blackColor = 33,
  whiteColor = 30,
  redColor = 205,
  greenColor = 341,
  blueColor = 409,
  cyanColor = 273,
  magentaColor = 137,
  yellowColor = 69,
};

// ---- Text script ----------------------------------------------------------------------------------------

enum class EQDTextScript { Roman, Japanese };
void SetQDTextScript(EQDTextScript script);
EQDTextScript GetQDTextScript();
// Byte text in the text script as UTF-8, and back (characters without a code become '?').
std::string QDTextToUTF8(std::string_view bytes);
std::string QDTextFromUTF8(std::string_view utf8);

// ---- Rectangles and points (no drawing) -----------------------------------------------------------------

void SetRect(Rect* rect, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect* rect, SInt16 dh, SInt16 dv);
void InsetRect(Rect* rect, SInt16 dh, SInt16 dv);
// The intersection; an empty result is all zero. True when not empty.
Boolean SectRect(const Rect* a, const Rect* b, Rect* result);
void UnionRect(const Rect* a, const Rect* b, Rect* result);
Boolean EqualRect(const Rect* a, const Rect* b);
Boolean EmptyRect(const Rect* rect);
Boolean PtInRect(Point point, const Rect* rect);
void Pt2Rect(Point a, Point b, Rect* rect);
void SetPt(Point* point, SInt16 h, SInt16 v);
void AddPt(Point source, Point* destination);
void SubPt(Point source, Point* destination);
Boolean EqualPt(Point a, Point b);
