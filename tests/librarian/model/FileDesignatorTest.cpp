// The save dialog: the proposed name, the folder it starts in, the option flags it runs with, cancelling,
// and replacing an existing file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/ModalScript.h"
#include "librarian/model/CustomFileDesignator.h"
#include "librarian/model/DefaultLocation.h"
#include "tests/support/FileSpec.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using KZTest::P;
using KZTest::SpecOf;

// Shows what the designator keeps for the dialog.
class CInspectedDesignator : public CCustomFileDesignator {
 public:
  OSType FileType() const { return mFileType; }
  NavDialogOptionFlags Flags() const { return mNavOptions.dialogOptionFlags; }
  // The name is a Pascal string: its first byte holds the length and the characters follow without
  // an ending zero.
  std::string SavedName() const {
    return std::string(reinterpret_cast<const char*>(mNavOptions.savedFileName + 1), mNavOptions.savedFileName[0]);
  }
};

// A response that accepts what the dialog shows: the proposed name in the folder it starts in.
SModalResponse AcceptAsShown() {
  SModalResponse response;
  response.kind = EModalLoop::SaveFile;
  return response;
}

// Answers dialogs from a script instead of a user. A test must queue its response before the call
// that opens the dialog.
class FileDesignator : public ::testing::Test {
 protected:
  void SetUp() override {
    // Responses left over from another test would answer the dialogs of this one.
    ClearModalScript();
    fs::create_directories(mFolder);
    // This file has to exist on disk, since one test chooses it in order to replace it.
    KZTest::WriteText(mFolder / "Old.mql", "x");
    mStart = SpecOf(mFolder / "Old.mql");
  }
  void TearDown() override {
    // A response still in the queue means that an expected dialog did not open.
    EXPECT_TRUE(IsModalScriptEmpty());
    for (const SModalHistoryEntry& entry : GetModalHistory()) {
      EXPECT_FALSE(entry.mismatched) << entry.description;
    }
    ClearModalScript();
    UPreference::CleanUp();
  }

  // Must stay ahead of mFolder, whose initializer uses it: members are initialized in the order
  // they are declared.
  KZTest::TempDir mRoot;
  fs::path mFolder = mRoot / "Libraries";
  FSSpec mStart;
};

TEST_F(FileDesignator, TheDialogStartsInTheLocationsFolderWithTheProposedName) {
  CInspectedDesignator designator;
  QueueModalResponse(AcceptAsShown());
  // The start location names Old.mql, but just its folder counts; the name shown is the proposed
  // one.
  ASSERT_TRUE(designator.AskDesignateFile(P("New Library.mql"), mStart));
  EXPECT_EQ(designator.SavedName(), "New Library.mql");
  FSSpec chosen;
  designator.GetFileSpec(chosen);
  EXPECT_EQ(chosen, SpecOf(mFolder / "New Library.mql"));
  EXPECT_FALSE(designator.IsReplacing());
  EXPECT_EQ(designator.Flags() & kNavSelectDefaultLocation, 0u) << "the location is shown, not selected";
}

TEST_F(FileDesignator, SavingRunsWithTheFlagsGivenAndHidesTheTypePopupUnlessStationeryIsAllowed) {
  struct SCase {
    unsigned long flags;
    NavDialogOptionFlags ran;
  };
  // Without bit 0x20 the dialog gets bit 0x01 added, so 0x04 becomes 0x05. With 0x20 the flags
  // stay as given, as 0xE4 shows. Bit 0x400 is taken out, which leaves 0x01 for the last case.
  const SCase cases[] = {
      {0x00, 0x01}, {0x20, 0x20}, {0x04, 0x05}, {0xE4, 0xE4}, {0x21, 0x21}, {0x400, 0x01},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
    CInspectedDesignator designator;
    QueueModalResponse(AcceptAsShown());
    FSSpec chosen;
    // Starts as true, so that the call is seen to set it to false.
    bool replacing = true;
    ASSERT_TRUE(designator.AskSaveFile(P("Export.mid"), FourCC("Midi"), chosen, replacing, mStart, c.flags));
    EXPECT_EQ(designator.Flags(), c.ran);
    EXPECT_EQ(designator.FileType(), FourCC("Midi"));
    EXPECT_EQ(chosen, SpecOf(mFolder / "Export.mid"));
    EXPECT_FALSE(replacing);
  }
}

TEST_F(FileDesignator, ChoosingAnExistingFileReportsTheReplacement) {
  CCustomFileDesignator designator;
  QueueModalResponse(ModalChoose(EModalLoop::SaveFile, {(mFolder / "Old.mql").string()}));
  FSSpec chosen;
  bool replacing = false;
  ASSERT_TRUE(designator.AskSaveFile(P("Other.mql"), FourCC("MQLd"), chosen, replacing, mStart, 0xE4));
  EXPECT_TRUE(replacing);
  // The file chosen in the dialog wins over the proposed name Other.mql.
  EXPECT_EQ(chosen, mStart);
}

TEST_F(FileDesignator, CancellingGivesFalseAndNothingElse) {
  CCustomFileDesignator designator;
  QueueModalResponse(ModalCancel(EModalLoop::SaveFile));
  // Both outputs start with values a finished dialog would change, so that cancelling is seen to
  // leave them alone.
  FSSpec chosen = mStart;
  bool replacing = true;
  EXPECT_FALSE(designator.AskSaveFile(P("X.mql"), FourCC("MQLd"), chosen, replacing, mStart, 0));
  EXPECT_EQ(chosen, mStart);
  EXPECT_TRUE(replacing);
  EXPECT_FALSE(designator.IsValid());

  QueueModalResponse(ModalCancel(EModalLoop::SaveFile));
  // Cancelling is an ordinary result and must not come out as an exception. The inner check looks
  // at the result, the outer one at the throwing.
  EXPECT_NO_THROW(EXPECT_FALSE(designator.AskDesignateFile(P("X.mql"), mStart)));
}

// The road of Save As: the folder remembered for the kind of file is where the next dialog starts.
TEST_F(FileDesignator, TheRememberedFolderIsWhereTheNextDialogStarts) {
  const fs::path other = mRoot / "Elsewhere";
  fs::create_directories(other);
  // Last.mql itself is not created in this test; the location has to work for a file that does not
  // exist.
  ASSERT_TRUE(SaveDefaultLocation(SpecOf(other / "Last.mql"), kDefaultLocationDataFile));

  FSSpec location;
  ASSERT_TRUE(LoadDefaultLocation(location, kDefaultLocationDataFile));
  CCustomFileDesignator designator;
  QueueModalResponse(AcceptAsShown());
  FSSpec chosen;
  bool replacing = false;
  // The loaded location serves twice: its name is proposed to the user, and its folder is where
  // the dialog starts.
  ASSERT_TRUE(designator.AskSaveFile(location.name, FourCC("MQLd"), chosen, replacing, location, 0xE4));
  EXPECT_EQ(chosen, SpecOf(other / "Last.mql"));
}

}  // namespace
