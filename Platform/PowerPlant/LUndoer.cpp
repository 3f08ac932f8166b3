/*
 * Holds at most one action and lets its state decide whether cmd_Undo undoes or redoes it.
 * Messages come in through ExecuteSelf, which clears mExecuteHost for those it handles. Posting
 * another action finalizes and deletes the one before, and an action not yet done is carried out
 * through Redo.
 */
#include "Platform/PowerPlant/LUndoer.h"

#include "Platform/PowerPlant/LAction.h"
#include "Platform/PowerPlant/LCommander.h"

LUndoer::LUndoer() : LAttachment(msg_AnyMessage, true) {}

LUndoer::LUndoer(LStream* stream) : LAttachment(stream) { mMessage = msg_AnyMessage; }

LUndoer::~LUndoer() { ForgetAction(); }

void LUndoer::ForgetAction() {
  if (!mAction) return;
  LAction* action = mAction;
  // Cleared first, so that a call back into this object from Finalize finds no action to end
  // twice.
  mAction = nullptr;
  action->Finalize();
  delete action;
}

void LUndoer::ExecuteSelf(MessageT message, void* ioParam) {
  mExecuteHost = true;
  if (message == msg_PostAction) {
    PostAction(static_cast<LAction*>(ioParam));
    mExecuteHost = false;
  } else if (message == cmd_Undo) {
    ToggleAction();
    mExecuteHost = false;
  } else if (message == msg_CommandStatus) {
    auto* status = static_cast<SCommandStatus*>(ioParam);
    if (status && status->command == cmd_Undo) {
      FindUndoStatus(status);
      mExecuteHost = false;
    }
  }
}

void LUndoer::PostAction(LAction* action) {
  // Null: the change cannot be undone, so neither can the one before it.
  if (!action || !action->IsPostable()) {
    ForgetAction();
    delete action;
    return;
  }
  // Posting the held action again changes nothing; ForgetAction would delete it.
  if (action == mAction) return;
  ForgetAction();
  mAction = action;
  if (!mAction->IsDone()) mAction->Redo();
  LCommander::SetUpdateCommandStatus(true);
}

void LUndoer::ToggleAction() {
  if (!mAction) return;
  if (mAction->CanUndo()) {
    mAction->Undo();
  } else if (mAction->CanRedo()) {
    mAction->Redo();
  }
  LCommander::SetUpdateCommandStatus(true);
}

void LUndoer::FindUndoStatus(SCommandStatus* status) const {
  *status->enabled = mAction && (mAction->CanUndo() || mAction->CanRedo());
}
