// SIGINT and SIGTERM reach the program's handler on the main thread, from the event loop, and wait while a
// modal window is up.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/WindowLayer/TerminationSignals.h"
#include "tests/Platform/Qt/QtTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/desktop_harness/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

struct SCalls {
  std::vector<int> received;
};

void Record(int signalNumber, void* refCon) { static_cast<SCalls*>(refCon)->received.push_back(signalNumber); }

// The handler of a signal that arrives while it runs: it raises one more.
void RaiseAgain(int signalNumber, void* refCon) {
  Record(signalNumber, refCon);
  ::raise(SIGINT);
}

class TerminationSignalsTest : public testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  void TearDown() override {
    InstallTerminationHandler(nullptr, nullptr);
    QtTest::ResetLayer();
  }
  // A few passes of the event loop, each with what Qt has to say.
  static void Pass() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      DispatchPendingEvents();
    }
  }
  SCalls mCalls;
};

}  // namespace

TEST_F(TerminationSignalsTest, EachSignalBecomesOneCallFromTheEventLoop) {
  InstallTerminationHandler(Record, &mCalls);
  ::raise(SIGTERM);
  EXPECT_TRUE(mCalls.received.empty());  // not from the signal handler
  Pass();
  EXPECT_EQ(mCalls.received, std::vector<int>{SIGTERM});
  ::raise(SIGINT);
  Pass();
  EXPECT_EQ(mCalls.received, (std::vector<int>{SIGTERM, SIGINT}));
  // A signal while the handler runs adds nothing.
  InstallTerminationHandler(RaiseAgain, &mCalls);
  mCalls.received.clear();
  ::raise(SIGTERM);
  Pass();
  EXPECT_EQ(mCalls.received, std::vector<int>{SIGTERM});
}

TEST_F(TerminationSignalsTest, TheCallWaitsUntilNoModalWindowIsUp) {
  InstallTerminationHandler(Record, &mCalls);
  for (const WindowClass windowClass : {kMovableModalWindowClass, kDocumentWindowClass}) {
    mCalls.received.clear();
    {
      QtTest::StWindow dialog(windowClass, Rect{100, 100, 200, 300});
      ::raise(SIGTERM);
      ::raise(SIGINT);  // waits with the first: one call
      Pass();
      EXPECT_EQ(mCalls.received.empty(), windowClass == kMovableModalWindowClass) << windowClass;
    }
    Pass();
    EXPECT_EQ(mCalls.received.size(), 1u) << windowClass;
  }
  // The app-modal state of an open or save dialog counts too.
  mCalls.received.clear();
  QtTest::StWindow sheet(kDocumentWindowClass, Rect{100, 100, 200, 300});
  BeginAppModalStateForWindow(sheet);
  ::raise(SIGTERM);
  Pass();
  EXPECT_TRUE(mCalls.received.empty());
  EndAppModalStateForWindow(sheet);
  Pass();
  EXPECT_EQ(mCalls.received, std::vector<int>{SIGTERM});
}

TEST_F(TerminationSignalsTest, ASignalEndsTheRunningProgramThroughItsHandler) {
  struct Case {
    int signalNumber;
    const char* handler;  // KZ_PROBE_SIGNALS: "" installed, "none", "removed" (installed, then removed)
    int status;
    std::string logged;  // empty: the handler never ran
  };
  const std::vector<Case> cases = {
      // It ends itself after its handler ran: exit status 0, not death by the signal.
      {SIGTERM, "", 0, "signal 15"},
      {SIGINT, "", 0, "signal 2"},
      // Without a handler, or with one removed again, the signal does what it always did.
      {SIGTERM, "none", 128 + SIGTERM, ""},
      {SIGTERM, "removed", 128 + SIGTERM, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signalNumber) + " " + c.handler);
    KZTest::TempDir folder;
    KZTool::SChildOptions options;
    options.argv = {KZ_DESKTOP_PROBE};
    options.environment = {{"KZ_PROBE_NAME", "kz500-signals"},
                           {"KZ_PROBE_LOG", (folder.Path() / "log").string()},
                           {"XDG_RUNTIME_DIR", folder.Path().string()},
                           {"QT_QPA_PLATFORM", "offscreen"},
                           {"KZ_PROBE_SIGNALS", c.handler}};
    KZTool::CChildProcess probe(options);
    ASSERT_TRUE(probe.WaitForLine("running", 20s)) << probe.Output();
    probe.Signal(c.signalNumber);
    EXPECT_EQ(probe.Wait(20s), c.status) << probe.Output();
    std::ifstream log(folder.Path() / "log");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, c.logged);
  }
}
