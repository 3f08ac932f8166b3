// An undoable change: done once, then undone and redone in turn.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

class LAction {
 public:
  LAction() = default;
  virtual ~LAction() = default;
  LAction(const LAction&) = delete;
  LAction& operator=(const LAction&) = delete;

  // Does the change the first time (the action is posted after it was done when IsDone()).
  virtual void Redo();
  virtual void Undo();
  virtual Boolean CanRedo() const { return !mIsDone; }
  virtual Boolean CanUndo() const { return mIsDone; }
  Boolean IsDone() const { return mIsDone; }
  // Whether it goes to the undoer at all (a change that cannot be undone is not).
  virtual Boolean IsPostable() const { return true; }
  // It will not be undone any more (another action replaces it).
  virtual void Finalize() {}

 protected:
  explicit LAction(Boolean alreadyDone) : mIsDone(alreadyDone) {}
  virtual void RedoSelf() {}
  virtual void UndoSelf() {}

  Boolean mIsDone = false;
};
