// The bundle the build makes: its layout beside the folders "Script" and "Manual", and the resources the
// window layer reads from it, in both localisations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/CoreFoundation/CoreFoundation.h"
#include "Platform/Toolbox/Resources.h"
#include "tests/tools/RezcTestSupport.h"

namespace fs = std::filesystem;

namespace {

using RezcTest::Bytes;
using RezcTest::Hex;
using RezcTest::ToHex;

const fs::path kBundle = KZ_APP_BUNDLE_DIR;
const fs::path kRoot = KZ_BUNDLE_ROOT_DIR;

// The checks are expectations rather than assertions, so one run names all the files that are
// missing.
TEST(BundleLayout, BuildTreeHoldsTheBundleBesideScriptAndManual) {
  EXPECT_EQ(kBundle.filename(), "KZ-500 Librarian.app");
  EXPECT_EQ(kBundle.parent_path(), kRoot);
  for (const fs::path& file :
       {kBundle / "Info.plist", kBundle / "Resources" / "App.icns",
        kBundle / "Resources" / "English.lproj" / "Localized.rsrc",
        kBundle / "Resources" / "Japanese.lproj" / "Localized.rsrc", kRoot / "Script" / "InitialData.mql"}) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  EXPECT_TRUE(fs::is_directory(kRoot / "Manual"));
  // Programs that run from the build tree find this bundle.
  EXPECT_EQ(fs::path(GetMainBundlePath()), kBundle);
}

// Runs each of its tests once per localisation. The parameter is both the name handed to
// SetBundleLocalization and, in some tests, the text expected back.
class ShippedResources : public testing::TestWithParam<const char*> {
 protected:
  // The localisation is state outside the test object, so it is set before each test and does not
  // carry over from the one before.
  void SetUp() override { SetBundleLocalization(GetParam()); }
  void TearDown() override { SetBundleLocalization(""); }

  bool Japanese() const { return std::strcmp(GetParam(), "Japanese") == 0; }

  // Copies the bytes out before the resource is released, since the handle may not be used
  // afterwards. A missing resource gives no bytes: a comparison then fails, and the parsers below
  // throw from at().
  static Bytes Data(ResType type, ResIDT id) {
    const Handle h = GetResource(type, id);
    if (!h) return {};
    Bytes bytes(*h, *h + GetHandleSize(h));
    ReleaseResource(h);
    return bytes;
  }

  static std::string IndString(ResIDT id, SInt16 index) {
    // The first byte holds the length and the characters follow it. Indexes count from 1, as in
    // the toolbox.
    Str255 text;
    GetIndString(text, id, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }

  // The text of the bytes in the localisation's encoding, as UTF-8.
  static std::string Decoded(const std::string& bytes) {
    // The system encoding follows the chosen localisation, so the same call reads both the
    // Japanese and the English bytes. The string is created here and must be released, also when
    // the conversion fails.
    const CFStringRef string =
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                static_cast<CFIndex>(bytes.size()), CFStringGetSystemEncoding(), false);
    char text[512] = {};
    const bool converted = CFStringGetCString(string, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(string);
    return converted ? text : "(not converted)";
  }
};

TEST_P(ShippedResources, ProgressTitleAndLanguage) {
  EXPECT_EQ(GetBundleLocalization(), GetParam());
  // Compares the stored bytes themselves, two for each of the four Japanese characters. The
  // decoded comparison after it shows that they also read as the right text.
  EXPECT_EQ(IndString(200, 1), Japanese() ? "\x90\x69\x8D\x73\x8F\xF3\x8B\xB5" : "Progress");
  EXPECT_EQ(Decoded(IndString(200, 1)), Japanese() ? "進行状況" : "Progress");
  EXPECT_EQ(IndString(1003, 1), GetParam());
}

// The check box of the open dialog's custom area, with the title the dialog shows in this localisation.
TEST_P(ShippedResources, OpenDialogItemList) {
  const std::string title = Japanese() ? "82B7 82D7 82C4 82CC 8F91 97DE 82F0 9149 91F0 89C2 945C"
                                       : "53656C65637461626C6520416C6C20446F63756D656E7473";
  // The title's length in hexadecimal: eleven Japanese characters of two bytes make 22, or 16 in
  // hexadecimal; the 24 English letters make 18. Both are even, so the item needs no padding byte.
  const std::string length = Japanese() ? "16" : "18";
  // The leading 0000 is the item count less one, hence a single item. After four reserved bytes
  // come top 10, left 10, bottom 28 and right 210, then type 05, a check box.
  EXPECT_EQ(ToHex(Data(FourCC("DITL"), 11001)), ToHex(Hex("0000 00000000 000A 000A 001C 00D2 05 " + length + title)));
}

TEST_P(ShippedResources, DevicePopupTemplate) {
  const std::string item = Japanese() ? "04 82C8 82B5" : "04 4E6F6E65";
  // 2710 is the menu's own ID, 10000. The title is empty, the single item is followed by its four
  // attribute bytes, and the last 00 ends the list.
  EXPECT_EQ(ToHex(Data(FourCC("MENU"), 10000)),
            ToHex(Hex("2710 0000 0000 0000 0000 FFFFFFFF 00 " + item + " 00 00 00 00 00")));
}

TEST_P(ShippedResources, TextTraitsOfTheTimedNotice) {
  // Traits and cursors hold no text to translate, so both localisations must give the same bytes.
  EXPECT_EQ(ToHex(Data(FourCC("Txtr"), 10002)), "00 0C 00 00 00 00 00 01 00 00 00 00 00 00 00 01 00");
}

TEST_P(ShippedResources, ResizeCursors) {
  // Sixteen words of image, sixteen of mask, then the hot spot at row 7, column 7.
  EXPECT_EQ(ToHex(Data(FourCC("CURS"), 10008)),
            ToHex(Hex("0000 0100 0380 07C0 0100 0100 FFFE 0000 FFFE 0100 0100 07C0 0380 0100 0000 0000"
                      "0380 07C0 0FE0 0FE0 0FE0 FFFF FFFF FFFF FFFF FFFF 0FE0 0FE0 0FE0 07C0 0380 0000"
                      "0007 0007")));
  EXPECT_EQ(ToHex(Data(FourCC("CURS"), 10009)),
            ToHex(Hex("0280 0280 0280 0280 0280 1290 3298 7EFC 3298 1290 0280 0280 0280 0280 0280 0000"
                      "07C0 07C0 07C0 07C0 3FF8 7FFC FFFE FFFE FFFE 7FFC 3FF8 07C0 07C0 07C0 07C0 07C0"
                      "0007 0007")));
}

// The items of a menu ('MENU') with their commands ('Mcmd').
struct SMenuItem {
  // Still in the localisation's encoding; pass it through Decoded before comparing it with a UTF-8
  // literal.
  std::string text;
  // 0 when the item has no command key.
  char key = 0;
  SInt32 command = 0;
};

// Walks the variable-length items of the menu first, then gives each its command by position.
// Reads go through at(), so a missing or truncated resource throws and fails the test instead of
// reading past the end.
std::vector<SMenuItem> MenuItems(const Bytes& menu, const Bytes& commands) {
  std::vector<SMenuItem> items;
  // The fixed part of a menu takes 14 bytes; the title's length byte comes next.
  std::size_t at = 14;
  at += 1 + menu.at(at);  // title
  // A length byte of 0 ends the list. An item takes its length byte, its text and four attribute
  // bytes: "Quit" takes 1 + 4 + 4 = 9.
  while (menu.at(at) != 0) {
    SMenuItem item;
    item.text.assign(reinterpret_cast<const char*>(&menu.at(at + 1)), menu.at(at));
    at += 1 + menu.at(at);
    // The text has been passed, so the position is on the icon byte and the key is the one after
    // it.
    item.key = static_cast<char>(menu.at(at + 1));
    at += 4;
    items.push_back(item);
  }
  const std::size_t count = (commands.at(0) << 8) | commands.at(1);
  EXPECT_EQ(count, items.size());
  // Bounded by both sizes, because the expectation above reports a mismatch but does not stop the
  // function.
  for (std::size_t i = 0; i < count && i < items.size(); ++i) {
    // Commands of four bytes follow the two-byte count, so the third item (i = 2) has its command
    // at bytes 10 to 13.
    const std::size_t c = 2 + 4 * i;
    items[i].command = static_cast<SInt32>((commands.at(c) << 24) | (commands.at(c + 1) << 16) |
                                           (commands.at(c + 2) << 8) | commands.at(c + 3));
  }
  return items;
}

TEST_P(ShippedResources, MenusWithTheirCommands) {
  const auto file = MenuItems(Data(FourCC("MENU"), 129), Data(FourCC("Mcmd"), 129));
  // Must stop the test here, since front() and back() of an empty vector are undefined.
  ASSERT_FALSE(file.empty());
  // The quit command, which start-up removes, is the last item.
  EXPECT_EQ(file.back().command, 10);
  EXPECT_EQ(file.back().key, 'Q');
  EXPECT_EQ(Decoded(file.back().text), Japanese() ? "終了" : "Quit");
  EXPECT_EQ(file.front().command, 2);

  const auto window = MenuItems(Data(FourCC("MENU"), 134), Data(FourCC("Mcmd"), 134));
  ASSERT_EQ(window.size(), 3u);
  EXPECT_EQ(window[0].command, FourCC("Cscd"));
  EXPECT_EQ(window[1].command, FourCC("Tilh"));
  EXPECT_EQ(window[2].command, FourCC("Tilv"));
  const auto settings = MenuItems(Data(FourCC("MENU"), 133), Data(FourCC("Mcmd"), 133));
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[2].command, FourCC("Mdev"));

  // The bar: File, Edit, KZ-500, Settings (the Window menu is inserted at start-up).
  EXPECT_EQ(ToHex(Data(FourCC("MBAR"), 128)), "00 04 00 81 00 82 00 83 00 85");
  struct SExpected {
    ResIDT menu;
    std::vector<std::pair<char, SInt32>> items;  // key and command of each item
  };
  // Two items may share a key, as Eins and Erpl share V; the shift modifier checked further down
  // tells them apart. An entry of {0, 0} has neither key nor command.
  const std::vector<SExpected> expected = {
      {130,
       {{'Z', FourCC("Eund")},
        {0, 0},
        {'X', FourCC("Ecut")},
        {'C', FourCC("Ecpy")},
        {0, FourCC("Edel")},
        {0, 0},
        {'V', FourCC("Eins")},
        {'V', FourCC("Erpl")},
        {'E', FourCC("Eexc")},
        {0, 0},
        {'A', FourCC("Esel")}}},
      {131, {{'R', FourCC("Rall")}, {'R', FourCC("Rsel")}, {0, 0}, {'T', FourCC("Wall")}, {'T', FourCC("Wsel")}}},
  };
  for (const SExpected& menu : expected) {
    const auto items = MenuItems(Data(FourCC("MENU"), menu.menu), Data(FourCC("Mcmd"), menu.menu));
    // The loop indexes both lists with one counter, so differing sizes must end the test first.
    ASSERT_EQ(items.size(), menu.items.size()) << menu.menu;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Failures name the menu and the item counted from 1, such as 130/8.
      EXPECT_EQ(items[i].key, menu.items[i].first) << menu.menu << "/" << i + 1;
      EXPECT_EQ(items[i].command, menu.items[i].second) << menu.menu << "/" << i + 1;
    }
  }
  // Shift for Save As (129/6), Replace (130/8) and the transfers of the selection (131/2, 131/5): the
  // modifiers byte of each item's extension.
  const auto shifted = [](const Bytes& extension) {
    std::vector<std::size_t> items;
    const std::size_t count = (extension.at(2) << 8) | extension.at(3);
    std::size_t at = 4;
    for (std::size_t item = 1; item <= count; ++item) {
      const int kind = (extension.at(at) << 8) | extension.at(at + 1);
      // A record of kind 1 takes 30 bytes with its modifiers at offset 6, while the others are the
      // two-byte kind alone. If the first record at 4 is of kind 1, its modifiers are at 10 and
      // the next record starts at 34.
      if (kind == 1 && extension.at(at + 6) == 0x01) items.push_back(item);
      at += kind == 1 ? 30 : 2;
    }
    // Ending exactly at the last byte shows that the record sizes assumed above fit the data.
    EXPECT_EQ(at, extension.size());
    return items;
  };
  EXPECT_EQ(shifted(Data(FourCC("xmnu"), 129)), std::vector<std::size_t>{6});
  EXPECT_EQ(shifted(Data(FourCC("xmnu"), 130)), std::vector<std::size_t>{8});
  EXPECT_EQ(shifted(Data(FourCC("xmnu"), 131)), (std::vector<std::size_t>{2, 5}));
}

TEST_P(ShippedResources, StringListsOfStartUpAndDocuments) {
  EXPECT_EQ(Decoded(IndString(1000, 1)), Japanese() ? "名称未設定" : "untitled");
  EXPECT_EQ(Decoded(IndString(1001, 1)), Japanese() ? "KZ-500 Librarian ヘルプ" : "KZ-500 Librarian Help");
  // The program speaks English exactly when this reads "English".
  EXPECT_EQ(IndString(1003, 1), Japanese() ? "Japanese" : "English");
}

// One object of a view stream: its class, nesting depth and data.
struct SStreamObject {
  OSType classID = 0;
  int depth = 0;
  // What follows the class ID; the ID itself is not included.
  Bytes data;
};

// Reads four bytes, highest first: 00 00 03 85 gives 901. Each byte that is shifted is widened to
// unsigned beforehand, so a high first byte does not reach the sign bit of an int.
UInt32 Long(const Bytes& bytes, std::size_t at) {
  return (UInt32(bytes.at(at)) << 24) | (UInt32(bytes.at(at + 1)) << 16) | (UInt32(bytes.at(at + 2)) << 8) |
         bytes.at(at + 3);
}

// Flattens the tree of objects into stream order and keeps the nesting as a depth. The tags "begs"
// and "ends" enclose the children of the object before them.
std::vector<SStreamObject> Objects(const Bytes& stream) {
  std::vector<SStreamObject> objects;
  EXPECT_EQ(stream.at(0) << 8 | stream.at(1), 2);
  std::size_t at = 2;
  int depth = 0;
  // Leaves only through the last branch, at a tag that is none of the three known ones. A stream
  // that breaks off makes Long throw, so the loop cannot run on.
  while (true) {
    const UInt32 tag = Long(stream, at);
    at += 4;
    if (tag == FourCC("objd")) {
      // The length covers the class ID as well as the data. For 33 bytes of data it is 37: the
      // data starts at at + 8 and the next tag at at + 41.
      const UInt32 length = Long(stream, at);
      SStreamObject object{
          Long(stream, at + 4), depth,
          Bytes(stream.begin() + static_cast<long>(at + 8), stream.begin() + static_cast<long>(at + 4 + length))};
      objects.push_back(object);
      at += 4 + length;
    } else if (tag == FourCC("begs")) {
      ++depth;
    } else if (tag == FourCC("ends")) {
      --depth;
    } else {
      EXPECT_EQ(tag, FourCC("end.")) << at;
      EXPECT_EQ(at, stream.size());
      EXPECT_EQ(depth, 0);
      return objects;
    }
  }
}

TEST_P(ShippedResources, ProgressDialogs) {
  // Data sizes from the layouts: pane 30, view 25, window 16 + title, dialog 8, control 16.
  const std::size_t title = 1 + 8;  // "Progress" and "進行状況" both take 8 bytes
  // A length byte and the button's title: five Japanese characters of two bytes, or the six
  // letters of "Cancel".
  const std::size_t cancel = 1 + (Japanese() ? 10 : 6);
  for (const ResIDT id : {10000, 10001}) {
    const auto objects = Objects(Data(FourCC("PPob"), id));
    // Dialog 10001 has the cancel button as a fourth object. The assertion also guards the
    // indexing below.
    ASSERT_EQ(objects.size(), id == 10000 ? 3u : 4u);
    EXPECT_EQ(objects[0].classID, FourCC("dlog"));
    EXPECT_EQ(objects[0].depth, 0);
    // 88 bytes in both localisations, as the titles are equally long.
    EXPECT_EQ(objects[0].data.size(), 30 + 25 + 16 + title + 8);
    EXPECT_EQ(objects[1].classID, FourCC("stxt"));
    // The pane's ID is the first four bytes of its data.
    EXPECT_EQ(Long(objects[1].data, 0), 2u);
    EXPECT_EQ(objects[1].data.size(), 30 + 2 + 1u);
    EXPECT_EQ(objects[2].classID, FourCC("pbar"));
    EXPECT_EQ(Long(objects[2].data, 0), 1u);
    EXPECT_EQ(objects[2].data.size(), 30 + 16 + 1u);
    // The objects after the dialog are its direct children, none nested in another.
    for (std::size_t i = 1; i < objects.size(); ++i) EXPECT_EQ(objects[i].depth, 1);
    // The dialog's cancel button, pane 3, sends 901.
    EXPECT_EQ(Long(objects[0].data, objects[0].data.size() - 4), id == 10000 ? 0u : 3u);
    if (id == 10001) {
      EXPECT_EQ(objects[3].classID, FourCC("push"));
      EXPECT_EQ(Long(objects[3].data, 0), 3u);
      // The button's message lies directly behind the 30 bytes of its pane.
      EXPECT_EQ(Long(objects[3].data, 30), 901u);
      EXPECT_EQ(objects[3].data.size(), 30 + 16 + 2 + cancel);
      // The title ends the data, so it is found from the end, and the + 1 skips its length byte.
      // In English this starts 7 bytes before the end and takes 6.
      const std::string text(objects[3].data.end() - static_cast<long>(cancel) + 1, objects[3].data.end());
      EXPECT_EQ(Decoded(text), Japanese() ? "キャンセル" : "Cancel");
    }
  }
}

// These names also match the .lproj folders in the bundle. Another name would need expected texts
// of its own, because the tests treat whatever is not "Japanese" as English.
INSTANTIATE_TEST_SUITE_P(Localizations, ShippedResources, testing::Values("English", "Japanese"));

}  // namespace
