/*
 * Draws fitted text and split lines with QuickDraw, and works out screen and window geometry. The
 * drawing methods change the state of the current port and restore it before they return, so the
 * port must be set beforehand. The window methods build on the frame margins, and the two redraw
 * methods walk the window list.
 */
#include "LibMac/Utility/DrawUtils.h"

#include <cstring>

#include "Platform/PowerPlant/LWindow.h"
#include "Platform/WindowLayer/Screen.h"

namespace {

constexpr std::size_t kMaxTextLength = 255;

// Draws with the gray pattern in XOR mode and puts pen and colour back afterwards.
class StXorGrayPen {
 public:
  // The old state is read before anything is changed. The saved pen state includes the pen's
  // position, so the moves made while drawing are undone as well.
  StXorGrayPen(SInt16 width, SInt16 height) {
    GetPenState(&mPen);
    GetForeColor(&mForeColor);
    Pattern gray;
    GetQDGlobalsGray(&gray);
    ForeColor(blackColor);
    PenPat(&gray);
    PenMode(patXor);
    PenSize(width, height);
  }
  ~StXorGrayPen() {
    RGBForeColor(&mForeColor);
    SetPenState(&mPen);
  }
  StXorGrayPen(const StXorGrayPen&) = delete;
  StXorGrayPen& operator=(const StXorGrayPen&) = delete;

 private:
  PenState mPen;
  RGBColor mForeColor;
};

template <typename Visit>
void ForEachClassLibraryWindow(Visit visit) {
  // The next window is looked up only after the visit, so a visit must not dispose of its window.
  // Windows without a class library object are skipped.
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    if (LWindow* object = LWindow::FetchWindowObject(window)) {
      visit(*object);
    }
  }
}

}  // namespace

void UDrawUtils::DrawString(const char* text, const Rect& rect, short hAlign, short vAlign, bool outline) {
  const SInt16 length = text == nullptr ? 0 : static_cast<SInt16>(strnlen(text, kMaxTextLength));

  StQDRegion savedClip;
  GetClip(savedClip);
  StQDRegion clip;
  RectRgn(clip, &rect);
  // Intersecting with the old clip keeps the text inside both areas; the rectangle alone could
  // open up parts the caller had clipped away.
  SectRgn(clip, savedClip, clip);
  SetClip(clip);
  const Boolean savedOutline = GetOutlinePreferred();
  SetOutlinePreferred(outline);

  const SInt16 textWidth = length > 0 ? TextWidth(text, 0, length) : 0;
  const SInt16 rectWidth = static_cast<SInt16>(rect.right - rect.left);
  SInt16 h = rect.left;
  // Text 40 wide in a rectangle 100 wide moves by 60 for right and by 30 for centre. Wider text
  // would get a negative shift and lose its beginning, so it stays at the left.
  if (textWidth <= rectWidth) {
    if (hAlign == -1) {
      h = static_cast<SInt16>(h + rectWidth - textWidth);
    } else if (hAlign == 1) {
      h = static_cast<SInt16>(h + (rectWidth - textWidth) / 2);
    }
  }

  FontInfo info;
  GetFontInfo(&info);
  const int textHeight = info.ascent + info.descent;
  int top = rect.top;
  if (vAlign == -1) {
    top = rect.bottom - textHeight;
  } else if (vAlign == 1) {
    top = rect.top + (rect.bottom - rect.top - textHeight) / 2;
  }
  // QuickDraw places text by its baseline, hence the added ascent. With top 10, bottom 40, ascent
  // 9 and descent 3, centring gives a top of 19 and a baseline of 28.
  MoveTo(h, static_cast<SInt16>(top + info.ascent));
  if (length > 0) {
    DrawText(text, 0, length);
  }

  SetOutlinePreferred(savedOutline);
  SetClip(savedClip);
}

void UDrawUtils::DrawHorizSplitLine(short v, short left, short right, short width) {
  const StXorGrayPen pen(1, width);
  // The pen hangs below its position, so it starts half the width higher: width 3 at v 100 starts
  // at 99 and covers rows 99 to 101.
  const SInt16 top = static_cast<SInt16>(v - width / 2);
  MoveTo(left, top);
  LineTo(right, top);
}

void UDrawUtils::DrawVertSplitLine(short h, short top, short bottom, short width) {
  const StXorGrayPen pen(width, 1);
  const SInt16 left = static_cast<SInt16>(h - width / 2);
  MoveTo(left, top);
  LineTo(left, bottom);
}

void UDrawUtils::GetScreenBounds(Rect& bounds) {
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  bounds = screen.bounds;
  bounds.top = static_cast<SInt16>(bounds.top + GetMBarHeight());
}

void UDrawUtils::GetWindowContentMargin(WindowRef window, Rect& margin) {
  // Cleared first, so a failed bounds request also leaves zero margins, and
  // CalcWindowStructureToContentRect then changes nothing.
  margin = Rect{};
  if (window == nullptr) {
    return;
  }
  Rect structure;
  Rect content;
  if (GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr ||
      GetWindowBounds(window, kWindowContentRgn, &content) != noErr) {
    return;
  }
  margin.top = static_cast<SInt16>(content.top - structure.top);
  margin.left = static_cast<SInt16>(content.left - structure.left);
  margin.bottom = static_cast<SInt16>(structure.bottom - content.bottom);
  margin.right = static_cast<SInt16>(structure.right - content.right);
}

void UDrawUtils::CalcWindowStructureToContentRect(WindowRef window, Rect& rect) {
  if (window == nullptr) {
    return;
  }
  Rect margin;
  GetWindowContentMargin(window, margin);
  // Top and left move inward by addition, bottom and right by subtraction: with margins of 22 at
  // the top and 8 at the bottom, 100 to 400 becomes 122 to 392.
  rect.top = static_cast<SInt16>(rect.top + margin.top);
  rect.left = static_cast<SInt16>(rect.left + margin.left);
  rect.bottom = static_cast<SInt16>(rect.bottom - margin.bottom);
  rect.right = static_cast<SInt16>(rect.right - margin.right);
}

void UDrawUtils::RefreshAllWindows() {
  ForEachClassLibraryWindow([](LWindow& window) { window.Refresh(); });
}

void UDrawUtils::UpdateAllWindows() {
  ForEachClassLibraryWindow([](LWindow& window) {
    // Refresh marks the whole window as needing an update; UpdatePort then draws what is marked
    // without waiting for an update event, so the order matters.
    window.Refresh();
    window.UpdatePort();
  });
}
