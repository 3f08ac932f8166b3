/*
 * Sets up the resources and classes that view tests need and records what the framework does with
 * their panes. Creating an StTestBundle selects the bundle, registers the classes and empties the
 * log, so it has to come before panes are built from resources. The test boxes then add their pane
 * IDs to the one shared log as they are finished, drawn, clicked or wheeled, and tests read the
 * order from there.
 */
#include "tests/Platform/PowerPlant/ViewTestSupport.h"

#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/PowerPlant/UTextDrawing.h"
#include "Platform/Toolbox/Resources.h"

namespace PPTest {

StTestBundle::StTestBundle(const std::string& localization) {
  SetMainBundlePath(KZ_POWERPLANT_TEST_BUNDLE);
  SetBundleLocalization(localization);
  URegistrar::RegisterStandardClasses();
  URegistrar::RegisterClass<CTestBox>();
  URegistrar::RegisterClass<CCountingAttachment>();
  Log() = SEventLog{};
}

StTestBundle::~StTestBundle() {
  SetBundleLocalization("");
  SetMainBundlePath("");
}

std::string OutputPath(const std::string& fileName) { return std::string(KZ_POWERPLANT_TEST_OUTPUT) + "/" + fileName; }

SEventLog& Log() {
  static SEventLog log;
  return log;
}

// The base class reads its part of the stream first, then colour and label follow in the order in
// which they are stored.
CTestBox::CTestBox(LStream* stream) : LPane(stream) {
  *stream >> mColor;
  mLabel = stream->ReadPString();
}

void CTestBox::FinishCreateSelf() { Log().finished.push_back(GetPaneID()); }

void CTestBox::DrawSelf() {
  Log().drawn.push_back(GetPaneID());
  Rect frame;
  CalcLocalFrameRect(frame);
  ForeColor(mColor);
  PaintRect(&frame);
  ForeColor(blackColor);
  FrameRect(&frame);
  TextTraitsRecord traits;
  UTextTraits::LoadTextTraits(0, traits);
  UTextTraits::SetPortTextTraits(&traits);
  Rect text = frame;
  InsetRect(&text, 4, 4);
  UTextDrawing::DrawWithJustification(mLabel.data(), static_cast<SInt32>(mLabel.size()), text, teCenter);
}

void CTestBox::ClickSelf(const SMouseDownEvent& mouseDown) {
  Log().clicked.push_back(GetPaneID());
  mLastClickLocal = mouseDown.whereLocal;
}

Boolean CTestBox::MouseWheelMovedSelf(EventRef, EventMouseWheelAxis, SInt32) {
  Log().wheeled.push_back(GetPaneID());
  // The wheel is recorded but reported as not handled.
  return false;
}

Boolean CRecordingCommander::ObeyCommand(CommandT command, void*) {
  commands.push_back(command);
  return true;
}

void CRecordingCommander::FindCommandStatus(CommandT, Boolean& outEnabled, Boolean&, UInt16&, Str255) {
  outEnabled = true;
}

Boolean CRecordingCommander::HandleKeyPress(const EventRecord& keyEvent) {
  // The message also carries the key code, so the mask keeps just the character.
  keys.push_back(static_cast<UInt8>(keyEvent.message & charCodeMask));
  return true;
}

}  // namespace PPTest
