/*
 * Keeps one modal dialog in step with a running transfer. Start opens it for the outermost caller,
 * SetStep and SetText write into its panes, and End closes it once the depth is back at 0. No
 * event loop of its own runs in between: the dialog lives on the short runs of DoDialog that these
 * calls make, so a transfer has to keep calling. A cancel travels from the dialog's handler to
 * ListenToMessage, which only sets a flag that the transfer reads through IsCanceled.
 */
#include "Zub/Mac/MacProgressBar.h"

#include <algorithm>

#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "LibMac/Utility/AnimateCursor.h"
#include "Platform/PowerPlant/LControl.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/Toolbox/Clock.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// The first byte holds the length, so the characters start at text + 1; a null pointer gives an
// empty string.
std::string FromPascal(const unsigned char* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

void ToPascal(const std::string& text, Str255 outText) {
  // The length must fit in one byte, so a text of 300 characters is cut to its first 255.
  outText[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::copy_n(text.begin(), outText[0], outText + 1);
}

}  // namespace

// ---- The dialog's handler --------------------------------------------------------------------------------

class CMacProgressBar::CDialogHandler : public StCarbonDialogHandler {
 public:
  CDialogHandler(ResIDT ppobID, LCommander* superCommander, CMacProgressBar& progressBar)
      : StCarbonDialogHandler(ppobID, superCommander), mProgressBar(progressBar) {
    // Without a window there is no event target to install on, so the command handler stays out.
    if (mDialog != nullptr && mDialog->GetMacWindow() != nullptr) {
      mCommandHandler.Install(GetWindowEventTarget(mDialog->GetMacWindow()), kEventClassCommand, kEventCommandProcess,
                              this, &CDialogHandler::HandleCommand);
    }
  }
  // The installed handler holds a pointer to this object, so it has to go before the object does.
  ~CDialogHandler() override { mCommandHandler.Remove(); }

  CMacProgressBar& GetProgressBar() const { return mProgressBar; }

  void ListenToMessage(MessageT message, void* ioParam) override {
    mProgressBar.ListenToMessage(message, ioParam);
    StCarbonDialogHandler::ListenToMessage(message, ioParam);
  }

  // The wait cursor of a transfer keeps running over the dialog.
  void AdjustCursor(const EventRecord& macEvent) override {
    if (!UAnimateCursor::IsRunning()) {
      StCarbonDialogHandler::AdjustCursor(macEvent);
    }
  }

  // No command is carried out while the progress of a transfer is up.
  virtual OSStatus HandleCommand(EventHandlerCallRef /*callRef*/, EventRef /*event*/) { return noErr; }

 private:
  // The progress bar owns this handler through mDialog, so the reference stays valid for the
  // handler's whole life.
  CMacProgressBar& mProgressBar;
  TEventHandler<CDialogHandler> mCommandHandler;
};

// ---- The progress bar ------------------------------------------------------------------------------------

CMacProgressBar::CMacProgressBar() = default;

// Defined here, where CDialogHandler is complete, because the unique_ptr must be able to delete
// it.
CMacProgressBar::~CMacProgressBar() = default;

LWindow* CMacProgressBar::GetDialogWindow() const { return mDialog ? mDialog->GetDialog() : nullptr; }

void CMacProgressBar::Start(long count, const std::string& text, bool cancelable) {
  // The depth before the increment tells the outermost Start; a nested one leaves count, text and
  // Cancel button as they are.
  const SInt32 depthBefore = mDepth++;
  if (depthBefore != 0) {
    return;
  }
  Str255 pascalText;
  ToPascal(text, pascalText);
  OpenDialog(count, pascalText, cancelable);
  mStepCount = static_cast<SInt32>(count);
  // At least 1, because SetStep divides by it: with 100 visible steps, a count of 1000 gives 10,
  // 250 gives 2 and 40 gives 1.
  mDivider = count >= mMaxVisibleSteps ? static_cast<SInt32>(count / mMaxVisibleSteps) : 1;
}

void CMacProgressBar::End() {
  // An End without its Start must not leave the depth below 0: no later Start would open the dialog.
  mDepth = std::max<SInt32>(mDepth - 1, 0);
  if (mDepth == 0 && mDialog) {
    CloseDialog();
    mCanceled = false;
  }
  mDivider = 1;
  mLastVisiblePosition = 0;
}

void CMacProgressBar::CloseDialog() { mDialog.reset(); }

namespace {

// Throws instead of returning null, so callers can use the reference without a check.
LPane& PaneOf(LWindow* window, PaneIDT paneID) {
  if (window == nullptr) {
    throw err_NilPointer;
  }
  LPane* pane = window->FindPaneByID(paneID);
  if (pane == nullptr) {
    throw err_NilPointer;
  }
  return *pane;
}

// A pane that exists but is no control gives a different error from a missing one.
LControl& ControlOf(LWindow* window, PaneIDT paneID) {
  auto* control = dynamic_cast<LControl*>(&PaneOf(window, paneID));
  if (control == nullptr) {
    throw err_AssertFailed;
  }
  return *control;
}

}  // namespace

void CMacProgressBar::SetStep(long step) {
  if (mDialog) {
    const SInt32 position = static_cast<SInt32>(step / mDivider);
    // With 1000 steps and a divider of 10, steps 40 to 49 share position 4, so a run through them
    // draws once, at 40. Step 999 shares position 99 with 990 but is drawn all the same, so the
    // bar visibly reaches its end.
    if (step == mStepCount || step == mStepCount - 1 || position != mLastVisiblePosition) {
      // The control takes the raw step, not the position, because its maximum is the full count.
      ControlOf(GetDialogWindow(), kProgressPaneID).SetValue(static_cast<SInt32>(step));
      DoDialog(2);
    }
    mLastVisiblePosition = position;
  }
  mCurrentStep = static_cast<SInt32>(step);
}

void CMacProgressBar::SetText(const std::string& text) {
  if (mDialog) {
    Str255 descriptor;
    ToPascal(text, descriptor);
    PaneOf(GetDialogWindow(), kCaptionPaneID).SetDescriptor(descriptor);
    DoDialog(2);
  }
  mText = text;
}

void CMacProgressBar::SetText(const unsigned char* text) { SetText(FromPascal(text)); }

bool CMacProgressBar::IsCanceled() const {
  // The dialog runs before the flag is read, so a click still waiting in the event queue counts in
  // this answer.
  DoDialog(2);
  return mCanceled;
}

void CMacProgressBar::SetStepCount(long count) {
  if (mDialog) {
    LControl& control = ControlOf(GetDialogWindow(), kProgressPaneID);
    control.SetMinValue(0);
    control.SetMaxValue(static_cast<SInt32>(count));
  }
}

void CMacProgressBar::DoDialog(unsigned long ticks) const {
  if (!mDialog) {
    return;
  }
  const UInt32 start = TickCount();
  // The body runs at least once, even for 0 ticks. The unsigned difference stays right when the
  // tick counter wraps, and mDialog is tested again because handling an event may have closed the
  // dialog.
  do {
    // A scripted or keyed cancel ends the loop with the Cancel button's message without its broadcast.
    if (mDialog->DoDialog() == msg_Cancel) {
      mDialog->GetProgressBar().ListenToMessage(msg_Cancel, nullptr);
    }
  } while (mDialog && TickCount() - start < ticks);
  if (LWindow* window = GetDialogWindow()) {
    window->UpdatePort();
  }
}

void CMacProgressBar::ListenToMessage(long message, void* /*ioParam*/) {
  // Only the flag changes here; the dialog stays up until End.
  if (message == msg_Cancel) {
    mCanceled = true;
  }
}

void CMacProgressBar::OpenDialog(long count, const unsigned char* text, bool cancelable) {
  mCanceled = false;
  // A dialog that is already open is kept, so `cancelable` counts only when a new one is made.
  if (!mDialog) {
    mDialog = std::make_unique<CDialogHandler>(cancelable ? kCancelableDialogID : kDialogID,
                                               LCommander::GetTopCommander(), *this);
  }
  // Goes through the string overload, which fills the caption and also keeps the text in mText.
  SetText(text);
  LControl& progress = ControlOf(GetDialogWindow(), kProgressPaneID);
  progress.SetMinValue(0);
  progress.SetMaxValue(static_cast<SInt32>(count));
  progress.SetValue(0);
  mCurrentStep = 0;

  Str255 title;
  GetIndString(title, kTitleStringListID, 1);
  LWindow* window = GetDialogWindow();
  // Set before Show, so that the window never appears without its title.
  window->SetDescriptor(title);
  window->Show();
  DoDialog(2);
}
