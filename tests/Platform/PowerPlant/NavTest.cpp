// The class library's open and save dialogs over a real folder, answered by the modal script: the chosen
// files, cancelling, the default location and its select flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/PowerPlant/UNavServicesDialogs.h"
#include "tests/Platform/PowerPlant/ControlTestSupport.h"
#include "tests/support/PString.h"
#include "tests/support/TestSupport.h"

using KZTest::P;
using KZTest::Text;

namespace {

// Runs the open and save dialogs without a user. A test queues a modal response first and then
// makes the Ask call that takes it; queued later, it would come too late to answer that dialog.
// What the dialog gave back is then read from the chooser or designator. The script is emptied
// before and after each test, so a response left over cannot answer a dialog of the next one.
class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModalScript();
    KZTest::WriteText(mFolder / "Patches.mql", "x");
    KZTest::WriteText(mFolder / "Other.mql", "y");
  }
  void TearDown() override { ClearModalScript(); }

  // Goes from path to FSRef to FSSpec, as the File Manager has no direct way from a POSIX path to
  // a spec. The file must exist, or no FSRef can be made for it.
  static FSSpec SpecOf(const std::filesystem::path& path) {
    FSRef ref;
    FSSpec spec;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
    EXPECT_EQ(FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &spec, nullptr), noErr);
    return spec;
  }

  KZTest::TempDir mFolder;
};

TEST_F(NavTest, TheOpenDialogGivesTheFilesChosen) {
  UNavServicesDialogs::LFileChooser chooser;
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {(mFolder / "Patches.mql").string()}));
  ASSERT_TRUE(chooser.AskOpenFile(LFileTypeList()));
  EXPECT_TRUE(chooser.IsValid());
  EXPECT_EQ(chooser.GetNumberOfFiles(), 1);
  FSSpec spec;
  // Files count from 1, so with one file chosen index 2 is already past the end.
  ASSERT_TRUE(chooser.GetFileSpec(1, spec));
  EXPECT_EQ(Text(spec.name), "Patches.mql");
  EXPECT_FALSE(chooser.GetFileSpec(2, spec));

  // The chooser that just held a file is asked again, so cancelling has to clear the earlier
  // choice.
  QueueModalResponse(ModalCancel(EModalLoop::OpenFile));
  EXPECT_FALSE(chooser.AskOpenFile(LFileTypeList(FourCC("TEXT"))));
  EXPECT_FALSE(chooser.IsValid());
  EXPECT_EQ(chooser.GetNumberOfFiles(), 0);
}

TEST_F(NavTest, OneFileWithoutMultipleSelection) {
  FSSpec spec;
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {(mFolder / "Other.mql").string()}));
  ASSERT_TRUE(UNavServicesDialogs::AskOpenOneFile(LFileTypeList(), spec));
  EXPECT_EQ(Text(spec.name), "Other.mql");
}

TEST_F(NavTest, TheSaveDialogGivesTheFileToSaveAndWhetherItReplacesOne) {
  UNavServicesDialogs::LFileDesignator designator;
  struct SCase {
    std::string name;
    bool replacing;
  };
  // Only Patches.mql was written by SetUp, so only that name replaces a file.
  for (const SCase& test : {SCase{"New.mql", false}, SCase{"Patches.mql", true}}) {
    SCOPED_TRACE(test.name);
    QueueModalResponse(ModalChoose(EModalLoop::SaveFile, {(mFolder / test.name).string()}));
    ASSERT_TRUE(designator.AskDesignateFile(P("Untitled")));
    FSSpec spec;
    designator.GetFileSpec(spec);
    EXPECT_EQ(Text(spec.name), test.name);
    EXPECT_EQ(designator.IsReplacing(), test.replacing);
    designator.CompleteSave();
  }
  QueueModalResponse(ModalCancel(EModalLoop::SaveFile));
  EXPECT_FALSE(designator.AskDesignateFile(P("Untitled")));
}

TEST_F(NavTest, TheDefaultLocationOpensTheDialogInItsFolder) {
  const FSSpec patches = SpecOf(mFolder / "Patches.mql");
  UNavServicesDialogs::LFileDesignator designator;
  designator.SetDefaultLocation(patches, false);
  // A name alone lands in the folder shown.
  SModalResponse response;
  response.kind = EModalLoop::SaveFile;
  response.text = "Saved.mql";
  QueueModalResponse(response);
  ASSERT_TRUE(designator.AskDesignateFile(P("Saved.mql")));
  EXPECT_EQ(designator.GetDialogOptions()->dialogOptionFlags & kNavSelectDefaultLocation, 0u);
  FSSpec saved;
  designator.GetFileSpec(saved);
  // The same parent directory ID means that the new file lies in the folder of Patches.mql.
  EXPECT_EQ(saved.parID, patches.parID);
  EXPECT_EQ(Text(saved.name), "Saved.mql");

  UNavServicesDialogs::LFileChooser chooser;
  chooser.SetDefaultLocation(patches, true);
  // A bare name carries no folder, so the parent checked below can only come from the default
  // location.
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {"Other.mql"}));
  ASSERT_TRUE(chooser.AskOpenFile(LFileTypeList()));
  EXPECT_NE(chooser.GetDialogOptions()->dialogOptionFlags & kNavSelectDefaultLocation, 0u);
  FSSpec chosen;
  ASSERT_TRUE(chooser.GetFileSpec(1, chosen));
  EXPECT_EQ(chosen.parID, patches.parID);
  EXPECT_EQ(Text(chosen.name), "Other.mql");
}

}  // namespace
