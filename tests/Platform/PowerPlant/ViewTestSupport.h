// What the class library's window and view tests share: the tests' own bundle of view resources, a test
// pane and a test attachment made from those resources, and where screenshots go.
#pragma once

#include <string>
#include <vector>

#include "Platform/PowerPlant/LAttachment.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LPane.h"

namespace PPTest {

// Uses the tests' bundle (English unless told) for its lifetime and registers the test classes and the class
// library's own.
class StTestBundle {
 public:
  explicit StTestBundle(const std::string& localization = "English");
  ~StTestBundle();
  StTestBundle(const StTestBundle&) = delete;
  StTestBundle& operator=(const StTestBundle&) = delete;
};

// Where a test's PNG file goes (the test folder of the build tree).
std::string OutputPath(const std::string& fileName);

// What the test panes saw, in order.
struct SEventLog {
  std::vector<PaneIDT> finished;  // FinishCreateSelf
  std::vector<PaneIDT> clicked;   // ClickSelf
  std::vector<PaneIDT> wheeled;   // MouseWheelMovedSelf
  std::vector<PaneIDT> drawn;     // DrawSelf
};
SEventLog& Log();

// 'Tbox': a box filled with a QuickDraw colour, framed in black, with a label.
class CTestBox : public LPane {
 public:
  static constexpr ClassIDT class_ID = FourCC("Tbox");
  explicit CTestBox(LStream* stream);

  SInt32 GetColor() const { return mColor; }
  const std::string& GetLabel() const { return mLabel; }
  // A click's local point, as the pane saw it.
  Point GetLastClickLocal() const { return mLastClickLocal; }

 protected:
  void FinishCreateSelf() override;
  void DrawSelf() override;
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  Boolean MouseWheelMovedSelf(EventRef event, EventMouseWheelAxis axis, SInt32 delta) override;

 private:
  SInt32 mColor = 0;
  std::string mLabel;
  Point mLastClickLocal;
};

// 'Tcnt': counts the messages it is executed for.
class CCountingAttachment : public LAttachment {
 public:
  static constexpr ClassIDT class_ID = FourCC("Tcnt");
  explicit CCountingAttachment(LStream* stream) : LAttachment(stream) {}
  CCountingAttachment(MessageT message, Boolean executeHost) : LAttachment(message, executeHost) {}
  int GetCount() const { return mCount; }

 protected:
  void ExecuteSelf(MessageT, void*) override { ++mCount; }

 private:
  int mCount = 0;
};

// A commander at the top of a chain: it obeys and enables every command, takes every key, and records them.
class CRecordingCommander : public LCommander {
 public:
  using LCommander::LCommander;
  std::vector<CommandT> commands;
  std::vector<UInt8> keys;

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
};

}  // namespace PPTest
