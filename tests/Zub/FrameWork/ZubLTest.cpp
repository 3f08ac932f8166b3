// The framework object's output slots: ownership, sharing between slots, emptying, and the manual.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Library/KZ/Mac/FileSystem.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubProgressBar.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

// The framework object is shared by all tests, so it is emptied before each one and again
// afterwards. Outputs that a test leaves in a slot are deleted by that second Initialize.
class ZubLTest : public ::testing::Test {
 protected:
  void SetUp() override { ZubL().Initialize(); }
  void TearDown() override { ZubL().Initialize(); }
};

TEST_F(ZubLTest, ThereIsOneFrameworkObject) {
  EXPECT_EQ(&ZubX(), static_cast<CZubX*>(&ZubL()));
  EXPECT_TRUE(ZubL().Create());
}

TEST_F(ZubLTest, SlotsAreEmptyAfterInitialize) {
  for (int id = 0; id < CZubX::TextOutCount; ++id)
    EXPECT_EQ(ZubL().GetTextOut(static_cast<CZubX::ETextOutId>(id)), nullptr) << id;
  EXPECT_EQ(ZubL().mProgressBar, nullptr);
  EXPECT_EQ(ZubL().GetTextOut(static_cast<CZubX::ETextOutId>(7)), nullptr);
}

// Four different objects are used so that a setter writing to the wrong slot shows up. The typed
// getters and GetTextOut with an id read the same slots.
TEST_F(ZubLTest, EachSetterFillsItsOwnSlot) {
  auto* error = new CTextOutRecorder;
  auto* buffered = new CZubTextOutBuffer;
  auto* monitor = new CTextOutRecorder;
  auto* clipboard = new CTextOutRecorder;
  ZubL().SetErrorOut(error);
  ZubL().SetBufferedErrorOut(buffered);
  ZubL().SetMonitorOut(monitor);
  ZubL().SetClipboardOut(clipboard);
  EXPECT_EQ(ZubL().GetErrorOut(), error);
  EXPECT_EQ(ZubL().GetBufferedErrorOut(), buffered);
  EXPECT_EQ(ZubL().GetMonitorOut(), monitor);
  EXPECT_EQ(ZubL().GetClipboardOut(), clipboard);
  EXPECT_EQ(ZubL().GetTextOut(CZubX::TextOutClipboard), clipboard);
}

// A slot owns its output. The second set deletes the first recorder, and setting null deletes the
// second, which brings the count from 1 to 2.
TEST_F(ZubLTest, ReplacingASlotDeletesWhatItHeld) {
  int deletions = 0;
  ZubL().SetErrorOut(new CTextOutRecorder(&deletions));
  ZubL().SetErrorOut(new CTextOutRecorder(&deletions));
  EXPECT_EQ(deletions, 1);
  ZubL().SetErrorOut(nullptr);
  EXPECT_EQ(deletions, 2);
}

TEST_F(ZubLTest, SettingTheObjectASlotHoldsChangesNothing) {
  int deletions = 0;
  auto* out = new CTextOutRecorder(&deletions);
  ZubL().SetClipboardOut(out);
  // A setter that deleted the old content before looking at the new one would destroy the very
  // object it is given.
  ZubL().SetClipboardOut(out);
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(ZubL().GetClipboardOut(), out);
}

// Both slots hold the same pointer, so emptying them one by one without regard to the other would
// delete it twice. The count of 1 shows that sharing is recognized.
TEST_F(ZubLTest, AnOutputInTwoSlotsIsDeletedOnceByInitialize) {
  int deletions = 0;
  auto* shared = new CCountedBuffer(&deletions);
  ZubL().SetErrorOut(shared);
  ZubL().SetBufferedErrorOut(shared);
  ZubL().Initialize();
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(ZubL().GetErrorOut(), nullptr);
  EXPECT_EQ(ZubL().GetBufferedErrorOut(), nullptr);
}

// Clearing the monitor slot leaves the count at 0 because the clipboard slot still refers to the
// object. Replacing the clipboard's content removes the last reference, and only then is it
// deleted.
TEST_F(ZubLTest, AnOutputInTwoSlotsGoesWithTheLastSlotThatHoldsIt) {
  int deletions = 0;
  auto* shared = new CTextOutRecorder(&deletions);
  ZubL().SetMonitorOut(shared);
  ZubL().SetClipboardOut(shared);
  ZubL().SetMonitorOut(nullptr);
  EXPECT_EQ(deletions, 0) << "the clipboard slot still holds it";
  ZubL().SetTextOut(CZubX::TextOutClipboard, new CTextOutRecorder);
  EXPECT_EQ(deletions, 1);
}

TEST_F(ZubLTest, FlushingAnOutputThatIsBothErrorAndBufferedShowsNothingTwice) {
  auto* shared = new CZubTextOutBuffer;
  ZubL().SetErrorOut(shared);
  ZubL().SetBufferedErrorOut(shared);
  // Gives code 5 a text for the error call to find. The table is global, so it is initialized
  // again at the end to keep the entry out of later tests.
  TextCodeTable().Add(KZ::CTextCodeTable::PageEnglish, 5, "five");
  HandleErrorA(5);
  // Source and target of the flush are one object here, and the buffer must still end empty.
  FlushErrorA();
  EXPECT_EQ(shared->GetText(), "");
  TextCodeTable().Initialize();
}

// The typed getter answers null for an output that is not a buffer, so a null from it does not
// prove the slot empty. GetTextOut returns whatever the slot holds.
TEST_F(ZubLTest, TheBufferedSlotAnswersOnlyForABuffer) {
  ZubL().SetTextOut(CZubX::TextOutBufferedError, new CTextOutRecorder);
  EXPECT_EQ(ZubL().GetBufferedErrorOut(), nullptr);
  EXPECT_NE(ZubL().GetTextOut(CZubX::TextOutBufferedError), nullptr);
}

// The MIDI manager refers to the monitor output without owning it. Both ways of filling the slot,
// SetMonitorOut and SetTextOut, have to pass the new pointer on, or the manager would go on using
// a deleted output.
TEST_F(ZubLTest, TheMonitorOutputIsAlsoTheMidiManagersAndLeavesItWhenDeleted) {
  auto* monitor = new CTextOutRecorder;
  ZubL().SetMonitorOut(monitor);
  EXPECT_EQ(ZubL().GetMidiManager().GetMonitorOut(), monitor);
  EXPECT_EQ(CZubMidi::GetMonitorOut(), monitor);

  auto* other = new CTextOutRecorder;
  ZubL().SetTextOut(CZubX::TextOutMonitor, other);
  EXPECT_EQ(ZubL().GetMidiManager().GetMonitorOut(), other);

  // Initialize deletes it: the manager must not keep it.
  ZubL().Initialize();
  EXPECT_EQ(ZubL().GetMidiManager().GetMonitorOut(), nullptr);
}

// MidiIns() is the manager's own list, as the address comparison shows, so resizing it here
// changes what Initialize has to clear.
TEST_F(ZubLTest, InitializeEmptiesTheMidiManager) {
  MidiIns().resize(3);
  MidiOuts().resize(2);
  ZubL().Initialize();
  EXPECT_TRUE(MidiIns().empty());
  EXPECT_TRUE(MidiOuts().empty());
  EXPECT_EQ(&MidiIns(), &ZubL().GetMidiManager().GetMidiIns());
}

TEST_F(ZubLTest, InitializeDeletesTheProgressBar) {
  class CCountedBar : public CZubProgressBar {
   public:
    explicit CCountedBar(int* deletions) : mDeletions(deletions) {}
    ~CCountedBar() override { ++*mDeletions; }
    void Start(long, const std::string&, bool) override {}
    void End() override {}

   private:
    int* mDeletions;
  };
  int deletions = 0;
  // The bar is assigned straight to the public pointer, yet the framework object owns it.
  // Initialize must also null the pointer, or the second call would delete the bar again.
  ZubL().mProgressBar = new CCountedBar(&deletions);
  ZubL().Initialize();
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(ZubL().mProgressBar, nullptr);
  ZubL().Initialize();
  EXPECT_EQ(deletions, 1);
}

TEST_F(ZubLTest, ShowManualOpensTheCodesTextBesideTheApplication) {
  KZTest::TempDir folder;
  const auto manual = folder / "Manual E.pdf";
  KZTest::WriteText(manual, "");
  const auto log = folder / "opened.txt";
  std::filesystem::create_directory(folder / "bin");
  // A script named xdg-open is placed first in PATH, so it is started instead of a real viewer and
  // records the path it was given.
  const auto opener = folder / "bin" / "xdg-open";
  // The script writes to a ".part" file and renames it afterwards. The wait below therefore never
  // finds a log that exists but is not yet complete.
  KZTest::WriteText(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + log.string() + ".part\"\nmv \"" + log.string() +
                                ".part\" \"" + log.string() + "\"\n");
  ::chmod(opener.c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", ((folder / "bin").string() + ":" + oldPath).c_str(), 1);

  const std::string module = KZ::GetModuleDirectoryNameX();
  // The table holds a path relative to the module directory, and ShowManual puts that directory
  // and a slash in front of it.
  const std::string relative = std::filesystem::relative(manual, module).string();
  TextCodeTable().Add(KZ::CTextCodeTable::PageEnglish, 9, relative);
  EXPECT_EQ(ZubL().ShowManual(9), noErr);
  // The opener runs as a process of its own, so its log may appear after ShowManual has returned.
  // The deadline ends the wait if it never does.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(KZTest::ReadText(log), module + "/" + relative);

  // The new text takes the place of the old one for code 9, and a file that does not exist is
  // reported as fnfErr.
  TextCodeTable().Add(KZ::CTextCodeTable::PageEnglish, 9, "no such manual.pdf");
  EXPECT_EQ(ZubL().ShowManual(9), fnfErr);

  ::setenv("PATH", oldPath.c_str(), 1);
  TextCodeTable().Initialize();
}

}  // namespace
