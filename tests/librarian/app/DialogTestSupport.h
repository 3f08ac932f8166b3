// Helpers of the dialog and Window menu tests: the program's own resources from the bundle of the build tree,
// an empty preference store and modal script for each test, the language of a test, clicks through the event
// queue, and where screenshots go.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LibMac/Utility/Preference.h"
#include "Library/KZ/Com/TextCodeTable.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UControlRegistry.h"
#include "Platform/PowerPlant/UDesktop.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/Toolbox/ModalScript.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/Windows.h"
#include "Zub/FrameWork/ZubError.h"
#include "librarian/model/Domain.h"
#include "tests/support/Locale.h"
#include "tests/support/PString.h"

namespace DialogTest {

using KZTest::P;
using KZTest::Text;

// A picture of a window, in the folder "screenshots" beside the test binary; false when it was not written.
inline bool Screenshot(WindowRef window, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return RenderWindowToPNG(window, (folder / name).string()) == noErr;
}

// The program's resources in a localisation, and the message table on the same language. Japanese also
// switches the locale, so that the system script is Japanese.
class StLanguage {
 public:
  explicit StLanguage(bool japanese) {
    if (japanese) mLocale.emplace("ja_JP.UTF-8");
    SetBundleLocalization(japanese ? "Japanese" : "English");
    TextCodeTable().SetPage(japanese ? KZ::CTextCodeTable::PageJapanese : KZ::CTextCodeTable::PageEnglish);
  }
  ~StLanguage() {
    SetBundleLocalization("English");
    TextCodeTable().SetPage(KZ::CTextCodeTable::PageEnglish);
  }
  StLanguage(const StLanguage&) = delete;
  StLanguage& operator=(const StLanguage&) = delete;

 private:
  std::optional<KZTest::StLocale> mLocale;
};

// The top of the commander chain, as the application is.
class CTestApp : public LCommander {
 public:
  CTestApp() { LCommander::SetDefaultCommander(this); }
  ~CTestApp() override {
    LCommander::ResetTarget();
    if (LCommander::GetDefaultCommander() == this) LCommander::SetDefaultCommander(nullptr);
  }
};

// The front modal window while a dialog runs (in a response's whileShown).
inline LWindow& FrontDialog() {
  LWindow* window = UDesktop::FetchTopModal();
  if (window == nullptr) throw std::runtime_error("no dialog is shown");
  return *window;
}

template <class T>
T& PaneOf(LWindow& window, PaneIDT paneID) {
  auto* pane = dynamic_cast<T*>(window.FindPaneByID(paneID));
  if (pane == nullptr) throw std::runtime_error("no pane " + std::to_string(paneID) + " of the expected class");
  return *pane;
}

// A response that lets the test look at the dialog (and act on it) while it is shown; the loop then goes on
// with the message the dialog's controls broadcast, or with `item` when it is not 0.
inline SModalResponse WhileShown(std::function<void(LWindow& dialog)> look, SInt32 item = 0) {
  SModalResponse response;
  response.kind = EModalLoop::Dialog;
  response.item = item;
  response.whileShown = [look = std::move(look)](OpaqueWindowPtr* window) {
    LWindow* dialog = LWindow::FetchWindowObject(window);
    ASSERT_NE(dialog, nullptr);
    look(*dialog);
  };
  return response;
}

inline SModalResponse Button(MessageT message) { return ModalButton(EModalLoop::Dialog, message); }

// The global point in the middle of a pane (or at an offset from its top left).
inline Point GlobalPointIn(const LPane& pane, std::optional<Point> offset = std::nullopt) {
  Rect frame;
  pane.CalcPortFrameRect(frame);
  Point point = offset ? Point{SInt16(frame.top + offset->v), SInt16(frame.left + offset->h)}
                       : Point{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
  pane.PortToGlobalPoint(point);
  return point;
}

// Opens a dialog once in English and once in Japanese and, while it is shown, takes its picture
// ("<name>English.png", "<name>Japanese.png") and runs look on it; Cancel ends it, and open must report that.
inline void InBothLanguages(const std::string& name, const std::function<bool()>& open,
                            const std::function<void(LWindow&)>& look = {}) {
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "Japanese" : "English");
    const StLanguage language(japanese);
    QueueModalResponse(WhileShown([&](LWindow& dialog) {
      if (look) look(dialog);
      EXPECT_TRUE(Screenshot(dialog.GetMacWindow(), name + (japanese ? "Japanese" : "English") + ".png"));
    }));
    QueueModalResponse(Button(msg_Cancel));
    EXPECT_FALSE(open());
  }
}

// A click through the event queue, handled at once.
inline void Click(const LPane& pane, std::optional<Point> offset = std::nullopt) {
  const Point global = GlobalPointIn(pane, offset);
  PostMouseEvent(kEventMouseDown, global, 0, kEventMouseButtonPrimary, 1);
  PostMouseEvent(kEventMouseUp, global, 0, kEventMouseButtonPrimary, 1);
  DispatchPendingEvents();
}

// A key down and up through the event queue, handled at once.
inline void PressKey(UInt8 charCode, UInt32 keyCode, UInt32 modifiers = 0) {
  PostKeyboardEvent(kEventRawKeyDown, charCode, keyCode, modifiers);
  PostKeyboardEvent(kEventRawKeyUp, charCode, keyCode, modifiers);
  DispatchPendingEvents();
}

// A value of a key; nullopt when the section or the key is missing.
inline std::optional<long> StoredValue(const char* tag, const char* key) {
  if (!UPreference::SeekTag(P(tag), false)) return std::nullopt;
  constexpr long kMissing = -2147483647 - 1;
  const long value = UPreference::GetParamValue(P(key), kMissing, 0);
  return value == kMissing ? std::nullopt : std::optional<long>(value);
}

inline void Store(const char* tag, const char* key, long value) {
  ASSERT_TRUE(UPreference::SeekTag(P(tag), true));
  UPreference::SetParamValue(P(key), value, 0);
}

// Every test: the resources of the build tree's bundle in English, the class library's classes, an empty
// preference store, an empty modal script; a response left over or sent to the wrong loop fails the test.
// Base is the fixture it adds this to.
template <class Base = ::testing::Test>
class TDialogFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    SetMainBundlePath("");
    SetBundleLocalization("English");
    URegistrar::RegisterStandardClasses();
    UControlRegistry::RegisterClasses();
    Domain();  // fills the message table
    TextCodeTable().SetPage(KZ::CTextCodeTable::PageEnglish);
    UPreference::CleanUp();
    ClearModalScript();
    if (GetResource(FourCC("PPob"), 2004) == nullptr) {
      GTEST_SKIP() << "the bundle of the build tree holds no compiled resources (build bundle_resources)";
    }
  }
  void TearDown() override {
    EXPECT_TRUE(IsModalScriptEmpty()) << "a scripted response was not taken";
    for (const SModalHistoryEntry& entry : GetModalHistory()) {
      EXPECT_FALSE(entry.mismatched) << "a response went to the wrong loop: " << entry.description;
    }
    ClearModalScript();
    UPreference::CleanUp();
    FlushEventQueue(GetMainEventQueue());
    Base::TearDown();
  }

  CTestApp mApp;
};

using CDialogFixture = TDialogFixture<>;

}  // namespace DialogTest
