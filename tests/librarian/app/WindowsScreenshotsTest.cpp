// Pictures of the patch-list windows as a user sees them, rendered into the build tree's "screenshots"
// folder: the main window after a read of the unit's 200 patches, sorted by name descending with rows
// selected and the grid on; a library window with its End-Of-Line row; and the main window on a screen of
// device pixel ratio 2 (a run of this program of its own under QT_SCALE_FACTOR=2), whose text must be drawn
// at the screen's pixels rather than a picture of half the size scaled up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/LibMac/PP/Supports/TableTestSupport.h"
#include "tests/librarian/app/WindowsTestSupport.h"
#include "tests/support/RunProgram.h"

namespace WindowsTest {
namespace {

const std::string kGridOn = "[Grid Settings]\r\nGrid State = 1\r\n\r\n";

class WindowsScreenshots : public WindowsFixture {
 protected:
  SStart Start() const override {
    SStart start;
    start.preferences = kGridOn;
    return start;
  }
};

TEST_F(WindowsScreenshots, TheMainWindowAfterAReadSortedByNameDescendingWithRowsSelected) {
  BringToFront(Main());
  QueueModalResponse(DialogTest::Button(msg_OK));
  ASSERT_TRUE(Choose(FourCC("Rall")));
  ClickColumnTitle(Main(), 2);
  ClickColumnTitle(Main(), 2);
  ClickRow(Main(), 3);
  ClickRow(Main(), 5, cmdKey);
  ClickRow(Main(), 7, shiftKey);
  ASSERT_TRUE(Table(Main()).IsDescending());
  EXPECT_EQ(ShownNames(Main())[0], "EMU U50-4");
  EXPECT_EQ(SelectedIndexes(Main()).size(), 5u);
  EXPECT_EQ(Table(Main()).GetGridState(), 1);
  EXPECT_TRUE(DialogTest::Screenshot(Main().GetMacWindow(), "MainWindowRead.png"));
}

TEST_F(WindowsScreenshots, ALibraryWindowWithItsEndOfLineRow) {
  CLibraryWindow& library = NewLibrary({"CLEAN", "CRUNCH", "LEAD SOLO", "ACOUSTIC", "FUZZ"});
  ClickRow(library, 6);  // End Of Line
  EXPECT_EQ(CellText(library, 6, 1), "End Of Line");
  EXPECT_TRUE(DialogTest::Screenshot(library.GetMacWindow(), "LibraryWindowEndOfLine.png"));
}

// ---- At twice the pixels --------------------------------------------------------------------------------

// A picture as pngtopnm reads it.
struct SPicture {
  int width = 0;
  int height = 0;
  std::string rgb;  // three bytes a pixel, row after row
  unsigned Pixel(int x, int y) const {
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    return unsigned(UInt8(rgb[at])) << 16 | unsigned(UInt8(rgb[at + 1])) << 8 | unsigned(UInt8(rgb[at + 2]));
  }
};

bool ReadPicture(const std::string& png, SPicture& picture) {
  std::string ppm;
  if (KZTest::RunProgram({"pngtopnm", png}, &ppm) != 0) return false;
  std::istringstream in(ppm);
  std::string magic;
  int maximum = 0;
  in >> magic >> picture.width >> picture.height >> maximum;
  in.get();
  if (magic != "P6" || maximum != 255) return false;
  picture.rgb = ppm.substr(std::size_t(in.tellg()));
  return picture.rgb.size() == std::size_t(picture.width) * std::size_t(picture.height) * 3;
}

unsigned Gray(unsigned rgb) { return ((rgb >> 16 & 0xFF) * 30 + (rgb >> 8 & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100; }

// How many sharp edges lie inside the aligned blocks of 2 x 2 pixels of a rectangle: a picture of half the
// size scaled up has none there (each block is one of its pixels, or a blend of two of them).
int SharpEdgesInsideBlocks(const SPicture& picture, int left, int top, int right, int bottom) {
  int edges = 0;
  const auto sharp = [&](int x1, int y1, int x2, int y2) {
    const int a = int(Gray(picture.Pixel(x1, y1)));
    const int b = int(Gray(picture.Pixel(x2, y2)));
    return std::abs(a - b) > 150;
  };
  for (int y = top & ~1; y + 1 < bottom; y += 2) {
    for (int x = left & ~1; x + 1 < right; x += 2) {
      edges +=
          sharp(x, y, x + 1, y) + sharp(x, y + 1, x + 1, y + 1) + sharp(x, y, x, y + 1) + sharp(x + 1, y, x + 1, y + 1);
    }
  }
  return edges;
}

constexpr char kScale2Picture[] = "MainWindowAtScale2.png";

// Run by TheMainWindowAtDevicePixelRatio2HasSharpText in a process of its own under QT_SCALE_FACTOR=2.
TEST_F(WindowsScreenshots, DISABLED_AtScale2) {
  ASSERT_STREQ(std::getenv("QT_SCALE_FACTOR"), "2");
  BringToFront(Main());
  CParamTableView& table = Table(Main());
  ASSERT_TRUE(DialogTest::Screenshot(Main().GetMacWindow(), kScale2Picture));
  SPicture picture;
  ASSERT_TRUE(ReadPicture("screenshots/" + std::string(kScale2Picture), picture)) << "pngtopnm";
  // Twice the pixels of the window (its content, and the menu bar above it) each way.
  Rect content{};
  Main().GetGlobalBounds(content);
  EXPECT_EQ(picture.width, 2 * (content.right - content.left));
  const int menuBar = picture.height / 2 - (content.bottom - content.top);
  EXPECT_GT(menuBar, 10);
  EXPECT_EQ(picture.height % 2, 0);
  // The text of the first row's name, drawn at the device's pixels.
  Rect cell{};
  ASSERT_TRUE(table.GetLocalCellRect(STableCell(1, 2), cell));
  Point topLeft = TableTest::GlobalPoint(table, Point{cell.top, cell.left});
  Point bottomRight = TableTest::GlobalPoint(table, Point{cell.bottom, cell.right});
  const int left = 2 * (topLeft.h - content.left);
  const int top = 2 * (topLeft.v - content.top + menuBar);
  const int right = 2 * (bottomRight.h - content.left);
  const int bottom = 2 * (bottomRight.v - content.top + menuBar);
  EXPECT_GT(SharpEdgesInsideBlocks(picture, left, top, right, bottom), 30) << "the text is a picture of half the size";
}

TEST(WindowsAtScale2, TheMainWindowAtDevicePixelRatio2HasSharpText) {
  std::string output;
  const int status = KZTest::RunProgram(
      {"/proc/self/exe", "--gtest_filter=WindowsScreenshots.DISABLED_AtScale2", "--gtest_also_run_disabled_tests"},
      &output, {"QT_SCALE_FACTOR=2"}, true);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace WindowsTest
