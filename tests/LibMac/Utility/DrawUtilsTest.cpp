// The drawing and window helpers on real ports: the XOR split lines, one line of text fitted into a
// rectangle, the screen below the menu bar and the frame widths of windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LibMac/Utility/DrawUtils.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/WindowLayer/Screen.h"
#include "Platform/WindowLayer/Windows.h"

namespace {

// Side of the square test port, and so the row length of a snapshot: the pixel at row v, column h
// sits at index v * kSize + h. The snapshot helpers must all use the same value.
constexpr SInt16 kSize = 64;

// Reads the current port, so the port under test must be set first. The high byte of each 16-bit
// component is kept and packed as red, green, blue: full red, 0xFFFF, 0, 0, gives 0xFF0000.
UInt32 Pixel(SInt16 h, SInt16 v) {
  RGBColor colour;
  GetCPixel(h, v, &colour);
  return (UInt32(colour.red >> 8) << 16) | (UInt32(colour.green >> 8) << 8) | UInt32(colour.blue >> 8);
}

std::vector<UInt32> Snapshot() {
  std::vector<UInt32> pixels;
  for (SInt16 v = 0; v < kSize; ++v) {
    for (SInt16 h = 0; h < kSize; ++h) {
      pixels.push_back(Pixel(h, v));
    }
  }
  return pixels;
}

// The bounds of the pixels that differ between two snapshots; empty when none does.
Rect Changed(const std::vector<UInt32>& before, const std::vector<UInt32>& after) {
  // The start is inside out, with top and left past the last pixel and bottom and right at 0, so
  // the first differing pixel sets all four sides. Bottom and right lie one past the pixel: a
  // single change at row 9, column 2 gives {9, 2, 10, 3}.
  Rect changed{kSize, kSize, 0, 0};
  for (SInt16 v = 0; v < kSize; ++v) {
    for (SInt16 h = 0; h < kSize; ++h) {
      if (before[std::size_t(v * kSize + h)] != after[std::size_t(v * kSize + h)]) {
        changed.top = std::min(changed.top, v);
        changed.left = std::min(changed.left, h);
        changed.bottom = std::max<SInt16>(changed.bottom, SInt16(v + 1));
        changed.right = std::max<SInt16>(changed.right, SInt16(h + 1));
      }
    }
  }
  // A differing pixel stores at least 1 in bottom, so 0 means that none was found. The inside-out
  // start value is then replaced by the zero rectangle.
  return changed.bottom == 0 ? Rect{} : changed;
}

// An offscreen port, current for the test, holding a few colours so that a restored image means something.
class DrawUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    // The former port is kept before the new one becomes current, since TearDown has to put it
    // back.
    GetPort(&mFormer);
    const Rect bounds{0, 0, kSize, kSize};
    ASSERT_EQ(NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0), noErr);
    SetPort(mWorld);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    const Rect block{5, 5, 40, 30};
    PaintRect(&block);
    ForeColor(blackColor);
  }
  void TearDown() override {
    // The former port becomes current before the world is disposed of, so that the current port is
    // never one that has been freed.
    SetPort(mFormer);
    DisposeGWorld(mWorld);
  }

  GrafPtr mFormer = nullptr;
  GWorldPtr mWorld = nullptr;
};

TEST_F(DrawUtils, ASplitLineDrawnTwiceLeavesThePortAsItWas) {
  struct SCase {
    bool horizontal;
    SInt16 at, from, to, width;
    Rect band;  // where the line may change pixels
  };
  // The band starts at the position less half the width, rounded down, and is as thick as the
  // width: at 10 with width 3 it starts at 10 - 1 = 9 and ends before 12. Along the line it ends
  // one past the last coordinate, so 63 gives 64.
  const SCase cases[] = {
      {true, 10, 2, 50, 3, Rect{9, 2, 12, 51}},  // rows 9 to 11
      {true, 30, 0, 63, 1, Rect{30, 0, 31, 64}},
      {true, 20, 4, 40, 4, Rect{18, 4, 22, 41}},  // half of an even width rounds toward zero
      {false, 10, 2, 50, 3, Rect{2, 9, 51, 12}},
      {false, 33, 8, 20, 2, Rect{8, 32, 21, 34}},
  };
  // The colour, pen size, mode and position all differ from a fresh port's, so a helper that
  // resets them to defaults instead of restoring them fails the checks at the end of the loop.
  const RGBColor fore{0x1234, 0x5678, 0x9ABC};
  RGBForeColor(&fore);
  PenSize(2, 5);
  PenMode(patOr);
  MoveTo(7, 9);
  PenState pen;
  GetPenState(&pen);

  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal at " : "vertical at ") << c.at << ", width "
                                    << c.width);
    const std::vector<UInt32> before = Snapshot();
    if (c.horizontal) {
      UDrawUtils::DrawHorizSplitLine(c.at, c.from, c.to, c.width);
    } else {
      UDrawUtils::DrawVertSplitLine(c.at, c.from, c.to, c.width);
    }
    const std::vector<UInt32> once = Snapshot();
    const Rect changed = Changed(before, once);
    // This has to be checked on its own: an empty rectangle intersects the band as an empty
    // rectangle, so the band check below would pass for a line that drew nothing.
    EXPECT_FALSE(EmptyRect(&changed)) << "the line drew nothing";
    Rect inside;
    SectRect(&changed, &c.band, &inside);
    EXPECT_TRUE(EqualRect(&inside, &changed)) << "drew outside its band: " << changed.top << "," << changed.left << ","
                                              << changed.bottom << "," << changed.right;
    // Across its thickness the line must fill the band exactly, to both edges. Along its length it
    // only has to stay inside.
    if (c.horizontal) {
      EXPECT_EQ(changed.top, c.band.top);
      EXPECT_EQ(changed.bottom, c.band.bottom);
    } else {
      EXPECT_EQ(changed.left, c.band.left);
      EXPECT_EQ(changed.right, c.band.right);
    }

    if (c.horizontal) {
      UDrawUtils::DrawHorizSplitLine(c.at, c.from, c.to, c.width);
    } else {
      UDrawUtils::DrawVertSplitLine(c.at, c.from, c.to, c.width);
    }
    // Inverting the same pixels with the same pattern twice gives back the first value, so the
    // second call must use the pattern and position of the first. The whole port is compared, not
    // just the band.
    EXPECT_EQ(Snapshot(), before) << "drawing the line again did not remove it";

    PenState after;
    GetPenState(&after);
    EXPECT_EQ(after, pen);
    // The foreground colour is not part of a PenState, so it needs its own comparison.
    RGBColor colour;
    GetForeColor(&colour);
    EXPECT_EQ(colour, fore);
  }
}

// Where the dark pixels of a text lie.
Rect Ink(const std::vector<UInt32>& pixels) {
  // Without any dark pixel the result stays inside out, with left at 64. The clipping test then
  // fails at its left edge check, so a text that was not drawn cannot pass there.
  Rect ink{kSize, kSize, 0, 0};
  for (SInt16 v = 0; v < kSize; ++v) {
    for (SInt16 h = 0; h < kSize; ++h) {
      const UInt32 p = pixels[std::size_t(v * kSize + h)];
      // A pixel is ink only when all three components are below half. White paper, red and the
      // light grey edges of smoothed letters do not count.
      if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) {
        ink.top = std::min(ink.top, v);
        ink.left = std::min(ink.left, h);
        ink.bottom = std::max<SInt16>(ink.bottom, SInt16(v + 1));
        ink.right = std::max<SInt16>(ink.right, SInt16(h + 1));
      }
    }
  }
  return ink;
}

class DrawString : public DrawUtils {
 protected:
  void SetUp() override {
    // The base class makes the port that the calls below work on. Its red block is then erased,
    // and the font is set before GetFontInfo, which measures the font of the current port.
    DrawUtils::SetUp();
    const Rect all{0, 0, kSize, kSize};
    EraseRect(&all);
    TextFont(0);
    TextSize(12);
    GetFontInfo(&mInfo);
  }
  FontInfo mInfo;
};

TEST_F(DrawString, AlignsAShortTextInTheRectangle) {
  const Rect rect{10, 4, 60, 60};
  const SInt16 width = TextWidth("ii", 0, 2);
  // The rectangle is 56 wide, so this leaves clear room around the text; otherwise the left,
  // centred and right starts could hardly be told apart.
  ASSERT_LT(width, 40);
  struct SCase {
    short h, v;
    SInt16 left;  // the pen's start
    SInt16 top;   // the text's top
  };
  const SInt16 height = SInt16(mInfo.ascent + mInfo.descent);
  // In both directions 0 means left or top, -1 right or bottom and 1 the centre; another value
  // such as 7 acts like 0. With a text 6 wide, the right start is 60 - 6 = 54 and the centred one
  // 4 + (56 - 6) / 2 = 29.
  const SCase cases[] = {
      {0, 0, rect.left, rect.top},
      {-1, 0, SInt16(rect.right - width), rect.top},
      {1, 1, SInt16(rect.left + (56 - width) / 2), SInt16(rect.top + (50 - height) / 2)},
      {0, -1, rect.left, SInt16(rect.bottom - height)},
      {7, 7, rect.left, rect.top},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.h << ", " << c.v);
    const Rect all{0, 0, kSize, kSize};
    EraseRect(&all);
    UDrawUtils::DrawString("ii", rect, c.h, c.v, true);
    Point pen;
    GetPen(&pen);
    // Drawing a text moves the pen to its end, so the start is checked through the pen: start plus
    // width across, and the text's top plus the ascent for the base line.
    EXPECT_EQ(pen.h, c.left + width) << "the text starts at the wrong place";
    EXPECT_EQ(pen.v, c.top + mInfo.ascent) << "the base line is at the wrong place";
  }
}

TEST_F(DrawString, ATextWiderThanTheRectangleStartsLeftAndIsClipped) {
  const Rect rect{10, 10, 40, 30};
  const char* text = "WWWWWWWWWWWW";
  ASSERT_GT(TextWidth(text, 0, 12), 20);
  for (const short h : {0, -1, 1}) {
    SCOPED_TRACE(h);
    const Rect all{0, 0, kSize, kSize};
    EraseRect(&all);
    StQDRegion clip;
    GetClip(clip);
    UDrawUtils::DrawString(text, rect, h, 0, true);
    const Rect ink = Ink(Snapshot());
    EXPECT_GE(ink.left, rect.left);
    // The two columns of tolerance leave room for the blank margin of the first letter.
    EXPECT_LE(ink.left, rect.left + 2) << "a wide text must start at the left edge";
    EXPECT_LE(ink.right, rect.right);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LE(ink.bottom, rect.bottom);
    StQDRegion after;
    GetClip(after);
    EXPECT_TRUE(EqualRgn(clip, after)) << "the clip region was not restored";
  }
}

TEST_F(DrawString, OnlyTheFirst255CharactersAreDrawnAndANullTextDrawsNothing) {
  // The rectangle is far wider than 300 letters, so only the character limit can end the text
  // early. The text lies left of the port, which is why the pen and not the pixels shows how much
  // was drawn.
  const Rect rect{0, -30000, 30, 30000};
  const std::string text(300, 'i');
  UDrawUtils::DrawString(text.c_str(), rect, 0, 0, false);
  Point pen;
  GetPen(&pen);
  EXPECT_EQ(pen.h, rect.left + TextWidth(text.data(), 0, 255));

  const Rect all{0, 0, kSize, kSize};
  EraseRect(&all);
  const std::vector<UInt32> blank = Snapshot();
  UDrawUtils::DrawString(nullptr, Rect{0, 0, kSize, kSize}, 0, 0, false);
  EXPECT_EQ(Snapshot(), blank);
}

TEST(DrawUtilsWindows, MarginsOfNoWindowAreZeroAndLeaveARectangleAsItIs) {
  // Filled with other values first, so that the zeros below prove the margin was written even
  // without a window.
  Rect margin{1, 2, 3, 4};
  UDrawUtils::GetWindowContentMargin(nullptr, margin);
  EXPECT_EQ(margin, Rect{});
  Rect rect{10, 20, 30, 40};
  UDrawUtils::CalcWindowStructureToContentRect(nullptr, rect);
  EXPECT_EQ(rect, (Rect{10, 20, 30, 40}));
}

TEST(DrawUtilsWindows, TheStructureOfAWindowTurnsIntoItsContent) {
  for (const WindowClass windowClass : {kDocumentWindowClass, kFloatingWindowClass, kMovableModalWindowClass}) {
    SCOPED_TRACE(windowClass);
    const Rect content{100, 120, 300, 420};
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(windowClass, kWindowCloseBoxAttribute, &content, &window), noErr);
    Rect structure;
    ASSERT_EQ(GetWindowBounds(window, kWindowStructureRgn, &structure), noErr);
    Rect margin;
    // The margin holds four frame widths, not a rectangle, each counted outward from the content.
    // A structure top of 78 over a content top of 100 gives a top margin of 22.
    UDrawUtils::GetWindowContentMargin(window, margin);
    EXPECT_EQ(margin.top, content.top - structure.top);
    EXPECT_EQ(margin.left, content.left - structure.left);
    EXPECT_EQ(margin.bottom, structure.bottom - content.bottom);
    EXPECT_EQ(margin.right, structure.right - content.right);
    EXPECT_GT(margin.top, 0) << "a window with a title bar has a frame above its content";

    // Starting from the structure, each side moves inward by its margin, which must end exactly at
    // the content the window was created with.
    Rect rect = structure;
    UDrawUtils::CalcWindowStructureToContentRect(window, rect);
    EXPECT_EQ(rect, content);
    DisposeWindow(window);
  }
}

TEST(DrawUtilsWindows, TheScreenBoundsLeaveOutTheMenuBar) {
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  Rect bounds;
  UDrawUtils::GetScreenBounds(bounds);
  EXPECT_EQ(bounds.top, screen.bounds.top + GetMBarHeight());
  EXPECT_EQ(bounds.left, screen.bounds.left);
  EXPECT_EQ(bounds.bottom, screen.bounds.bottom);
  EXPECT_EQ(bounds.right, screen.bounds.right);
  EXPECT_FALSE(EmptyRect(&bounds));
}

// Counts its drawing, so that a refresh and an update can be told apart.
class CCountingWindow : public LWindow {
 public:
  CCountingWindow() : LWindow(kind_Document, Rect{100, 100, 200, 300}, windAttr_CloseBox, "Test"_pstr, nullptr) {}
  int mDrawn = 0;

 protected:
  void DrawSelf() override {
    ++mDrawn;
    LWindow::DrawSelf();
  }
};

// A window with an empty update region has no drawing pending.
bool HasUpdateRegion(WindowRef window) {
  StQDRegion region;
  GetWindowRegion(window, kWindowUpdateRgn, region);
  return !EmptyRgn(region);
}

TEST(DrawUtilsWindows, RefreshAndUpdateReachTheWindowsOfTheClassLibrary) {
  // This window comes straight from the toolbox and has no LWindow, so the refresh must pass it
  // over.
  const Rect plainBounds{300, 400, 330, 430};
  WindowRef plain = nullptr;
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &plainBounds, &plain), noErr);
  ShowWindow(plain);
  CCountingWindow window;
  window.Show();
  // Both windows must start with nothing pending, or the checks after the refresh would prove
  // nothing. The library's window draws itself clean; the plain one has no object to draw it, so
  // its whole port is marked valid.
  window.UpdatePort();
  Rect portBounds;
  GetWindowPortBounds(plain, &portBounds);
  ValidWindowRect(plain, &portBounds);
  ASSERT_FALSE(HasUpdateRegion(window.GetMacWindow()));
  ASSERT_FALSE(HasUpdateRegion(plain));

  // UpdatePort may already have drawn, so later counts are compared with this value and not with
  // 0.
  const int drawn = window.mDrawn;
  UDrawUtils::RefreshAllWindows();
  EXPECT_TRUE(HasUpdateRegion(window.GetMacWindow()));
  EXPECT_EQ(window.mDrawn, drawn) << "a refresh draws later";
  EXPECT_FALSE(HasUpdateRegion(plain)) << "a window without a window object is left alone";

  // Unlike the refresh, this draws before it returns and leaves nothing pending.
  UDrawUtils::UpdateAllWindows();
  EXPECT_GT(window.mDrawn, drawn);
  EXPECT_FALSE(HasUpdateRegion(window.GetMacWindow()));
  DisposeWindow(plain);
}

}  // namespace
