// The commander chain: every commander has a super-commander (the application at the top) and
// sub-commanders. One commander is the target: keys and commands go to it first and travel up the chain
// until one handles them. The commanders on the way from the target to the top are on duty; each one
// remembers its latent sub-commander, the one on the way down, so that the target comes back when a window
// is activated again.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LAttachable.h"
#include "Platform/PowerPlant/PPTypes.h"

class LAction;

// What the command-status attachments receive.
struct SCommandStatus {
  CommandT command = cmd_Nothing;
  Boolean* enabled = nullptr;
  Boolean* usesMark = nullptr;
  UInt16* mark = nullptr;
  StringPtr name = nullptr;
};

class LCommander : public virtual LAttachable {
 public:
  LCommander();
  // A sub-commander of `super` (may be null: a commander of its own chain).
  explicit LCommander(LCommander* superCommander);
  // Deletes the sub-commanders, leaves the super-commander; when it was on duty, the target moves to the
  // super-commander.
  ~LCommander() override;

  LCommander* GetSuperCommander() const { return mSuperCommander; }
  virtual void SetSuperCommander(LCommander* superCommander);
  const std::vector<LCommander*>& GetSubCommanders() const { return mSubCommanders; }
  LCommander* GetLatentSub() const { return mLatentSub; }
  void SetLatentSub(LCommander* sub);

  // ---- Target ----

  static LCommander* GetTarget() { return sTarget; }
  // Makes newTarget the target: the commanders that leave duty are asked first (AllowDontBeTarget) and
  // the change does not happen when one refuses. Result: whether newTarget is the target now.
  static Boolean SwitchTarget(LCommander* newTarget);
  Boolean IsTarget() const { return sTarget == this; }
  Boolean IsOnDuty() const { return mOnDuty == triState_On; }
  // The end of the latent sub-commander chain down from here becomes the target (a window coming to the
  // front gives its commanders the target back).
  virtual void RestoreTarget();
  // Whether this commander may become the target (default true) / the target may leave it for newTarget
  // (default true; an edit field that holds bad text may refuse).
  virtual Boolean AllowBeTarget(LCommander* newTarget);
  virtual Boolean AllowDontBeTarget(LCommander* newTarget);

  // ---- Commands ----

  // Handles the command and returns true, or returns false to let it travel up (the default lets the
  // super-commander obey it).
  virtual Boolean ObeyCommand(CommandT command, void* ioParam);
  // Tells whether a command is enabled and how its menu item shows; the default asks the super-commander,
  // and at the top of the chain disables it.
  virtual void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                 Str255 outName);
  // Executes the command-status attachments and then FindCommandStatus.
  virtual void ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                    Str255 outName);
  // Executes the attachments and then ObeyCommand; true when handled.
  virtual Boolean ProcessCommand(CommandT command, void* ioParam = nullptr);
  // The target's chain obeys the command (from the target up); true when one handled it.
  static Boolean DoCommand(CommandT command, void* ioParam = nullptr);
  // The status of a command as the target's chain sees it.
  static void GetCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                               Str255 outName);

  // ---- Quitting and closing ----

  // Asks every sub-commander (deepest first), then this one, whether the program may quit; false as soon as
  // one refuses (a document whose user cancelled its save prompt). saveOption: kAEAsk, kAEYes or kAENo.
  virtual Boolean AttemptQuit(SInt32 saveOption);
  virtual Boolean AttemptQuitSelf(SInt32 saveOption);
  // A sub-commander (a window) wants to go away; false when this commander takes care of it itself (a
  // document closes, and deletes its window).
  virtual Boolean AllowSubRemoval(LCommander* sub);

  // Hands an undoable action up the chain (msg_PostAction) to the undoer that keeps it; when none does, it
  // is done (if it was not yet) and deleted. Null: the last change cannot be undone.
  virtual void PostAction(LAction* action);

  // ---- Keys ----

  // Handles a key-down record; the default passes it up the chain.
  virtual Boolean HandleKeyPress(const EventRecord& keyEvent);
  // Executes the key attachments and then HandleKeyPress.
  virtual Boolean ProcessKeyPress(const EventRecord& keyEvent);

  // ---- Menu command numbers ----

  // A command for a menu item that has no command number: -(menu ID × 65536 + item), in 32 bits.
  static CommandT SyntheticCommandForMenuItem(ResIDT menuID, SInt16 menuItem);
  // True for such a command of a menu with a positive ID, with its menu and item.
  static Boolean IsSyntheticCommand(CommandT command, ResIDT& outMenuID, SInt16& outMenuItem);

  // Set when commands may have changed their status, so that the menus are updated at the next pass.
  static void SetUpdateCommandStatus(Boolean update) { sUpdateCommandStatus = update; }
  static Boolean GetUpdateCommandStatus() { return sUpdateCommandStatus; }

  // Puts the target's chain off duty and sets no target (tests and shutdown).
  static void ResetTarget();

  // The super-commander of commanders made from a view resource: their stream constructors join it.
  static LCommander* GetDefaultCommander();
  // The commander at the top of the chain above the target (the default commander without a target): the
  // application, which owns the windows made outside any document.
  static LCommander* GetTopCommander();
  static void SetDefaultCommander(LCommander* commander);

 protected:
  // Hooks (default: nothing): this commander comes on duty (it is on the way from the new target to the top)
  // or goes off duty; it becomes the target or stops being the target.
  virtual void PutOnDuty(LCommander* newTarget);
  virtual void TakeOffDuty();
  virtual void BeTarget();
  virtual void DontBeTarget();

  // The current target. Its chain is on duty.
  static LCommander* sTarget;
  static Boolean sUpdateCommandStatus;

 private:
  void AddSubCommander(LCommander* sub);
  void RemoveSubCommander(LCommander* sub);

  LCommander* mSuperCommander = nullptr;
  std::vector<LCommander*> mSubCommanders;
  LCommander* mLatentSub = nullptr;
  ETriState mOnDuty = triState_Off;
};
