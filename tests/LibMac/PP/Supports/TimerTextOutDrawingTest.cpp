// The PX drawing helpers of the timed message window: one line of text fitted into a rectangle, the XOR
// split lines, and the window and screen geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibMac/PP/Supports/PXDrawing.h"
#include "Platform/WindowLayer/Fonts.h"
#include "Platform/WindowLayer/Screen.h"

namespace {

// An offscreen port made current for one test.
class PXDrawing : public ::testing::Test {
 protected:
  // A Rect lists top, left, bottom, right, so the port is 60 rows high and 300 columns wide. The
  // tests rely on these numbers when they scan the whole port. Font and size are set after the
  // swap because they belong to the current port.
  void SetUp() override {
    const Rect bounds{0, 0, 60, 300};
    ASSERT_EQ(NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0), noErr);
    QDSwapPort(mWorld, &mSaved);
    TextFont(applFont);
    TextSize(12);
  }
  void TearDown() override {
    // The former port becomes current again before the world is disposed of; otherwise the current
    // port would be one that no longer exists.
    QDSwapPort(mSaved, nullptr);
    DisposeGWorld(mWorld);
  }

  // The three channels are summed and compared with 98304, half of full white. A mid grey of
  // 0x8000 in each channel reaches exactly that sum and does not count as dark, while pure red
  // (65535) does.
  static bool Dark(SInt16 h, SInt16 v) {
    RGBColor colour;
    GetCPixel(h, v, &colour);
    return colour.red + colour.green + colour.blue < 3 * 0x8000;
  }
  // The leftmost and rightmost columns (and rows) with a dark pixel; -1 when none.
  struct SInk {
    int left = -1, right = -1, top = -1, bottom = -1;
  };
  // The area is half open, as QuickDraw rectangles are, but the result holds the pixels
  // themselves, so right and bottom are inclusive. Either all four fields are set or all stay -1,
  // which is why testing left alone is enough to tell that an area is empty.
  static SInk InkIn(const Rect& area) {
    SInk ink;
    for (SInt16 v = area.top; v < area.bottom; ++v) {
      for (SInt16 h = area.left; h < area.right; ++h) {
        if (!Dark(h, v)) continue;
        if (ink.left < 0 || h < ink.left) ink.left = h;
        if (h > ink.right) ink.right = h;
        if (ink.top < 0 || v < ink.top) ink.top = v;
        if (v > ink.bottom) ink.bottom = v;
      }
    }
    return ink;
  }
  // Run before each case, since ink left by the previous one would be measured as part of the
  // next.
  void Clear() {
    const Rect all{0, 0, 60, 300};
    EraseRect(&all);
  }

  GWorldPtr mWorld = nullptr;
  CGrafPtr mSaved = nullptr;
};

// The rectangle is 100 wide: 0 aligns left, -1 right and 1 to the centre. If "Hi" were 14 wide,
// its pen would start at 100, 186 or 143. Eighty W's do not fit, and then the alignment is
// ignored: the text starts at the left edge and the rest is clipped.
TEST_F(PXDrawing, DrawStringAlignsANarrowTextAndKeepsAWideOneAtTheLeftEdgeClipped) {
  const Rect rect{10, 100, 50, 200};
  const std::string narrow = "Hi";
  const std::string wide(80, 'W');
  // Measured in the port that also draws, with the font from SetUp, so the expected positions
  // follow whatever widths that font has.
  const SInt16 narrowWidth = TextWidth(narrow.data(), 0, SInt16(narrow.size()));
  struct Case {
    const std::string* text;
    short hAlign;
    int expectedStart;  // where the text's pen starts
  };
  const std::vector<Case> cases = {
      {&narrow, 0, 100},
      {&narrow, -1, 200 - narrowWidth},
      {&narrow, 1, 100 + (100 - narrowWidth) / 2},
      {&wide, -1, 100},
      {&wide, 1, 100},
  };
  for (const Case& c : cases) {
    Clear();
    PX::DrawString(c.text->c_str(), rect, c.hAlign, 0, true);
    const SInk ink = InkIn(Rect{0, 0, 60, 300});
    ASSERT_GE(ink.left, 0) << "align " << c.hAlign;
    // The pen position is not the first inked column, because a glyph may have some space at its
    // side; hence the tolerance of 2.
    EXPECT_NEAR(ink.left, c.expectedStart, 2) << "align " << c.hAlign;
    // Nothing outside the rectangle.
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LT(ink.right, rect.right);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LT(ink.bottom, rect.bottom);
  }
}

// Here 0 is the top, 1 the centre and -1 the bottom. With a text height of 16 in the 60 rows, the
// tops would be 0, 22 and 44. The height leaves out the leading.
TEST_F(PXDrawing, DrawStringPlacesTheTextAtTheTopCentreOrBottom) {
  const Rect rect{0, 10, 60, 290};
  FontInfo info;
  GetFontInfo(&info);
  const int textHeight = info.ascent + info.descent;
  struct Case {
    short vAlign;
    int top;  // the text's top
  };
  const Case cases[] = {{0, 0}, {1, (60 - textHeight) / 2}, {-1, 60 - textHeight}};
  for (const Case& c : cases) {
    Clear();
    // "Hg" has both a tall letter and a descender. The ink need not fill the font's full ascent
    // and descent, so the checks only bound it from above and below.
    PX::DrawString("Hg", rect, 0, c.vAlign, true);
    const SInk ink = InkIn(Rect{0, 0, 60, 300});
    ASSERT_GE(ink.top, 0);
    EXPECT_GE(ink.top, c.top) << "align " << c.vAlign;
    EXPECT_LE(ink.bottom, c.top + textHeight) << "align " << c.vAlign;
  }
}

TEST_F(PXDrawing, DrawStringPutsTheClipAndTheOutlinePreferenceBack) {
  // This clip differs from both the port's bounds and the rectangle drawn into, so a clip left
  // narrowed to the text, or reset to the whole port, would be noticed.
  const Rect clip{5, 5, 55, 295};
  ClipRect(&clip);
  SetOutlinePreferred(false);
  PX::DrawString("Text", Rect{10, 10, 30, 100}, 0, 0, true);
  StQDRegion after;
  GetClip(after);
  Rect bounds;
  GetRegionBounds(after, &bounds);
  EXPECT_EQ(bounds, clip);
  EXPECT_FALSE(GetOutlinePreferred());
}

// Inverting the same pixels twice gives back the first picture, so a split line is removed by
// drawing it again with the same arguments. The port is erased first so that the inverted pixels
// come out dark on white.
TEST_F(PXDrawing, ASplitLineDrawnTwiceLeavesThePortAsItWas) {
  Clear();
  // A pen size other than the usual 1 by 1, so that the check at the end can tell a restored pen
  // from a merely reset one.
  PenSize(2, 2);
  PX::DrawHorizSplitLine(10, 20, 120, 3);
  // Rows 9 to 11 carry the line.
  EXPECT_FALSE(InkIn(Rect{9, 0, 12, 300}).left < 0);
  EXPECT_TRUE(InkIn(Rect{0, 0, 9, 300}).left < 0);
  EXPECT_TRUE(InkIn(Rect{12, 0, 60, 300}).left < 0);
  PX::DrawHorizSplitLine(10, 20, 120, 3);
  EXPECT_TRUE(InkIn(Rect{0, 0, 60, 300}).left < 0);

  PX::DrawVertSplitLine(50, 5, 40, 2);
  // A thickness of 2 around column 50 covers columns 49 and 50: the line begins half its thickness
  // before the given position.
  EXPECT_FALSE(InkIn(Rect{0, 49, 60, 51}).left < 0);
  PX::DrawVertSplitLine(50, 5, 40, 2);
  EXPECT_TRUE(InkIn(Rect{0, 0, 60, 300}).left < 0);

  PenState pen;
  GetPenState(&pen);
  EXPECT_EQ(pen.pnSize, (Point{2, 2}));
  EXPECT_EQ(pen.pnMode, patCopy);
}

// The margin starts with four non-zero values to prove that it is written even without a window,
// whereas the rectangle of the second call has to keep its values.
TEST(PXWindowGeometry, WithoutAWindowTheMarginIsZeroAndTheRectangleUnchanged) {
  Rect margin{1, 2, 3, 4};
  PX::GetWindowContentMargin(nullptr, margin);
  EXPECT_EQ(margin, Rect{});
  Rect rect{10, 20, 30, 40};
  PX::CalcWindowStructureToContentRect(nullptr, rect);
  EXPECT_EQ(rect, (Rect{10, 20, 30, 40}));
}

// Margins are positive distances on all four sides, so bottom and right are subtracted the other
// way round from top and left. With a title bar of 22, for example, the structure's top would be
// 78 and the top margin 22; taking the margins off the structure must give exactly the content
// again.
TEST(PXWindowGeometry, TheStructureOfAWindowTurnsIntoItsContent) {
  WindowRef window = nullptr;
  const Rect content{100, 100, 300, 400};
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &content, &window), noErr);
  Rect structure;
  ASSERT_EQ(GetWindowBounds(window, kWindowStructureRgn, &structure), noErr);
  Rect margin;
  PX::GetWindowContentMargin(window, margin);
  EXPECT_EQ(margin.top, content.top - structure.top);
  EXPECT_EQ(margin.left, content.left - structure.left);
  EXPECT_EQ(margin.bottom, structure.bottom - content.bottom);
  EXPECT_EQ(margin.right, structure.right - content.right);
  PX::CalcWindowStructureToContentRect(window, structure);
  EXPECT_EQ(structure, content);
  DisposeWindow(window);
}

// Only the top edge moves, down by the menu bar's height; the other three are those of the screen.
TEST(PXWindowGeometry, TheScreenBoundsLeaveOutTheMenuBar) {
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  Rect bounds;
  PX::GetScreenBounds(bounds);
  EXPECT_EQ(bounds.top, screen.bounds.top + GetMBarHeight());
  EXPECT_EQ(bounds.left, screen.bounds.left);
  EXPECT_EQ(bounds.bottom, screen.bounds.bottom);
  EXPECT_EQ(bounds.right, screen.bounds.right);
}

}  // namespace
