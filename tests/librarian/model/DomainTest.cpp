/*
 * Checks the message table, the Shift-JIS conversions and the shared domain object. The table
 * tests fill the table through the domain before they start, then compare its English and Japanese
 * pages code by code. Table, domain and MIDI device registries are reached through global
 * functions and outlive a test, so the fixture sets the page back to English and the device test
 * empties the registries before and after use. StartsEmpty reads the domain before initializing
 * it, so it relies on no earlier test having left a reader or writer there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ShiftJis.h"
#include "tests/librarian/model/ModelTestSupport.h"

namespace {

using Page = KZ::CTextCodeTable;

// Every code that has a text; 1, 6 and 11 have none.
const std::set<int> kCodesWithText = {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The English texts of the codes the program shows, as the user must read them (10, 13, 17 and 18 are
// looked up nowhere).
const std::map<int, std::string> kShownEnglish = {
    {0, "Cannot overwrite this file because it is already in use."},
    {2, "There is a problem with the connection to the KZ-500.\n\nThe following are possible causes.\n"
        "- The KZ-500 is not powered up.\n- The KZ-500 was switched off.\n"
        "- No connection has been made with the KZ-500.\n- The connection or setup is incorrect.\n\n"
        "Try the following.\n1. Check the connection and setup.\n"
        "2. Quit all applications associated with the KZ-500.\n3. Cycle the power to the KZ-500.\n"
        "4. Restart the application(s).\n"},
    {3, "Cannot read files of this type."},
    {4, "This file could not be loaded."},
    {5, "This file could not be saved."},
    {7, "MIDI devices are disconnected."},
    {8, "MIDI devices are reconnected."},
    {9, "Manual/KZ-500LibrarianManualE.pdf"},
    {12, "MIDI devices aren't set up correctly.\n"
         "Make sure the settings in the \"Set Up MIDI Devices\" dialog box."},
    {14, "Are you sure you want to read the SMF and overwrite the main window?"},
    {15, "Are you sure you want to load the data from the temporary area of the KZ-500?"},
    {16, "Are you sure you want to load the data from the KZ-500?"},
    {19, "Are you sure you want to overwrite the temporary area of the KZ-500?"},
    {20, "Are you sure you want to overwrite the data in the KZ-500?"},
};

// The list marker ("- ", "1. ") of each line, so that two translations can be compared line by line.
std::vector<std::string> LineMarkers(const std::string& text) {
  // Gives one entry for each line, also for an empty one. A final newline therefore adds an entry
  // for the empty line behind it: "a\n- b\n" gives "", "- " and "".
  std::vector<std::string> markers;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.starts_with("- ")) {
      markers.push_back("- ");
    } else if (line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[0])) && line[1] == '.') {
      // Takes the digit, the point and the character after them, so "2. Quit" gives "2. ". The
      // size test in the condition keeps these three in range, and the cast is needed because
      // isdigit must not get a negative char, which a byte of a Japanese text can be. A number of
      // two digits is not recognized, as the point must come second.
      markers.push_back(line.substr(0, 3));
    } else {
      // An unmarked line still gets its entry, so that texts with different numbers of lines do
      // not compare equal.
      markers.emplace_back();
    }
    // Tested after the marker is stored; tested earlier, the last line would be lost.
    if (end == std::string::npos) return markers;
    start = end + 1;
  }
}

// Counts without overlap, since the search goes on behind the word found. The word must not be
// empty, or the search would stay at the same place forever.
std::size_t Occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

// Starts each test from a freshly filled table, so a test may change texts and the page as it
// likes.
class MessageTableTest : public ::testing::Test {
 protected:
  void SetUp() override { Domain().InitializeTextCodeTable(); }
  // A page left on Japanese would change what ToText with a code alone returns in later tests.
  void TearDown() override { TextCodeTable().SetPage(Page::PageEnglish); }
};

TEST_F(MessageTableTest, EveryCodeHasBothPages) {
  // Runs past both ends of the codes with text, 0 and 20, so that a text at a code nobody expects
  // is found as well.
  for (int code = -1; code <= 30; ++code) {
    SCOPED_TRACE(code);
    const bool hasText = kCodesWithText.contains(code);
    EXPECT_EQ(!TextCodeTable().ToText(Page::PageEnglish, code).empty(), hasText);
    EXPECT_EQ(!TextCodeTable().ToText(Page::PageJapanese, code).empty(), hasText);
  }
  EXPECT_TRUE(TextCodeTable().ArePagesEquivalent());
}

TEST_F(MessageTableTest, TheJapaneseTextsAreShiftJisThatConvertsBack) {
  for (int code : kCodesWithText) {
    SCOPED_TRACE(code);
    const std::string& english = TextCodeTable().ToText(Page::PageEnglish, code);
    const std::string& stored = TextCodeTable().ToText(Page::PageJapanese, code);
    const std::optional<std::string> japanese = ShiftJisToUtf8(stored);
    // Ends the test here if the conversion fails, because the lines below dereference the result.
    ASSERT_TRUE(japanese.has_value());
    // The way back must give the very bytes stored, so no text may use a byte pair that decodes to
    // a character encoded differently.
    EXPECT_EQ(Utf8ToShiftJis(*japanese), std::optional<std::string>(stored));
    // Stored converted, not as the UTF-8 it was written in.
    const bool ascii = std::all_of(japanese->begin(), japanese->end(), [](char c) { return (c & 0x80) == 0; });
    // ASCII has the same bytes in both encodings, so a pure ASCII text such as the manual path of
    // code 9 must be equal, and a text with other characters must differ.
    EXPECT_EQ(stored == *japanese, ascii);
    // A translation, with the lines, list markers and names of the English text.
    EXPECT_NE(*japanese, english);
    EXPECT_EQ(LineMarkers(*japanese), LineMarkers(english));
    for (const char* name : {"KZ-500", "MIDI", "SMF"}) {
      EXPECT_EQ(Occurrences(*japanese, name), Occurrences(english, name)) << name;
    }
  }
}

TEST_F(MessageTableTest, TheTextsTheProgramShows) {
  for (const auto& [code, english] : kShownEnglish) {
    EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, code), english) << code;
  }
  // ToText with the code alone reads the page set here.
  TextCodeTable().SetPage(Page::PageJapanese);
  EXPECT_EQ(ShiftJisToUtf8(TextCodeTable().ToText(4)), std::optional<std::string>("ファイルが読み込めませんでした。"));
}

TEST_F(MessageTableTest, CodesWithoutText) {
  // 1, 6 and 11 are gaps between codes with text; 21 and -1 lie outside them. Both kinds give an
  // empty text rather than an error.
  for (int code : {1, 6, 11, 21, -1}) {
    EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, code), "") << code;
    EXPECT_EQ(TextCodeTable().ToText(Page::PageJapanese, code), "") << code;
  }
}

// Compares raw bytes, so that a mistake made alike in both conversion functions cannot hide here.
TEST_F(MessageTableTest, TheJapanesePageIsShiftJis) {
  TextCodeTable().SetPage(Page::PageJapanese);
  // "ファイルが" at the start, "。" at the end.
  const std::string loaded = TextCodeTable().ToText(4);
  // Five characters of two bytes make the ten bytes compared.
  EXPECT_EQ(loaded.substr(0, 10), "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA");
  EXPECT_EQ(loaded.substr(loaded.size() - 2), "\x81\x42");
  // Full-width brackets and the full-width hyphen between them; ASCII stays ASCII.
  const std::string setUp = TextCodeTable().ToText(12);
  EXPECT_NE(setUp.find("\n\x81\x75"), std::string::npos);
  // The first three pairs are a closing bracket, the hyphen and an opening bracket. The last
  // escape ends before the M because M is no hexadecimal digit; a letter from A to F would be read
  // as part of it.
  EXPECT_NE(setUp.find("\x81\x76\x81\x7C\x81\x75MIDI"), std::string::npos);
  EXPECT_EQ(setUp.substr(0, 4), "MIDI");
  EXPECT_EQ(TextCodeTable().ToText(9), "Manual/KZ-500LibrarianManualJ.pdf");
}

TEST_F(MessageTableTest, FillingAgainReplacesEverything) {
  // Code 6 has no text of its own, so this entry goes away only if filling clears the table first;
  // overwriting the known codes would leave it.
  TextCodeTable().Add(Page::PageEnglish, 6, "stray");
  TextCodeTable().Add(Page::PageEnglish, 3, "changed");
  TextCodeTable().SetPage(Page::PageJapanese);
  Domain().InitializeTextCodeTable();
  // The page is chosen elsewhere and stays.
  EXPECT_EQ(TextCodeTable().GetPage(), Page::PageJapanese);
  EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, 6), "");
  EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, 3), "Cannot read files of this type.");
}

// Some Shift-JIS tables read 0x5C as a yen sign and 0x7E as an overline. Here both must stay the
// ASCII characters in either direction.
TEST(ShiftJisTest, KeepsBackslashAndTilde) {
  EXPECT_EQ(Utf8ToShiftJis("a\\b~c"), std::optional<std::string>("a\\b~c"));
  EXPECT_EQ(ShiftJisToUtf8("\x5C\x7E"), std::optional<std::string>("\\~"));
  // An empty text converts to an empty text, which is a success and not the nullopt of a failure.
  EXPECT_EQ(Utf8ToShiftJis(""), std::optional<std::string>(""));
  // A character Shift-JIS lacks, and bytes that are no UTF-8.
  EXPECT_EQ(Utf8ToShiftJis("\xF0\x9F\x8E\xB8"), std::nullopt);
  EXPECT_EQ(Utf8ToShiftJis("\xFF"), std::nullopt);
}

TEST(DomainTest, Names) {
  EXPECT_EQ(CDomain::GetCompanyName(), "VARN");
  EXPECT_EQ(CDomain::GetTargetName(), "KZ-500");
  EXPECT_EQ(CDomain::GetDeviceName(), "VARN KZ-500");
  EXPECT_EQ(CDomain::GetInitialDataFileName(), "InitialData.mql");
  EXPECT_EQ(CDomain::GetDataFileExtensionName(), ".mql");
}

TEST(DomainTest, StartsEmpty) {
  CDomain& domain = Domain();
  EXPECT_EQ(&domain, &Domain());
  EXPECT_EQ(domain.mEditMode, 1);
  EXPECT_EQ(domain.mTargetState, -1);
  EXPECT_EQ(domain.GetReader(), nullptr);
  EXPECT_EQ(domain.GetWriter(), nullptr);
  EXPECT_FALSE(domain.IsReaderInSmfMode());
  // Both ways lead to one array, so a change made through either is seen through the other.
  EXPECT_EQ(domain.GetClipboardArray(), domain.GetClipboard().GetParameterArray());
  // Twice in a row: nothing to delete the second time.
  domain.Initialize();
  domain.Initialize();
  EXPECT_EQ(domain.GetReader(), nullptr);
  EXPECT_EQ(domain.GetWriter(), nullptr);
}

TEST(DomainTest, InitializeKeepsTheClipboard) {
  ModelTest::CNoTemplate noTemplate;
  Domain().GetClipboardArray()->Resize(2);
  Domain().Initialize();
  EXPECT_EQ(Domain().GetClipboardArray()->size(), 2u);
  // The clipboard has its own Initialize. Calling it also leaves the shared clipboard empty for
  // later tests.
  Domain().GetClipboard().Initialize();
  EXPECT_TRUE(Domain().GetClipboardArray()->empty());
}

// Registers itself when constructed, so a bare new is enough to add a device. It must come from
// new, because the registry owns it.
class CFakeInDevice : public CZubMidiInDevice {
 public:
  CFakeInDevice() { MidiInDevices().push_back(this); }
  void ProcessQueue() override {}
};

class CFakeOutDevice : public CZubMidiOutDevice {
 public:
  CFakeOutDevice() { MidiOutDevices().push_back(this); }
  void SendMessage(const std::vector<unsigned char>&) override {}
};

// Goes through the combinations in turn: no device, input alone, both, output alone, and two
// inputs with one output. Just those with at least one device on both sides pass.
TEST(DomainTest, MidiDevicesMustBeSetUpBothWays) {
  MidiInDevices().Initialize();
  MidiOutDevices().Initialize();
  EXPECT_FALSE(Domain().CheckMidiDeviceSetting());
  new CFakeInDevice;  // the registry owns it
  EXPECT_FALSE(Domain().CheckMidiDeviceSetting());
  new CFakeOutDevice;
  EXPECT_TRUE(Domain().CheckMidiDeviceSetting());
  MidiInDevices().Initialize();
  EXPECT_FALSE(Domain().CheckMidiDeviceSetting());
  new CFakeInDevice;
  new CFakeInDevice;
  EXPECT_TRUE(Domain().CheckMidiDeviceSetting());
  // Takes the fake devices out again, so that later tests do not find them in the registries.
  MidiInDevices().Initialize();
  MidiOutDevices().Initialize();
}

}  // namespace
