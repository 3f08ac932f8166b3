// Shared pieces of the window layer's tests: a shown window and recording event handlers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Toolbox/ModalScript.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/QuickDrawPort.h"
#include "Platform/WindowLayer/Windows.h"

namespace QtTest {

// A window that exists for one test, disposed of afterwards.
class StWindow {
 public:
  StWindow(WindowClass windowClass, Rect content, bool show = true,
           WindowAttributes attributes = kWindowCloseBoxAttribute) {
    EXPECT_EQ(CreateNewWindow(windowClass, attributes, &content, &mWindow), noErr);
    if (show) {
      ShowWindow(mWindow);
    }
  }
  ~StWindow() { DisposeWindow(mWindow); }
  StWindow(const StWindow&) = delete;
  StWindow& operator=(const StWindow&) = delete;

  WindowRef Get() const { return mWindow; }
  operator WindowRef() const { return mWindow; }

 private:
  WindowRef mWindow = nullptr;
};

// Every event of the listed types that reaches a target, with its key and mouse parameters.
struct SSeenEvent {
  EventClass eventClass = 0;
  EventKind kind = 0;
  UInt8 charCode = 0;
  UInt32 keyCode = 0;
  UInt32 modifiers = 0;
  Point where;  // global
  std::u16string text;
  WindowRef window = nullptr;
};

class CEventRecorder {
 public:
  CEventRecorder(EventTargetRef target, std::vector<EventTypeSpec> types, OSStatus result = noErr);
  ~CEventRecorder();
  CEventRecorder(const CEventRecorder&) = delete;
  CEventRecorder& operator=(const CEventRecorder&) = delete;

  const std::vector<SSeenEvent>& Seen() const { return mSeen; }
  void Clear() { mSeen.clear(); }

 private:
  static OSStatus Handle(EventHandlerCallRef callRef, EventRef event, void* userData);

  std::vector<SSeenEvent> mSeen;
  EventHandlerRef mHandler = nullptr;
  OSStatus mResult;
};

// Reads the parameters the recorder keeps from any event.
SSeenEvent Describe(EventRef event);

// Resets what one test may leave behind: queued events, key state, the modal script.
void ResetLayer();

// Where the tests put their pictures: a folder in the build tree.
std::filesystem::path ScreenshotPath(const std::string& name);

// The pixel of a port's image at a local point, as 0xRRGGBB.
UInt32 PixelAt(CGrafPtr port, SInt16 h, SInt16 v);

}  // namespace QtTest
