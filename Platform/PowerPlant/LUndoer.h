// Keeps the last action posted to its host (msg_PostAction with an LAction*) and answers the Undo command
// (cmd_Undo): undoes it, or redoes it when it was undone. The menu item is enabled while there is something
// to undo or redo; its text stays the menu's own.
#pragma once

#include "Platform/PowerPlant/LAttachment.h"

class LAction;

class LUndoer : public LAttachment {
 public:
  static constexpr ClassIDT class_ID = FourCC("undo");

  LUndoer();
  explicit LUndoer(LStream* stream);
  ~LUndoer() override;

  LAction* GetAction() const { return mAction; }
  // Finalizes and deletes the action it holds (a change that cannot be undone past).
  void ForgetAction();

 protected:
  void ExecuteSelf(MessageT message, void* ioParam) override;
  void PostAction(LAction* action);
  void ToggleAction();
  void FindUndoStatus(struct SCommandStatus* status) const;

  LAction* mAction = nullptr;
};
