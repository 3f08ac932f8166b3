// QuickDraw: graphics ports, the current port, pen, patterns and transfer modes, lines and rectangles,
// colours, regions and text.
//
// Every window has a port backed by an image the size of its content, which the window shows on screen; an
// offscreen world (NewGWorld) is a port with an image of its own. Coordinates are local to the current port:
// the port's bounds have their top left at the origin (SetOrigin), and the image's first pixel lies there.
// The clip region is kept in local coordinates, so that SetOrigin moves what it covers on the image, as the
// class library's focusing expects. Drawing goes to the current port's image, limited to the clip region and
// the port's bounds (and, between BeginUpdate and EndUpdate, the window's update region). The window shows
// the drawn image at the next pass of the event loop (or at once with QDFlushPortBuffer).
//
// The pen hangs below and to the right of its location. Patterns are 8 by 8 bits aligned to the image; in
// the pattern modes a 1 bit stands for the foreground colour, a 0 bit for the background colour: patCopy
// paints both, patOr the 1 bits, patBic the 1 bits in the background colour, patXor inverts the pixels under
// the 1 bits (so drawing the same shape twice in patXor restores the image), and the not-modes invert the
// pattern first.
//
// Byte text (DrawString, DrawText, StringWidth, TextWidth, CharWidth) is decoded for display in the text
// script (Platform/Toolbox/QuickDraw.h). The application font and the system font are a real font that holds
// both Roman and Japanese.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

#include <string_view>

#include "Platform/Toolbox/QuickDraw.h"

// ---- Ports ----------------------------------------------------------------------------------------------

void SetPort(GrafPtr port);
void GetPort(GrafPtr* port);
// Makes newPort current; oldPort (may be null) receives the former one. True when the port changed.
Boolean QDSwapPort(CGrafPtr newPort, CGrafPtr* oldPort);
CGrafPtr GetQDGlobalsThePort();
Boolean IsValidPort(CGrafPtr port);

// An offscreen port of the given bounds (its local coordinates); depth and the rest are accepted and ignored.
// The image starts white. Result: noErr, or paramErr for an empty rectangle.
OSErr NewGWorld(GWorldPtr* offscreen, SInt16 pixelDepth, const Rect* bounds, void* cTable, void* device, UInt32 flags);
void DisposeGWorld(GWorldPtr offscreen);
void GetGWorld(CGrafPtr* port, void** device);
void SetGWorld(CGrafPtr port, void* device);

// The port's bounds in its local coordinates.
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// Moves the port's top left to (h, v) in local coordinates; the image does not move.
void SetOrigin(SInt16 h, SInt16 v);
void LocalToGlobal(Point* point);
void GlobalToLocal(Point* point);
// Shows what was drawn into a window's port now; region may be null (all of it). Nothing for offscreen ports.
OSStatus QDFlushPortBuffer(CGrafPtr port, RgnHandle region);

// Copies pixels between ports (srcCopy, srcOr, srcXor and srcBic as in the pattern modes with the source's
// dark pixels as 1 bits; srcCopy copies colours), scaled when the rectangles differ in size, limited to the
// destination's clip. mask may be null.
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
void CopyBits(const BitMap* source, const BitMap* destination, const Rect* sourceRect, const Rect* destRect,
              SInt16 mode, RgnHandle mask);

// One pixel of a port's image at a local point (white outside the image); for checks of drawing.
void GetCPixel(SInt16 h, SInt16 v, RGBColor* colour);

// ---- Clip -----------------------------------------------------------------------------------------------

void ClipRect(const Rect* rect);
void GetClip(RgnHandle region);
void SetClip(RgnHandle region);
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle region);
void SetPortClipRegion(CGrafPtr port, RgnHandle region);
// The part of the port that drawing may reach apart from the clip: the port's bounds, and during an update
// the update region (local coordinates).
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle region);

// ---- Pen ------------------------------------------------------------------------------------------------

void PenSize(SInt16 width, SInt16 height);
void PenMode(SInt16 mode);
void PenPat(const Pattern* pattern);
// Size 1 by 1, patCopy, black pattern.
void PenNormal();
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
void HidePen();
void ShowPen();
void GetPen(Point* location);
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);

Point* GetPortPenSize(CGrafPtr port, Point* size);
SInt32 GetPortPenMode(CGrafPtr port);
Point* GetPortPenLocation(CGrafPtr port, Point* location);
void SetPortPenSize(CGrafPtr port, Point size);
void SetPortPenMode(CGrafPtr port, SInt32 mode);

// The background pattern that Erase fills with (white at first).
void BackPat(const Pattern* pattern);
Pattern* GetPortBackPattern(CGrafPtr port, Pattern* pattern);

Pattern* GetQDGlobalsBlack(Pattern* pattern);
Pattern* GetQDGlobalsWhite(Pattern* pattern);
Pattern* GetQDGlobalsGray(Pattern* pattern);
Pattern* GetQDGlobalsLightGray(Pattern* pattern);
Pattern* GetQDGlobalsDarkGray(Pattern* pattern);

// ---- Shapes ---------------------------------------------------------------------------------------------

// Frame draws inside the rectangle's edges with the pen; Paint fills with the pen's pattern and mode; Erase
// fills with the background pattern and colour; Invert inverts every pixel; Fill uses the pattern in patCopy.
void FrameRect(const Rect* rect);
void PaintRect(const Rect* rect);
void EraseRect(const Rect* rect);
void InvertRect(const Rect* rect);
void FillRect(const Rect* rect, const Pattern* pattern);
void FrameOval(const Rect* rect);
void PaintOval(const Rect* rect);
void EraseOval(const Rect* rect);
void FrameRoundRect(const Rect* rect, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect* rect, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect* rect, SInt16 ovalWidth, SInt16 ovalHeight);
void FrameRgn(RgnHandle region);
void PaintRgn(RgnHandle region);
void EraseRgn(RgnHandle region);
void InvertRgn(RgnHandle region);
void FillRgn(RgnHandle region, const Pattern* pattern);

// ---- Colour ---------------------------------------------------------------------------------------------

void RGBForeColor(const RGBColor* colour);
void RGBBackColor(const RGBColor* colour);
void GetForeColor(RGBColor* colour);
void GetBackColor(RGBColor* colour);
void ForeColor(SInt32 colour);
void BackColor(SInt32 colour);

// ---- Regions --------------------------------------------------------------------------------------------

RgnHandle NewRgn();
void DisposeRgn(RgnHandle region);
void CopyRgn(RgnHandle source, RgnHandle destination);
void SetEmptyRgn(RgnHandle region);
void SetRectRgn(RgnHandle region, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void RectRgn(RgnHandle region, const Rect* rect);
void OffsetRgn(RgnHandle region, SInt16 dh, SInt16 dv);
void InsetRgn(RgnHandle region, SInt16 dh, SInt16 dv);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle result);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle result);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle result);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle result);
Boolean EmptyRgn(RgnHandle region);
Boolean EqualRgn(RgnHandle a, RgnHandle b);
Boolean PtInRgn(Point point, RgnHandle region);
Boolean RectInRgn(const Rect* rect, RgnHandle region);
Rect* GetRegionBounds(RgnHandle region, Rect* bounds);
Boolean IsRegionRectangular(RgnHandle region);

// Owns a new region for a scope.
class StQDRegion {
 public:
  StQDRegion() : mRegion(NewRgn()) {}
  ~StQDRegion() { DisposeRgn(mRegion); }
  StQDRegion(const StQDRegion&) = delete;
  StQDRegion& operator=(const StQDRegion&) = delete;
  RgnHandle Get() const { return mRegion; }
  operator RgnHandle() const { return mRegion; }

 private:
  RgnHandle mRegion;
};

// ---- Text -----------------------------------------------------------------------------------------------

void TextFont(SInt16 font);
void TextSize(SInt16 size);  // 0 is the default size
void TextFace(StyleParameter face);
void TextMode(SInt16 mode);  // srcOr draws only the glyphs; srcCopy also fills their cells with the background
SInt16 GetPortTextFont(CGrafPtr port);
SInt16 GetPortTextSize(CGrafPtr port);
Style GetPortTextFace(CGrafPtr port);
SInt16 GetPortTextMode(CGrafPtr port);

// Draws from the pen location on the base line and moves the pen by the text's width.
void DrawString(ConstStr255Param text);
void DrawText(const void* textBuffer, SInt16 firstByte, SInt16 byteCount);
void DrawChar(SInt16 character);
SInt16 StringWidth(ConstStr255Param text);
SInt16 TextWidth(const void* textBuffer, SInt16 firstByte, SInt16 byteCount);
SInt16 CharWidth(SInt16 character);
void GetFontInfo(FontInfo* info);
// Outline fonts are always used; the preference is kept for callers that save and restore it.
void SetOutlinePreferred(Boolean preferred);
Boolean GetOutlinePreferred();

// UTF-8 text, for callers that hold Unicode (edit fields, titles).
void QDDrawUTF8(std::string_view text);
SInt16 QDWidthUTF8(std::string_view text);

// ---- Cursor visibility ----------------------------------------------------------------------------------

// Which cursor shows is the toolbox cursor state (Cursor.h); these only hide and show it (nesting counts).
void HideCursor();
void ShowCursor();
void ObscureCursor();
