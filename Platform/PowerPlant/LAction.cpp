/*
 * Changes mIsDone only after RedoSelf or UndoSelf returns, so an exception leaves it unchanged.
 */
#include "Platform/PowerPlant/LAction.h"

void LAction::Redo() {
  if (!CanRedo()) return;
  RedoSelf();
  mIsDone = true;
}

void LAction::Undo() {
  if (!CanUndo()) return;
  UndoSelf();
  mIsDone = false;
}
