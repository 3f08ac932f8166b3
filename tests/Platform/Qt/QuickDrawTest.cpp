/*
 * Draws through the QuickDraw calls and checks the resulting pixels, pen state and text
 * conversions. A test makes a window or an offscreen world, makes it the current port, draws, and
 * reads back through PixelAt or a whole Snapshot. Port, pen, clip and text script are state that
 * persists between calls, so their order matters and the tests put back what would disturb the
 * next step. Rectangles are written top, left, bottom, right, and points v before h.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/WindowLayer/Fonts.h"
#include "tests/Platform/Qt/QtTestSupport.h"

namespace {

using QtTest::PixelAt;
using QtTest::StWindow;

constexpr UInt32 kWhite = 0xFFFFFF;
constexpr UInt32 kBlack = 0x000000;

// "すべての書類を選択可能" in Shift-JIS: the Japanese label of the open dialog's check box.
const std::string kJapaneseLabel =
    "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x8F\x91\x97\xDE\x82\xF0\x91\x49\x91\xF0\x89\xC2\x94\x5C";

// Takes at most 255 bytes, the most a length byte can state and a Str255 can hold.
void Pascal(const std::string& text, Str255 out) {
  out[0] = UInt8(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}

// Every pixel of a port, row by row.
std::vector<UInt32> Snapshot(CGrafPtr port) {
  Rect bounds;
  GetPortBounds(port, &bounds);
  std::vector<UInt32> pixels;
  // Rows run outermost, so pixel (h, v) of a port starting at 0 is at index v * width + h. The
  // split line test turns indexes back into coordinates that way.
  for (SInt16 v = bounds.top; v < bounds.bottom; ++v) {
    for (SInt16 h = bounds.left; h < bounds.right; ++h) {
      pixels.push_back(PixelAt(port, h, v));
    }
  }
  return pixels;
}

// The split line as the drawing utilities draw it: XOR gray, its band centred on the coordinate.
void DrawSplitLine(bool horizontal, SInt16 at, SInt16 from, SInt16 to, SInt16 width) {
  // The pen is saved here and restored at the end, so that drawing the line leaves no trace in the
  // port's state.
  PenState saved;
  GetPenState(&saved);
  Pattern gray;
  GetQDGlobalsGray(&gray);
  PenPat(&gray);
  PenMode(patXor);
  // The pen hangs down and to the right of its position, so it starts half a width earlier. Width
  // 3 at 10 starts at 9 and covers 9 to 11; width 2 also starts at 9 and covers 9 and 10.
  const SInt16 start = SInt16(at - width / 2);
  if (horizontal) {
    PenSize(1, width);
    MoveTo(from, start);
    LineTo(to, start);
  } else {
    PenSize(width, 1);
    MoveTo(start, from);
    LineTo(start, to);
  }
  SetPenState(&saved);
}

// Some of everything, so that a pixel that changes cannot hide among equal neighbours.
void DrawBusyPicture() {
  Rect all;
  GetPortBounds(GetQDGlobalsThePort(), &all);
  // Clearing first makes the picture the same for every case, whatever the previous one drew.
  EraseRect(&all);
  const RGBColor blue{0x2000, 0x4000, 0xC000};
  RGBForeColor(&blue);
  // Rows 4 to 29 and columns 0 to 49, so a line from 5 to 60 at row 10 crosses both blue and
  // white.
  Rect band{4, 0, 30, 50};
  PaintRect(&band);
  ForeColor(blackColor);
  Str255 text;
  Pascal("Split", text);
  MoveTo(40, 20);
  DrawString(text);
}

}  // namespace

class QuickDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  // The text script is global and would otherwise carry over into the next test.
  void TearDown() override { SetQDTextScript(EQDTextScript::Roman); }
};

TEST_F(QuickDrawTest, WindowDrawnThroughQuickDrawRendersToPngWithRomanAndJapaneseText) {
  // 300 - 120 = 180 high and 480 - 80 = 400 wide, the size the picture must have at the end.
  StWindow window(kDocumentWindowClass, Rect{120, 80, 300, 480});
  SetWindowTitleUTF8(window, "QuickDraw");
  SetPort(GetWindowPort(window));
  Rect all;
  GetWindowPortBounds(window, &all);
  EraseRect(&all);
  FrameRect(&all);
  const RGBColor pale{0xDDDD, 0xEEEE, 0xFFFF};
  RGBForeColor(&pale);
  Rect band{10, 10, 60, 390};
  PaintRect(&band);
  ForeColor(blackColor);

  TextFont(applFont);
  TextSize(0);
  FontInfo info;
  GetFontInfo(&info);
  EXPECT_GT(info.ascent, 0);
  EXPECT_GT(info.descent, 0);
  EXPECT_GE(info.leading, 0);

  Str255 roman;
  Pascal("KZ-500 Librarian: Roman text, 0123456789", roman);
  MoveTo(20, 30);
  DrawString(roman);
  Point pen;
  GetPen(&pen);
  // Drawing text moves the pen by exactly the measured width.
  EXPECT_EQ(pen.h, 20 + StringWidth(roman));

  // Has to be set before the label is drawn or converted, since it decides how the bytes are read.
  SetQDTextScript(EQDTextScript::Japanese);
  Str255 japanese;
  Pascal(kJapaneseLabel, japanese);
  EXPECT_EQ(QDTextToUTF8(kJapaneseLabel), "すべての書類を選択可能");
  MoveTo(20, 52);
  DrawString(japanese);
  TextSize(18);
  MoveTo(20, 90);
  QDDrawUTF8("パッチ名 Patch Name 日本語");
  TextFace(bold);
  TextSize(14);
  MoveTo(20, 120);
  QDDrawUTF8("Bold 太字");
  TextFace(normal);
  TextSize(0);

  PenSize(2, 2);
  MoveTo(20, 140);
  LineTo(380, 170);
  PenNormal();

  // The glyphs darkened their lines, within the band where they were drawn.
  int darkRoman = 0;
  int darkJapanese = 0;
  // Counts by the blue component alone: the pale band has 0xFF there, so only dark glyph pixels
  // fall below 0x80. The font metrics were taken before the size changed, and both lines were
  // drawn with that font.
  for (SInt16 h = 20; h < 380; ++h) {
    for (SInt16 v = SInt16(30 - info.ascent); v < 30 + info.descent; ++v) {
      darkRoman += (PixelAt(GetWindowPort(window), h, v) & 0xFF) < 0x80;
    }
    for (SInt16 v = SInt16(52 - info.ascent); v < 52 + info.descent; ++v) {
      darkJapanese += (PixelAt(GetWindowPort(window), h, v) & 0xFF) < 0x80;
    }
  }
  EXPECT_GT(darkRoman, 150);
  EXPECT_GT(darkJapanese, 150);

  const std::filesystem::path path = QtTest::ScreenshotPath("quickdraw_window.png");
  ASSERT_EQ(RenderWindowToPNG(window, path.string()), noErr);
  QImage picture(QString::fromStdString(path.string()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), 400);
  EXPECT_EQ(picture.height(), 180);
}

TEST_F(QuickDrawTest, GrayXorLineDrawnTwiceLeavesThePortAsItWas) {
  struct Case {
    const char* title;
    bool horizontal;
    SInt16 at;
    SInt16 width;
    SInt16 firstBand;  // rows (or columns) the band covers
    SInt16 lastBand;
  };
  const std::vector<Case> cases = {
      {"width 3 at v 10 covers rows 9 to 11", true, 10, 3, 9, 11},
      {"width 1 covers its own row", true, 10, 1, 10, 10},
      {"width 2 starts one above", true, 10, 2, 9, 10},
      {"vertical width 3 at h 20", false, 20, 3, 19, 21},
  };
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 200});
  SetPort(GetWindowPort(window));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    DrawBusyPicture();
    // An unusual pen, so that the comparison at the end shows the line restored it and did not
    // just reset it.
    PenSize(2, 5);
    PenMode(patOr);
    const PenState before = [] {
      PenState state;
      GetPenState(&state);
      return state;
    }();
    const std::vector<UInt32> original = Snapshot(GetWindowPort(window));

    DrawSplitLine(c.horizontal, c.at, 5, 60, c.width);
    const std::vector<UInt32> once = Snapshot(GetWindowPort(window));
    int changed = 0;
    int bandPixels = 0;
    for (std::size_t i = 0; i < once.size(); ++i) {
      // The window is 100 wide and 100 high: index 1005 is column 5 of row 10.
      const SInt16 h = SInt16(i % 100);
      const SInt16 v = SInt16(i / 100);
      const SInt16 across = c.horizontal ? v : h;
      const SInt16 along = c.horizontal ? h : v;
      // Both ends count, because the pen is one pixel long in the line's direction: 5 to 60 is 56
      // pixels. A line of width 3 has 168 in its band, of which 84 must change.
      const bool inBand = across >= c.firstBand && across <= c.lastBand && along >= 5 && along <= 60;
      bandPixels += inBand;
      if (once[i] != original[i]) {
        ++changed;
        EXPECT_TRUE(inBand) << "pixel " << h << "," << v << " outside the band changed";
        EXPECT_EQ(once[i], original[i] ^ 0xFFFFFF);
      }
    }
    // The gray pattern inverts every other pixel of the band.
    EXPECT_EQ(changed * 2, bandPixels);

    // XOR undoes itself, so the same line drawn again at the same place must give back the first
    // picture.
    DrawSplitLine(c.horizontal, c.at, 5, 60, c.width);
    EXPECT_EQ(Snapshot(GetWindowPort(window)), original);
    PenState after;
    GetPenState(&after);
    EXPECT_EQ(after, before);
    // PaintRect follows the pen's mode and pattern, so the pen goes back to normal before the next
    // picture is drawn.
    PenNormal();
  }
}

TEST_F(QuickDrawTest, ShapesFollowPenSizeModeClipAndOrigin) {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 40, 40};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  SetPort(world);
  EXPECT_EQ(PixelAt(world, 0, 0), kWhite);

  // A frame draws inside the rectangle's edges, the pen's width thick.
  PenSize(2, 3);
  // Columns 10 to 29 and rows 10 to 19. With this pen the sides are 2 wide and the top and bottom
  // 3 high, so (12, 13) is the first pixel inside the frame.
  Rect frame{10, 10, 20, 30};
  FrameRect(&frame);
  EXPECT_EQ(PixelAt(world, 10, 10), kBlack);
  EXPECT_EQ(PixelAt(world, 11, 12), kBlack);
  EXPECT_EQ(PixelAt(world, 12, 13), kWhite);
  EXPECT_EQ(PixelAt(world, 29, 19), kBlack);
  EXPECT_EQ(PixelAt(world, 30, 20), kWhite);
  PenNormal();

  // Drawing stops at the clip; the clip stays put in local coordinates when the origin moves.
  Rect clip{0, 0, 5, 5};
  ClipRect(&clip);
  Rect big{0, 0, 40, 40};
  InvertRect(&big);
  EXPECT_EQ(PixelAt(world, 4, 4), kBlack);
  EXPECT_EQ(PixelAt(world, 5, 5), kWhite);
  // The image stays where it is while its top left corner is now called (-10, -10). The clip,
  // still local 0 to 4, therefore covers image pixels 10 to 14.
  SetOrigin(-10, -10);
  Rect moved;
  GetPortBounds(world, &moved);
  EXPECT_EQ(moved, (Rect{-10, -10, 30, 30}));
  PaintRect(&big);
  // Local (0, 0) is now image pixel (10, 10): black before, and painted black again; image (0, 0) untouched.
  EXPECT_EQ(PixelAt(world, -10, -10), kBlack);
  EXPECT_EQ(PixelAt(world, 4, 4), kBlack);
  SetOrigin(0, 0);
  EXPECT_EQ(PixelAt(world, 14, 14), kBlack);
  EXPECT_EQ(PixelAt(world, 15, 15), kWhite);

  // Saving and restoring the clip region gives back what was there.
  StQDRegion saved;
  GetClip(saved);
  Rect narrow{1, 1, 2, 2};
  ClipRect(&narrow);
  SetClip(saved);
  StQDRegion now;
  GetClip(now);
  EXPECT_TRUE(EqualRgn(saved, now));

  DisposeGWorld(world);
  EXPECT_FALSE(IsValidPort(world));
}

TEST_F(QuickDrawTest, PatternModesPaintTheirBits) {
  struct Case {
    const char* title;
    SInt16 mode;
    UInt32 onBlack;  // an "on" pixel of the pattern over black
    UInt32 offBlack;
    UInt32 onWhite;
    UInt32 offWhite;
  };
  // Read per mode as on and off over black, then on and off over white. XOR turns an on pixel over
  // black white and over white black, and leaves off pixels alone.
  const std::vector<Case> cases = {
      {"copy", patCopy, kBlack, kWhite, kBlack, kWhite},        {"or", patOr, kBlack, kBlack, kBlack, kWhite},
      {"xor", patXor, kWhite, kBlack, kBlack, kWhite},          {"bic", patBic, kWhite, kBlack, kWhite, kWhite},
      {"not copy", notPatCopy, kWhite, kBlack, kWhite, kBlack},
  };
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 2, 4};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  SetPort(world);
  Pattern gray;
  GetQDGlobalsGray(&gray);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Columns 0 and 1 start black, 2 and 3 white; in row 0 the gray pattern is on at columns 0 and 2.
    Rect left{0, 0, 2, 2};
    Rect right{0, 2, 2, 4};
    // The previous case left its own mode and the gray pattern in the pen, which would spoil the
    // solid black painted next.
    PenNormal();
    PaintRect(&left);
    EraseRect(&right);
    PenPat(&gray);
    PenMode(c.mode);
    Rect all{0, 0, 1, 4};
    PaintRect(&all);
    EXPECT_EQ(PixelAt(world, 0, 0), c.onBlack);
    EXPECT_EQ(PixelAt(world, 1, 0), c.offBlack);
    EXPECT_EQ(PixelAt(world, 2, 0), c.onWhite);
    EXPECT_EQ(PixelAt(world, 3, 0), c.offWhite);
  }
  DisposeGWorld(world);
}

TEST_F(QuickDrawTest, HiddenPenDrawsNothingButMoves) {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 10, 10};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  SetPort(world);
  HidePen();
  MoveTo(0, 5);
  LineTo(9, 5);
  ShowPen();
  EXPECT_EQ(PixelAt(world, 5, 5), kWhite);
  Point pen;
  GetPen(&pen);
  // v comes first: row 5, and column 9 where the hidden line ended.
  EXPECT_EQ(pen, (Point{5, 9}));
  DisposeGWorld(world);
}

TEST_F(QuickDrawTest, TextScriptDecodesAndEncodesBytes) {
  struct Case {
    EQDTextScript script;
    std::string bytes;
    std::string utf8;
  };
  // The last character of the Japanese label ends in the byte 0x5C, which by itself is a
  // backslash. The "ABC\\" case checks that a lone one still passes through unchanged.
  const std::vector<Case> cases = {
      {EQDTextScript::Roman, "Caf\x8E", "Café"},
      {EQDTextScript::Roman, "\xA5 bullet", "• bullet"},
      {EQDTextScript::Japanese, kJapaneseLabel, "すべての書類を選択可能"},
      {EQDTextScript::Japanese, "ABC\\", "ABC\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    SetQDTextScript(c.script);
    EXPECT_EQ(QDTextToUTF8(c.bytes), c.utf8);
    EXPECT_EQ(QDTextFromUTF8(c.utf8), c.bytes);
  }
  SetQDTextScript(EQDTextScript::Roman);
  // A character the script lacks becomes one question mark: two here for two characters, not one
  // for each UTF-8 byte.
  EXPECT_EQ(QDTextFromUTF8("日本"), "??");
}

TEST_F(QuickDrawTest, RectangleArithmetic) {
  Rect a{0, 0, 10, 10};
  Rect b{5, 5, 20, 20};
  Rect section;
  EXPECT_TRUE(SectRect(&a, &b, &section));
  EXPECT_EQ(section, (Rect{5, 5, 10, 10}));
  Rect apart{30, 30, 40, 40};
  // The section still holds the earlier overlap, so the next check shows that a miss clears it.
  EXPECT_FALSE(SectRect(&a, &apart, &section));
  EXPECT_EQ(section, Rect{});
  Rect both;
  UnionRect(&a, &b, &both);
  EXPECT_EQ(both, (Rect{0, 0, 20, 20}));
  Rect inset = a;
  // Taking 6 from each side of a rectangle 10 wide leaves less than nothing, and the result is the
  // empty rectangle, not an inverted one.
  InsetRect(&inset, 6, 6);
  EXPECT_EQ(inset, Rect{});
  // The top left corner belongs to the rectangle; the row at bottom, here v 10, does not.
  EXPECT_TRUE(PtInRect(Point{0, 0}, &a));
  EXPECT_FALSE(PtInRect(Point{10, 0}, &a));
}
