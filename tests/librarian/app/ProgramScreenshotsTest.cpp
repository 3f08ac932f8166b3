// Pictures of the program's windows as a user sees them, rendered into the build tree's "screenshots" folder:
// the main window after a read, the about box, the MIDI device dialog with the unit bound, and the Open
// dialog of the Japanese localisation.
#include <gtest/gtest.h>

#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "tests/librarian/app/ProgramTestSupport.h"

namespace ProgramTest {
namespace {

using ProgramScreenshots = ProgramFixture;

SModalResponse TakePicture(EModalLoop kind, const std::string& name, bool cancel) {
  SModalResponse response;
  response.kind = kind;
  response.cancel = cancel;
  response.item = cancel ? 0 : msg_OK;
  response.whileShown = [name](OpaqueWindowPtr* window) { EXPECT_TRUE(DialogTest::Screenshot(window, name)); };
  return response;
}

TEST_F(ProgramScreenshots, TheMainWindowAfterReadingTheUnit) {
  CProgram program;
  QueueModalResponse(DialogTest::Button(msg_OK));  // the confirmation
  ASSERT_TRUE(program.Choose(FourCC("Rall")));
  DispatchPendingEvents();
  EXPECT_TRUE(DialogTest::Screenshot(program.Main().GetMacWindow(), "program-main-window.png"));
}

TEST_F(ProgramScreenshots, TheAboutBoxAndTheMidiDeviceDialog) {
  CProgram program;
  QueueModalResponse(TakePicture(EModalLoop::Dialog, "program-about-box.png", false));
  CProgram::ChooseAbout();
  QueueModalResponse(TakePicture(EModalLoop::Dialog, "program-midi-device-dialog.png", true));
  ASSERT_TRUE(program.Choose(FourCC("Mdev")));
}

TEST_F(ProgramScreenshots, TheOpenDialogInJapanese) {
  SStart start;
  start.japanese = true;
  CProgram program(start);
  QueueModalResponse(TakePicture(EModalLoop::OpenFile, "program-open-dialog-japanese.png", true));
  ASSERT_TRUE(program.Choose(cmd_Open));
  QueueModalResponse(TakePicture(EModalLoop::SaveFile, "program-save-dialog-japanese.png", true));
  ASSERT_TRUE(program.Choose(FourCC("Dupl")));
  ASSERT_TRUE(program.Choose(cmd_SaveAs));
}

}  // namespace
}  // namespace ProgramTest
