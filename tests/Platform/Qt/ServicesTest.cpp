/*
 * Exercises services of the Qt platform layer: scrap, fonts, icons, screen bounds, cursors, timers
 * and the queue of prepared answers for modal loops. The tests go through Toolbox-style calls and
 * check the outcome in returned data, in pixels of an offscreen world or in the state of a Qt
 * widget. These calls share state such as the current port, scrap, cursor and text script, so the
 * fixture resets the layer around each test. The icon tests build their image files in memory,
 * with the helpers for PNG and big-endian numbers.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Cursor.h"
#include "Platform/WindowLayer/Fonts.h"
#include "Platform/WindowLayer/Icons.h"
#include "Platform/WindowLayer/Scrap.h"
#include "Platform/WindowLayer/Screen.h"
#include "tests/Platform/Qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using QtTest::StWindow;

// The reset runs on both sides of a test. TearDown runs even when an ASSERT has left the body
// early, so the Japanese text script of the scrap test cannot reach the next one.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  void TearDown() override {
    QtTest::ResetLayer();
    SetQDTextScript(EQDTextScript::Roman);
  }
};

std::string ToString(ConstStr255Param text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  // The buffer writes straight into bytes, which therefore has to outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Sends the highest byte first, as the lengths in an .icns file require: 272 becomes 00 00 01 10.
// The cast to char keeps the low eight bits of each shifted value.
void AppendBigEndian(QByteArray* bytes, UInt32 value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes->append(char(value >> shift));
  }
}

}  // namespace

// Text goes in as bytes of the current text script and must come back both unchanged and as
// UTF-16. The part after the loop relies on the last case: the scrap still holds its six Japanese
// bytes.
TEST_F(ServicesTest, ScrapCarriesTextBothWays) {
  struct Case {
    EQDTextScript script;
    std::string bytes;
    std::u16string unicode;
  };
  const std::vector<Case> cases = {
      {EQDTextScript::Roman, "Patch \x8E", u"Patch é"},
      {EQDTextScript::Japanese, "\x83\x70\x83\x62\x83\x60", u"パッチ"},
  };
  for (const Case& c : cases) {
    // Set before the text is put, as the bytes alone do not tell their encoding: 8E is é in Mac
    // Roman but the first half of a character in Shift-JIS.
    SetQDTextScript(c.script);
    // Cleared before the reference is fetched, because clearing makes earlier references stale.
    ASSERT_EQ(ClearCurrentScrap(), noErr);
    ScrapRef scrap = nullptr;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    ASSERT_EQ(PutScrapFlavor(scrap, kScrapFlavorTypeText, kScrapFlavorMaskNone, Size(c.bytes.size()), c.bytes.data()),
              noErr);
    Size size = 0;
    ASSERT_EQ(GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &size), noErr);
    std::string back(std::size_t(size), '\0');
    ASSERT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeText, &size, back.data()), noErr);
    EXPECT_EQ(back, c.bytes);
    ASSERT_EQ(GetScrapFlavorSize(scrap, kScrapFlavorTypeUnicode, &size), noErr);
    // The size is in bytes, so three kana report 6 and need 3 units.
    std::u16string unicode(std::size_t(size) / 2, u'\0');
    ASSERT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeUnicode, &size, unicode.data()), noErr);
    EXPECT_EQ(unicode, c.unicode);
  }
  // A short buffer takes what fits; a cleared scrap makes old references stale.
  ScrapRef scrap = nullptr;
  GetCurrentScrap(&scrap);
  char two[2] = {};
  // The count is the room in the buffer on the way in and the number of bytes copied on the way
  // out.
  Size count = 2;
  ASSERT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeText, &count, two), noErr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("PICT"), &count), noTypeErr);
  ClearCurrentScrap();
  EXPECT_EQ(GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &count), badScrapRefErr);
  GetCurrentScrap(&scrap);
  // A fresh reference to an emptied scrap is valid but finds no text, which is a different error
  // from a stale one.
  EXPECT_EQ(GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &count), noTypeErr);
}

TEST_F(ServicesTest, ApplicationFontShowsRomanAndJapanese) {
  const std::string family = GetFontFamilyUTF8(GetAppFont());
  EXPECT_NE(family.find("IPA"), std::string::npos) << family;
  EXPECT_EQ(GetFontFamilyUTF8(GetSysFont()), family);
  EXPECT_EQ(GetDefFontSize(), 12);
  Str255 name;
  // Follows the application font from number to name and back. The number found by name must be
  // 1024 or above and equal to GetAppFont().
  GetFontName(applFont, name);
  EXPECT_EQ(ToString(name), family);
  SInt16 number = 0;
  GetFNum(name, &number);
  ASSERT_NE(number, 0);
  EXPECT_GE(number, 1024);
  EXPECT_EQ(number, GetAppFont()) << "the application font's number comes back from its name";
  EXPECT_EQ(GetFontFamilyUTF8(number), family);
  EXPECT_TRUE(RealFont(number, 13));
  constexpr auto& missing = "no such one"_pstr;
  // number still holds the font found above, so the 0 must come from this call: an unknown name
  // overwrites the old value.
  GetFNum(missing, &number);
  EXPECT_EQ(number, 0);
  ASSERT_GT(CountFontFamilies(), 0);
  GetIndFontFamilyName(1, name);
  EXPECT_GT(name[0], 0);
  // Indexes start at 1, so count + 1 is the first invalid one; it gives an empty name rather than
  // stale text.
  GetIndFontFamilyName(SInt16(CountFontFamilies() + 1), name);
  EXPECT_EQ(name[0], 0);
}

TEST_F(ServicesTest, IconsFromPngAndIcnsPlotIntoThePort) {
  // Wider than high, so swapped dimensions or lost proportions would show.
  QImage red(32, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const QByteArray png = Png(red);
  // An .icns family holding the PNG as its one image.
  QByteArray icns("icns");
  // Both lengths include their own 8-byte headers. For a PNG of 100 bytes the image element says
  // 108 and the whole family 116.
  AppendBigEndian(&icns, UInt32(8 + 8 + png.size()));
  icns.append("ic07");
  AppendBigEndian(&icns, UInt32(8 + png.size()));
  icns.append(png);
  KZTest::TempDir folder;
  KZTest::WriteBytes(folder / "App.icns", std::vector<unsigned char>(icns.begin(), icns.end()));

  // The bare PNG and the wrapped one must give the same icon size, that of the image itself.
  for (const QByteArray& family : {png, icns}) {
    IconRef icon = nullptr;
    ASSERT_EQ(GetIconRefFromIconFamilyPtr(family.constData(), Size(family.size()), &icon), noErr);
    SInt16 width = 0;
    SInt16 height = 0;
    GetIconRefImageSize(icon, &width, &height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    ReleaseIconRef(icon);
  }
  // Starts with the right tag, but the four letters after it, read as a length, claim far more
  // than the 8 bytes passed.
  const char garbage[] = "icnsxxxx";
  IconRef none = nullptr;
  EXPECT_EQ(GetIconRefFromIconFamilyPtr(garbage, 8, &none), noSuchIconErr);

  IconRef icon = nullptr;
  ASSERT_EQ(GetIconRefFromPath((folder / "App.icns").c_str(), &icon), noErr);
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 40, 40};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  // PlotIconRef takes no port and draws into the current one.
  SetPort(world);
  // Scaled into the rectangle keeping its proportions: 40 by 20, centred vertically.
  ASSERT_EQ(PlotIconRef(&bounds, kAlignAbsoluteCenter, kTransformNone, kIconServicesNormalUsageFlag, icon), noErr);
  // The scale is 40 / 32 = 1.25, which makes the image 20 high and leaves (40 - 20) / 2 = 10 rows
  // free above it. Row 20 is therefore red, while row 5 keeps the white background.
  EXPECT_EQ(QtTest::PixelAt(world, 20, 20), 0xFF0000u);
  EXPECT_EQ(QtTest::PixelAt(world, 20, 5), 0xFFFFFFu);
  DisposeGWorld(world);
  ReleaseIconRef(icon);

  IconRef caution = nullptr;
  ASSERT_EQ(GetIconRef(kOnSystemDisk, kSystemIconsCreator, kAlertCautionIcon, &caution), noErr);
  SInt16 width = 0;
  SInt16 height = 0;
  GetIconRefImageSize(caution, &width, &height);
  EXPECT_GT(width, 0);
  ReleaseIconRef(caution);
  EXPECT_EQ(GetIconRef(kOnSystemDisk, kSystemIconsCreator, FourCC("zzzz"), &caution), noSuchIconErr);
}

TEST_F(ServicesTest, PackedIcnsImagesAndTheApplicationIcon) {
  // A 16 by 16 image of packed channels: red starts with three literal bytes, then runs; its mask is opaque.
  QByteArray channels;
  // In this packing a control byte below 80 announces that many plus one literal bytes, and one
  // from 80 up repeats the next byte (control - 125) times. Red is 3 literals, then FF 130 times
  // and 123 times, together the 256 pixels. Green and blue are 130 + 126 each.
  channels.append("\x02\x0A\x14\x1E", 4);
  channels.append("\xFF\xFF\xF8\xFF", 4);
  // The explicit length matters, as the data contains zero bytes that would end a C string.
  channels.append("\xFF\x00\xFB\x00", 4);
  channels.append("\xFF\x80\xFB\x80", 4);
  // One byte for each of the 256 pixels, not packed.
  const QByteArray mask(256, char(0xFF));
  QByteArray icns("icns");
  // 8 for the file header, 8 + 16 for the channels and 8 + 256 for the mask: 296.
  AppendBigEndian(&icns, UInt32(8 + 8 + channels.size() + 8 + mask.size()));
  icns.append("is32");
  AppendBigEndian(&icns, UInt32(8 + channels.size()));
  icns.append(channels);
  icns.append("s8mk");
  AppendBigEndian(&icns, UInt32(8 + mask.size()));
  icns.append(mask);
  IconRef icon = nullptr;
  ASSERT_EQ(GetIconRefFromIconFamilyPtr(icns.constData(), Size(icns.size()), &icon), noErr);
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 16, 16};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  SetPort(world);
  PlotIconRef(&bounds, kAlignNone, kTransformNone, kIconServicesNormalUsageFlag, icon);
  // The second pixel takes the second literal of red, 14, with green 00 and blue 80. Pixel (5, 5)
  // lies in the runs, so its red is FF.
  EXPECT_EQ(QtTest::PixelAt(world, 1, 0), 0x140080u);
  EXPECT_EQ(QtTest::PixelAt(world, 5, 5), 0xFF0080u);
  DisposeGWorld(world);
  ReleaseIconRef(icon);

  // Packed data that ends early holds no image.
  QByteArray cut = icns.left(8 + 8 + 6);
  cut[7] = char(cut.size());
  cut[15] = char(8 + 6);
  EXPECT_EQ(GetIconRefFromIconFamilyPtr(cut.constData(), Size(cut.size()), &icon), noSuchIconErr);

  // The bundle's icon: its largest image.
  ASSERT_EQ(GetIconRefFromPath(KZ_SOURCE_DIR "/Resources/App.icns", &icon), noErr);
  SInt16 width = 0;
  SInt16 height = 0;
  GetIconRefImageSize(icon, &width, &height);
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 256);
  ReleaseIconRef(icon);
  // A missing file has its own error, distinct from data that holds no usable icon.
  EXPECT_EQ(GetIconRefFromPath("/no/such/App.icns", &icon), fnfErr);
}

TEST_F(ServicesTest, ScreenBoundsAndTheMenuBarBand) {
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  Rect available;
  ASSERT_EQ(GetAvailableWindowPositioningBounds(GetMainDevice(), &available), noErr);
  EXPECT_FALSE(EmptyRect(&screen.bounds));
  Rect inside;
  // The intersection equals the available area only if that area lies wholly inside the screen.
  EXPECT_TRUE(SectRect(&screen.bounds, &available, &inside));
  EXPECT_EQ(inside, available);
  // Zero is accepted, for a screen without a menu bar band.
  EXPECT_GE(GetMBarHeight(), 0);
  EXPECT_EQ(available.top - screen.bounds.top >= GetMBarHeight(), true);
}

TEST_F(ServicesTest, ATestCanGiveTheMainScreenASizeOfItsOwn) {
  // A Rect is top, left, bottom, right: 450 high and 640 wide. The 24 passed with it becomes the
  // menu bar height and is taken off the top of the available area.
  const Rect test{0, 0, 450, 640};
  SetMainScreenForTesting(&test, 24);
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  EXPECT_EQ(screen.bounds, test);
  Rect bounds;
  GetDeviceBounds(GetMainDevice(), &bounds);
  EXPECT_EQ(bounds, test);
  Rect available;
  ASSERT_EQ(GetAvailableWindowPositioningBounds(GetMainDevice(), &available), noErr);
  EXPECT_EQ(available, (Rect{24, 0, 450, 640}));
  EXPECT_EQ(GetMBarHeight(), 24);
  // Null brings the real screen back, so the substitute size does not outlive the test.
  SetMainScreenForTesting(nullptr, 0);
  GetQDGlobalsScreenBits(&screen);
  EXPECT_NE(screen.bounds, test);
}

TEST_F(ServicesTest, CursorStateShowsOnTheWindows) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  QWidget* widget = GetQtWindowWidget(window);
  ASSERT_NE(widget, nullptr);
  SetThemeCursor(kThemeIBeamCursor);
  // The widget must show the new shape as soon as the call returns; no event loop runs in between.
  EXPECT_EQ(widget->cursor().shape(), Qt::IBeamCursor);
  SetAnimatedThemeCursor(kThemeWatchCursor, 1);
  EXPECT_EQ(widget->cursor().shape(), Qt::BusyCursor);
  SetResourceCursor(10009);
  EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(widget->cursor().hotSpot().isNull(), false);
  // An id that yields no cursor falls back to the arrow instead of keeping the bitmap set before.
  SetResourceCursor(31999);
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  HideCursor();
  EXPECT_EQ(widget->cursor().shape(), Qt::BlankCursor);
  // Balances the HideCursor above; InitCursor then sets the arrow.
  ShowCursor();
  InitCursor();
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
}

// The resize cursors of the table headers, as the window shows them: the row's has arrows up and down, the
// column's left and right, each between two bars, with the hot spot in the middle. Both are drawn, eight
// times their size, into the screenshots (black, white, and gray where the cursor lets the window through).
TEST_F(ServicesTest, TheResizeCursorsPointAlongTheirDirection) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  QWidget* widget = GetQtWindowWidget(window);
  ASSERT_NE(widget, nullptr);
  struct SCursor {
    SInt16 id;
    const char* file;
    bool vertical;
  };
  for (const SCursor& c :
       {SCursor{10008, "cursor-resize-row.png", true}, SCursor{10009, "cursor-resize-column.png", false}}) {
    SetResourceCursor(c.id);
    const QCursor cursor = widget->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << c.id;
    EXPECT_EQ(cursor.hotSpot(), QPoint(7, 7)) << c.id;
    const QImage image = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    ASSERT_EQ(image.size(), QSize(16, 16)) << c.id;
    // Reads a pixel by its place along the arrow's direction and across it, so one set of checks
    // serves both cursors. black(1, 7) is x 7, y 1 for the row cursor and x 1, y 7 for the column
    // cursor.
    const auto black = [&](int along, int across) {
      const int x = c.vertical ? across : along;
      const int y = c.vertical ? along : across;
      return (image.pixel(x, y) & 0xFFFFFF) == 0;  // a set bit of the cursor's image draws black
    };
    // An arrow tip at each end on the middle line, two bars across it beside the hot spot.
    EXPECT_TRUE(black(1, 7)) << c.id;
    // Black on the middle line only, so the tip is a point and not a blunt edge.
    EXPECT_FALSE(black(1, 6) || black(1, 8)) << c.id;
    EXPECT_TRUE(black(13, 7)) << c.id;
    // The bars at 6 and 8 lie one pixel to either side of the hot spot at 7, as the tips at 1 and
    // 13 lie six away.
    for (int across = 1; across <= 13; ++across) {
      EXPECT_TRUE(black(6, across) && black(8, across)) << c.id << " " << across;
    }
    EXPECT_FALSE(black(7, 2)) << c.id << ": the gap between the bars";
    QImage shown(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        // Dividing by 8 turns each cursor pixel into a block of 8 by 8. A set bit of a Qt bitmap
        // reads as black, in the mask as in the image.
        const bool covered = (mask.pixel(x / 8, y / 8) & 0xFFFFFF) == 0;
        const bool set = (image.pixel(x / 8, y / 8) & 0xFFFFFF) == 0;
        shown.setPixel(x, y, !covered ? 0xFFA0A0A0 : set ? 0xFF000000 : 0xFFFFFFFF);
      }
    }
    EXPECT_TRUE(shown.save(QString::fromStdString(QtTest::ScreenshotPath(c.file).string())));
  }
  // Puts the arrow back, so the last resource cursor is not left in force.
  InitCursor();
}

TEST_F(ServicesTest, TimersFireWhileTheLoopWaitsInTheWindowSystem) {
  StWindow window(kDocumentWindowClass, Rect{100, 100, 200, 300});
  struct SCount {
    int fired = 0;
    // Static, so it can serve as a plain callback; the counter arrives through userData and must
    // stay alive until the timer is removed.
    static void Fire(EventLoopTimerRef, void* userData) {
      auto* count = static_cast<SCount*>(userData);
      // Equality makes the third firing alone ask the loop to quit.
      if (++count->fired == 3) {
        QuitEventLoop(GetMainEventLoop());
      }
    }
  } count;
  EventLoopTimerRef timer = nullptr;
  InstallEventLoopTimer(GetMainEventLoop(), 0.01, 0.01, SCount::Fire, &count, &timer);
  // The 5 seconds only bound a run in which the timer stays silent. The quit error proves that the
  // callback ended the loop, not the timeout.
  EXPECT_EQ(RunCurrentEventLoop(5.0), eventLoopQuitErr);
  RemoveEventLoopTimer(timer);
  EXPECT_EQ(count.fired, 3);
}

// Answers are taken from the front of the queue. One that does not suit the asking loop is used up
// all the same and turned into a cancel.
TEST_F(ServicesTest, ModalScriptAnswersLoopsInOrderAndCancelsMismatches) {
  EXPECT_FALSE(TakeModalResponse(EModalLoop::Alert, "nothing queued").has_value());
  QueueModalResponse(ModalButton(EModalLoop::Alert, 2));
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {"/tmp/a.mql"}));
  // Left with its default kind, this answer suits the Dialog loop below, which gets its item 7.
  SModalResponse any;
  any.item = 7;
  QueueModalResponse(any);
  EXPECT_EQ(CountModalResponses(), 3u);

  const auto alert = TakeModalResponse(EModalLoop::Alert, "Unable to read initial file.");
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->item, 2);
  EXPECT_FALSE(alert->cancel);
  // An open-dialog answer offered to a save dialog: the loop is cancelled rather than left waiting.
  const auto wrong = TakeModalResponse(EModalLoop::SaveFile, "Save");
  ASSERT_TRUE(wrong.has_value());
  EXPECT_TRUE(wrong->cancel);
  // The path meant for the open dialog must not reach the save dialog.
  EXPECT_TRUE(wrong->paths.empty());
  const auto dialog = TakeModalResponse(EModalLoop::Dialog, "Font");
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->item, 7);
  EXPECT_TRUE(IsModalScriptEmpty());

  const auto& history = GetModalHistory();
  // Three entries for four requests: the one made on the empty queue is not recorded.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].description, "Unable to read initial file.");
  EXPECT_FALSE(history[0].mismatched);
  EXPECT_TRUE(history[1].mismatched);
  // The history names the loop that asked, not the kind of answer it was offered.
  EXPECT_STREQ(ModalLoopName(history[1].kind), "save");
}
