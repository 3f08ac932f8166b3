/*
 * Gathers the messages of the broadcasters among the window's panes and lets keys act as clicks on
 * a default and a cancel button. FinishCreateSelf makes the box a listener of those panes and
 * marks the default button. What arrives in ListenToMessage goes on to the box's own listeners.
 * HandleKeyPress finds a button by its ID and simulates a click, whose message then takes the same
 * path as one from the mouse.
 */
#include "Platform/PowerPlant/LDialogBox.h"

#include "Platform/PowerPlant/LControl.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/PowerPlant/LStream.h"
#include "Platform/WindowLayer/Controls.h"

namespace {

void CollectBroadcasters(const LView& view, std::vector<LBroadcaster*>& broadcasters) {
  const TArray<LPane*>& subPanes = view.GetSubPanes();
  for (ArrayIndexT index = 1; index <= subPanes.GetCount(); ++index) {
    LPane* pane = subPanes[index];
    // The two tests are independent because a pane can be both: it is listed as a broadcaster and
    // its sub-panes are searched as well.
    if (auto* control = dynamic_cast<LBroadcaster*>(pane)) {
      broadcasters.push_back(control);
    }
    if (auto* subView = dynamic_cast<LView*>(pane)) {
      CollectBroadcasters(*subView, broadcasters);
    }
  }
}

// A push button takes a key only while the user could click it.
bool Press(LPane* pane) {
  auto* control = dynamic_cast<LControl*>(pane);
  if (control == nullptr || !control->IsVisible() || !control->IsEnabled()) {
    return false;
  }
  control->SimulateHotSpotClick(kControlButtonPart);
  return true;
}

}  // namespace

LDialogBox::LDialogBox() = default;

LDialogBox::LDialogBox(EKind kind, const Rect& globalContent, UInt32 attributes, ConstStringPtr title,
                       LCommander* superCommander)
    : LWindow(kind, globalContent, attributes, title, superCommander) {}

LDialogBox::LDialogBox(LStream* stream) : LWindow(stream) { *stream >> mDefaultButtonID >> mCancelButtonID; }

LDialogBox::~LDialogBox() = default;

void LDialogBox::FinishCreateSelf() {
  LWindow::FinishCreateSelf();
  ListenToControls();
  SetDefaultButton(mDefaultButtonID);
}

void LDialogBox::ListenToControls() {
  std::vector<LBroadcaster*> broadcasters;
  CollectBroadcasters(*this, broadcasters);
  for (LBroadcaster* broadcaster : broadcasters) {
    broadcaster->AddListener(this);
  }
}

void LDialogBox::SetDefaultButton(PaneIDT buttonID) {
  // FinishCreateSelf passes the ID that is already stored: an equal ID skips the clearing here but
  // still marks the button below.
  if (mDefaultButtonID != buttonID && mDefaultButtonID != 0) {
    if (auto* former = dynamic_cast<LPushButton*>(FindPaneByID(mDefaultButtonID))) {
      former->SetDefaultButton(false);
    }
  }
  mDefaultButtonID = buttonID;
  if (buttonID != 0) {
    if (auto* button = dynamic_cast<LPushButton*>(FindPaneByID(buttonID))) {
      button->SetDefaultButton(true);
    }
  }
}

void LDialogBox::SetCancelButton(PaneIDT buttonID) { mCancelButtonID = buttonID; }

void LDialogBox::ListenToMessage(MessageT message, void* ioParam) {
  // A radio button's click is news for its group only; its value message follows.
  if (message != msg_BroadcasterDied && message != msg_ControlClicked) {
    BroadcastMessage(message, ioParam);
  }
}

Boolean LDialogBox::HandleKeyPress(const EventRecord& keyEvent) {
  const auto character = UInt8(keyEvent.message & charCodeMask);
  const bool command = (keyEvent.modifiers & cmdKey) != 0;
  // When Press refuses because the pane is missing, hidden or disabled, the key is not swallowed
  // but goes on to the window's handling. Return or Enter with the Command key held does not press
  // the default button.
  if (!command && (character == kReturnCharCode || character == kEnterCharCode) && mDefaultButtonID != 0 &&
      Press(FindPaneByID(mDefaultButtonID))) {
    return true;
  }
  if (((!command && character == kEscapeCharCode) || (command && character == '.')) && mCancelButtonID != 0 &&
      Press(FindPaneByID(mCancelButtonID))) {
    return true;
  }
  return LWindow::HandleKeyPress(keyEvent);
}
