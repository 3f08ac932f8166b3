#include <gtest/gtest.h>

#include <algorithm>

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ShiftJis.h"
#include "tests/librarian/model/ModelTestSupport.h"

namespace {

using Page = KZ::CTextCodeTable;

struct SMessageText {
  int code;
  const char* english;
  const char* japanese;  // as the user reads it
};

// Every message, as the user must see it.
const SMessageText kExpected[] = {
    {0,
     "Cannot overwrite this file because it is already in use.",
     "ファイルは現在使用中です。上書きできません。"},
    {2,
     "There is a problem with the connection to the KZ-500.\n"
     "\n"
     "The following are possible causes.\n"
     "- The KZ-500 is not powered up.\n"
     "- The KZ-500 was switched off.\n"
     "- No connection has been made with the KZ-500.\n"
     "- The connection or setup is incorrect.\n"
     "\n"
     "Try the following.\n"
     "1. Check the connection and setup.\n"
     "2. Quit all applications associated with the KZ-500.\n"
     "3. Cycle the power to the KZ-500.\n"
     "4. Restart the application(s).\n",
     "KZ-500 との接続に不具合が発生しました。\n"
     "\n"
     "以下の原因が考えられます。\n"
     "- KZ-500 の電源が入っていない\n"
     "- KZ-500 の電源が一旦切られた\n"
     "- KZ-500 と接続されていない\n"
     "- 接続/設定が正しくない\n"
     "\n"
     "以下の操作をお試しください。\n"
     "1. 接続/設定を確認する\n"
     "2. KZ-500 に関するアプリケーションを一旦全て終了する\n"
     "3. KZ-500 の電源を入れなおす\n"
     "4. アプリケーションを再起動する\n"},
    {3,
     "Cannot read files of this type.",
     "このファイルの形式を認識できません。"},
    {4,
     "This file could not be loaded.",
     "ファイルが読み込めませんでした。"},
    {5,
     "This file could not be saved.",
     "ファイルが保存できませんでした。"},
    {7,
     "MIDI devices are disconnected.",
     "MIDI 機器との接続が切断されました。"},
    {8,
     "MIDI devices are reconnected.",
     "MIDI 機器と再接続しました。"},
    {9,
     "Manual/KZ-500LibrarianManualE.pdf",
     "Manual/KZ-500LibrarianManualJ.pdf"},
    {10,
     "Don't show this dialog again.",
     "次からこのダイアログを表示しない。"},
    {12,
     "MIDI devices aren't set up correctly.\n"
     "Make sure the settings in the \"Set Up MIDI Devices\" dialog box.",
     "MIDI機器が正しく設定されていません。\n「設定」－「MIDI機器の設定」を確認してください。"},
    {13,
     "Now, getting data.",
     "データを取得中です。"},
    {14,
     "Are you sure you want to read the SMF and overwrite the main window?",
     "SMF をインポートし、メイン・ウィンドウを上書きします。よろしいですか？"},
    {15,
     "Are you sure you want to load the data from the temporary area of the KZ-500?",
     "KZ-500 の Temporary Area からデータを取得します。よろしいですか？"},
    {16,
     "Are you sure you want to load the data from the KZ-500?",
     "KZ-500 からデータを取得します。よろしいですか？"},
    {17,
     "Now, synchronizing data.",
     "データ同期中です。"},
    {18,
     "Undefined error.",
     "未定義のエラーです。"},
    {19,
     "Are you sure you want to overwrite the temporary area of the KZ-500?",
     "KZ-500 の Temporary Area を書き換えます。よろしいですか？"},
    {20,
     "Are you sure you want to overwrite the data in the KZ-500?",
     "KZ-500 のデータを書き換えます。よろしいですか？"},
};

class MessageTableTest : public ::testing::Test {
 protected:
  void SetUp() override { Domain().InitializeTextCodeTable(); }
  void TearDown() override { TextCodeTable().SetPage(Page::PageEnglish); }
};

TEST_F(MessageTableTest, EveryCodeOnBothPages) {
  for (const auto& message : kExpected) {
    SCOPED_TRACE(message.code);
    EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, message.code), message.english);
    const std::string& stored = TextCodeTable().ToText(Page::PageJapanese, message.code);
    // The Japanese page holds Shift-JIS, which reads back as the text the user must see.
    const std::string japanese = message.japanese;
    const bool ascii = std::all_of(japanese.begin(), japanese.end(), [](char c) { return (c & 0x80) == 0; });
    EXPECT_EQ(stored == message.japanese, ascii);
    EXPECT_EQ(ShiftJisToUtf8(stored), std::optional<std::string>(message.japanese));
    EXPECT_EQ(Utf8ToShiftJis(message.japanese), std::optional<std::string>(stored));
  }
  EXPECT_TRUE(TextCodeTable().ArePagesEquivalent());
}

TEST_F(MessageTableTest, CodesWithoutText) {
  for (int code : {1, 6, 11, 21, -1}) {
    EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, code), "") << code;
    EXPECT_EQ(TextCodeTable().ToText(Page::PageJapanese, code), "") << code;
  }
}

TEST_F(MessageTableTest, TheJapanesePageIsShiftJis) {
  TextCodeTable().SetPage(Page::PageJapanese);
  // "ファイルが" at the start, "。" at the end.
  const std::string loaded = TextCodeTable().ToText(4);
  EXPECT_EQ(loaded.substr(0, 10), "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA");
  EXPECT_EQ(loaded.substr(loaded.size() - 2), "\x81\x42");
  // Full-width brackets and the full-width hyphen between them; ASCII stays ASCII.
  const std::string setUp = TextCodeTable().ToText(12);
  EXPECT_NE(setUp.find("\n\x81\x75"), std::string::npos);
  EXPECT_NE(setUp.find("\x81\x76\x81\x7C\x81\x75MIDI"), std::string::npos);
  EXPECT_EQ(setUp.substr(0, 4), "MIDI");
  EXPECT_EQ(TextCodeTable().ToText(9), "Manual/KZ-500LibrarianManualJ.pdf");
}

TEST_F(MessageTableTest, FillingAgainReplacesEverything) {
  TextCodeTable().Add(Page::PageEnglish, 6, "stray");
  TextCodeTable().Add(Page::PageEnglish, 3, "changed");
  TextCodeTable().SetPage(Page::PageJapanese);
  Domain().InitializeTextCodeTable();
  // The page is chosen elsewhere and stays.
  EXPECT_EQ(TextCodeTable().GetPage(), Page::PageJapanese);
  EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, 6), "");
  EXPECT_EQ(TextCodeTable().ToText(Page::PageEnglish, 3), "Cannot read files of this type.");
}

TEST(ShiftJisTest, KeepsBackslashAndTilde) {
  EXPECT_EQ(Utf8ToShiftJis("a\\b~c"), std::optional<std::string>("a\\b~c"));
  EXPECT_EQ(ShiftJisToUtf8("\x5C\x7E"), std::optional<std::string>("\\~"));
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
  Domain().GetClipboard().Initialize();
  EXPECT_TRUE(Domain().GetClipboardArray()->empty());
}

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
  MidiInDevices().Initialize();
  MidiOutDevices().Initialize();
}

}  // namespace
