// Pictures of the program's windows as a user sees them, rendered into the build tree's "screenshots" folder.
#include <gtest/gtest.h>

#include "librarian/app/MainWindow.h"
#include "librarian/app/ParamTableView.h"
#include "tests/librarian/app/ProgramTestSupport.h"

namespace ProgramTest {
namespace {

using ProgramScreenshots = ProgramFixture;

TEST_F(ProgramScreenshots, TheMainWindowAfterStartUp) {
  CProgram program;
  DispatchPendingEvents();
  EXPECT_TRUE(DialogTest::Screenshot(program.Main().GetMacWindow(), "program-main-window.png"));
}

}  // namespace
}  // namespace ProgramTest
