/*
 * Arranges commanders in a tree and sends commands and status queries to the target, the one
 * commander in sTarget, from where they climb through the super-commanders; key presses climb the
 * same way. At each level attachments run first and may stop the climb. SwitchTarget moves the
 * target and sets mOnDuty along the chain from the top down to it, while mLatentSub records the
 * way back down for RestoreTarget. Quitting asks the sub-commanders before the commander itself. A
 * commander deletes its sub-commanders when it is destroyed.
 */
#include "Platform/PowerPlant/LCommander.h"

#include <algorithm>

#include "Platform/PowerPlant/LAction.h"

LCommander* LCommander::sTarget = nullptr;
Boolean LCommander::sUpdateCommandStatus = false;

namespace {

LCommander*& DefaultCommander() {
  static LCommander* commander = nullptr;
  return commander;
}

bool IsInChainOf(const LCommander* commander, const LCommander* bottom) {
  for (const LCommander* c = bottom; c; c = c->GetSuperCommander()) {
    if (c == commander) return true;
  }
  return false;
}

}  // namespace

LCommander::LCommander() = default;

LCommander::LCommander(LCommander* superCommander) { SetSuperCommander(superCommander); }

LCommander::~LCommander() {
  if (DefaultCommander() == this) DefaultCommander() = nullptr;
  // The target leaves this chain for the super-commander without asking: the commanders go away.
  if (IsInChainOf(this, sTarget)) {
    LCommander* const newTarget = mSuperCommander;
    // Clears the flags from the target up to this one without calling TakeOffDuty; the commanders
    // above keep theirs, and the super-commander, or null, becomes the target.
    for (LCommander* c = sTarget; c && c != this; c = c->mSuperCommander) c->mOnDuty = triState_Off;
    mOnDuty = triState_Off;
    sTarget = newTarget;
  }
  while (!mSubCommanders.empty()) delete mSubCommanders.back();
  // Each sub-commander deleted above reaches this line in its own destructor and leaves
  // mSubCommanders, which is what lets that loop end.
  SetSuperCommander(nullptr);
}

void LCommander::SetSuperCommander(LCommander* superCommander) {
  if (superCommander == mSuperCommander) return;
  if (mSuperCommander) mSuperCommander->RemoveSubCommander(this);
  mSuperCommander = superCommander;
  if (mSuperCommander) mSuperCommander->AddSubCommander(this);
}

void LCommander::AddSubCommander(LCommander* sub) { mSubCommanders.push_back(sub); }

void LCommander::RemoveSubCommander(LCommander* sub) {
  std::erase(mSubCommanders, sub);
  // RestoreTarget follows mLatentSub, so it must not keep pointing at a commander that has left.
  if (mLatentSub == sub) mLatentSub = nullptr;
}

void LCommander::SetLatentSub(LCommander* sub) {
  if (!sub || sub->mSuperCommander == this) mLatentSub = sub;
}

// ---- Target ------------------------------------------------------------------------------------------------

Boolean LCommander::SwitchTarget(LCommander* newTarget) {
  if (newTarget == sTarget) return true;
  // Both sides are asked before anything changes, so a refusal leaves target and duty as they
  // were. A null newTarget means no target and is not asked.
  if (sTarget && !sTarget->AllowDontBeTarget(newTarget)) return false;
  if (newTarget && !newTarget->AllowBeTarget(newTarget)) return false;

  LCommander* const oldTarget = sTarget;
  if (oldTarget) oldTarget->DontBeTarget();
  // Off duty from the old target up to the first commander that the new chain shares.
  for (LCommander* c = oldTarget; c && !IsInChainOf(c, newTarget); c = c->mSuperCommander) {
    // Going from A to B under one window takes A off duty and leaves the window alone, since B's
    // chain has it too.
    c->mOnDuty = triState_Off;
    c->TakeOffDuty();
  }
  // On duty from the top down; each super-commander remembers the way down.
  std::vector<LCommander*> chain;
  for (LCommander* c = newTarget; c; c = c->mSuperCommander) chain.push_back(c);
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    LCommander* const commander = *c;
    if (commander != newTarget) {
      const auto below = c + 1;
      // In reverse order c + 1 is the next commander down; it exists because newTarget, the
      // chain's first entry, is excluded.
      commander->mLatentSub = *below;
    }
    if (commander->mOnDuty != triState_On) {
      commander->mOnDuty = triState_On;
      commander->PutOnDuty(newTarget);
    }
  }
  // Set before BeTarget, so that the new target finds itself in sTarget when it is told.
  sTarget = newTarget;
  if (newTarget) newTarget->BeTarget();
  SetUpdateCommandStatus(true);
  return true;
}

void LCommander::RestoreTarget() {
  LCommander* bottom = this;
  while (bottom->mLatentSub) bottom = bottom->mLatentSub;
  // With no latent sub-commander this one becomes the target itself; a refusal is not reported.
  SwitchTarget(bottom);
}

Boolean LCommander::AllowBeTarget(LCommander*) { return true; }
Boolean LCommander::AllowDontBeTarget(LCommander*) { return true; }
void LCommander::PutOnDuty(LCommander*) {}
void LCommander::TakeOffDuty() {}
void LCommander::BeTarget() {}
void LCommander::DontBeTarget() {}

void LCommander::ResetTarget() {
  for (LCommander* c = sTarget; c; c = c->mSuperCommander) c->mOnDuty = triState_Off;
  sTarget = nullptr;
}

LCommander* LCommander::GetDefaultCommander() { return DefaultCommander(); }

LCommander* LCommander::GetTopCommander() {
  LCommander* commander = sTarget != nullptr ? sTarget : GetDefaultCommander();
  while (commander != nullptr && commander->GetSuperCommander() != nullptr) commander = commander->GetSuperCommander();
  return commander;
}
void LCommander::SetDefaultCommander(LCommander* commander) { DefaultCommander() = commander; }

// ---- Commands ----------------------------------------------------------------------------------------------

Boolean LCommander::ObeyCommand(CommandT command, void* ioParam) {
  // Goes through the super-commander's ProcessCommand, not its ObeyCommand, so that its
  // attachments run too; false from the top means nobody handled the command.
  return mSuperCommander ? mSuperCommander->ProcessCommand(command, ioParam) : false;
}

void LCommander::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName) {
  if (mSuperCommander) {
    mSuperCommander->ProcessCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  } else {
    outEnabled = false;
  }
}

void LCommander::ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName) {
  // The pointers lead to the caller's variables, so an attachment can fill in the answer itself
  // and return false to end the search.
  SCommandStatus status{command, &outEnabled, &outUsesMark, &outMark, outName};
  if (ExecuteAttachments(msg_CommandStatus, &status)) {
    FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}

Boolean LCommander::ProcessCommand(CommandT command, void* ioParam) {
  // Attachments see the command number as their message; one that takes the command over handles it.
  if (!ExecuteAttachments(command, ioParam)) return true;
  return ObeyCommand(command, ioParam);
}

Boolean LCommander::DoCommand(CommandT command, void* ioParam) {
  return sTarget ? sTarget->ProcessCommand(command, ioParam) : false;
}

void LCommander::GetCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                  Str255 outName) {
  // Set first because with no target nothing else writes them; a zero length byte makes an empty
  // name.
  outEnabled = false;
  outUsesMark = false;
  outMark = 0;
  outName[0] = 0;
  if (sTarget) sTarget->ProcessCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

// ---- Quitting and closing ---------------------------------------------------------------------------------

Boolean LCommander::AttemptQuit(SInt32 saveOption) {
  // A copy: sub-commanders that agree may delete themselves.
  const std::vector<LCommander*> subs = mSubCommanders;
  for (LCommander* sub : subs) {
    // Checked by address before use, because an earlier sub-commander's quitting may have deleted
    // this one. The first refusal ends the attempt.
    if (std::find(mSubCommanders.begin(), mSubCommanders.end(), sub) == mSubCommanders.end()) continue;
    if (!sub->AttemptQuit(saveOption)) return false;
  }
  return AttemptQuitSelf(saveOption);
}

Boolean LCommander::AttemptQuitSelf(SInt32) { return true; }

Boolean LCommander::AllowSubRemoval(LCommander*) { return true; }

void LCommander::PostAction(LAction* action) {
  // True means that a commander or attachment took the action over, so it is not touched again
  // here. Otherwise it is done, finalized and deleted on the spot.
  if (ProcessCommand(msg_PostAction, action) || !action) return;
  if (!action->IsDone()) action->Redo();
  action->Finalize();
  delete action;
}

// ---- Keys --------------------------------------------------------------------------------------------------

Boolean LCommander::HandleKeyPress(const EventRecord& keyEvent) {
  return mSuperCommander ? mSuperCommander->ProcessKeyPress(keyEvent) : false;
}

Boolean LCommander::ProcessKeyPress(const EventRecord& keyEvent) {
  EventRecord event = keyEvent;
  if (!ExecuteAttachments(msg_KeyPress, &event)) return true;
  return HandleKeyPress(keyEvent);
}

// ---- Menu command numbers ----------------------------------------------------------------------------------

CommandT LCommander::SyntheticCommandForMenuItem(ResIDT menuID, SInt16 menuItem) {
  // -(menu ID * 65536 + item) in 32 bits: the Help menu's negative ID gives a positive number.
  const SInt64 value = -(SInt64(menuID) * 65536 + menuItem);
  // Menu 128, item 3: 128 * 65536 + 3 = 8388611, so the command is -8388611.
  return static_cast<CommandT>(static_cast<UInt32>(value));
}

Boolean LCommander::IsSyntheticCommand(CommandT command, ResIDT& outMenuID, SInt16& outMenuItem) {
  if (command >= 0) return false;
  // Widened before negation, because the lowest 32-bit value has no positive counterpart. For
  // -8388611, 8388611 >> 16 gives menu 128 and the low 16 bits give item 3.
  const UInt32 value = static_cast<UInt32>(-static_cast<SInt64>(command));
  const auto menuID = static_cast<ResIDT>(value >> 16);
  // Commands from -1 to -65535 end here, with the outputs untouched.
  if (menuID == 0) return false;
  outMenuID = menuID;
  outMenuItem = static_cast<SInt16>(value & 0xFFFF);
  return true;
}
