// Helpers of the tests of the controls, dialogs and tables: the tests' bundle with their view resources,
// clicks and keys sent through the event queue, and where screenshots go.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/LTableView.h"
#include "Platform/PowerPlant/LTextEditView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UControlRegistry.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/Toolbox/ModalScript.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/EventState.h"
#include "tests/support/Locale.h"
#include "tests/support/PString.h"

namespace KZTest {

// The resources of these tests, in English unless a test asks for Japanese.
inline void UseTestBundle(const std::string& localization = "English") {
  SetMainBundlePath(KZ_POWERPLANT_TEST_BUNDLE);
  SetBundleLocalization(localization);
  URegistrar::RegisterStandardClasses();
  UControlRegistry::RegisterClasses();
  // The program registers these two itself.
  URegistrar::RegisterClass<LTableView>();
  URegistrar::RegisterClass<LTextEditView>();
}

inline std::string OutputPath(const std::string& name) { return std::string(KZ_POWERPLANT_TEST_OUTPUT) + "/" + name; }

// The global point at an offset from the top left of a pane's frame (its centre when no offset is given).
inline Point GlobalPointIn(const LPane& pane, std::optional<Point> offset = std::nullopt) {
  Rect frame;
  pane.CalcPortFrameRect(frame);
  Point point = offset ? Point{SInt16(frame.top + offset->v), SInt16(frame.left + offset->h)}
                       : Point{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
  pane.PortToGlobalPoint(point);
  return point;
}

// A click (button down and up at the same point) through the event queue, handled at once.
inline void ClickAt(Point global, UInt32 modifiers = 0, UInt32 clickCount = 1) {
  PostMouseEvent(kEventMouseDown, global, modifiers, kEventMouseButtonPrimary, clickCount);
  PostMouseEvent(kEventMouseUp, global, modifiers, kEventMouseButtonPrimary, clickCount);
  DispatchPendingEvents();
}

inline void Click(const LPane& pane, UInt32 modifiers = 0) { ClickAt(GlobalPointIn(pane), modifiers); }

// A key down and up through the event queue, handled at once.
inline void PressKey(UInt8 charCode, UInt32 keyCode, UInt32 modifiers = 0) {
  PostKeyboardEvent(kEventRawKeyDown, charCode, keyCode, modifiers);
  PostKeyboardEvent(kEventRawKeyUp, charCode, keyCode, modifiers);
  DispatchPendingEvents();
}

// The top of the commander chain for the windows of a test.
class CTestCommander : public LCommander {
 public:
  CTestCommander() { LCommander::SetDefaultCommander(this); }
  ~CTestCommander() override {
    LCommander::ResetTarget();
    if (LCommander::GetDefaultCommander() == this) {
      LCommander::SetDefaultCommander(nullptr);
    }
  }
};

// One document window, shown and selected, in front of a test that runs on the tests' bundle with an empty
// modal script.
class CFrontWindowTest : public ::testing::Test {
 protected:
  CFrontWindowTest(const Rect& bounds, const char* title) : mBounds(bounds), mTitle(title) {}
  void SetUp() override {
    UseTestBundle();
    ClearModalScript();
    mWindow = new LWindow(LWindow::kind_Document, mBounds, windAttr_Targetable, P(mTitle), &mApp);
    mWindow->FinishCreate();
    mWindow->Show();
    mWindow->Select();
  }
  void TearDown() override {
    delete mWindow;
    ClearModalScript();
  }

  CTestCommander mApp;
  LWindow* mWindow = nullptr;

 private:
  const Rect mBounds;
  const char* const mTitle;
};

}  // namespace KZTest
