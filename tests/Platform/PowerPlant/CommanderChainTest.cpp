// The commander chain: the target and the commanders on duty, commands and command status travelling up
// the chain, keys, attachments taking commands over, and menu commands of synthetic numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PowerPlant/LAction.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LUndoer.h"

namespace {

// One list for all the commanders, so the order of duty changes can be checked across the chain.
// It outlives each test, which is why SetUp clears it.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// A commander that handles one command and one key and records its duty changes.
class CTestCommander : public LCommander {
 public:
  CTestCommander(std::string name, LCommander* super, CommandT command = cmd_Nothing, UInt8 key = 0)
      : LCommander(super), mName(std::move(name)), mCommand(command), mKey(key) {}
  ~CTestCommander() override = default;

  Boolean ObeyCommand(CommandT command, void* ioParam) override {
    // The inherited call is what passes a command further up the chain. The test for cmd_Nothing
    // keeps a commander made without a command of its own from answering to cmd_Nothing.
    if (command != mCommand || command == cmd_Nothing) return LCommander::ObeyCommand(command, ioParam);
    Events().push_back(mName + " obeys " + std::to_string(command));
    return true;
  }
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override {
    if (command != mCommand || command == cmd_Nothing) {
      LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
      return;
    }
    // The name is left as the caller passed it. The mark 18 is there for the test to recognise the
    // answer by.
    outEnabled = true;
    outUsesMark = true;
    outMark = 18;
  }
  Boolean HandleKeyPress(const EventRecord& keyEvent) override {
    // Only the character bits of the message are compared, as the same field also has room for the
    // key code. A commander made without a key holds 0 and would take a character of 0.
    if ((keyEvent.message & charCodeMask) == mKey) {
      Events().push_back(mName + " takes key");
      return true;
    }
    return LCommander::HandleKeyPress(keyEvent);
  }
  // Returning false makes SwitchTarget fail while this commander is the target.
  Boolean AllowDontBeTarget(LCommander*) override { return !mHoldsTarget; }

  bool mHoldsTarget = false;

 protected:
  // The four duty hooks only record their call, so the list shows the order in which SwitchTarget
  // runs them.
  void PutOnDuty(LCommander*) override { Events().push_back(mName + " on"); }
  void TakeOffDuty() override { Events().push_back(mName + " off"); }
  void BeTarget() override { Events().push_back(mName + " target"); }
  void DontBeTarget() override { Events().push_back(mName + " untarget"); }

 private:
  std::string mName;
  CommandT mCommand;
  UInt8 mKey;
};

// Fills in just what HandleKeyPress looks at. The character sits in the low byte of the message
// and the key code bits stay 0.
EventRecord KeyDown(UInt8 character) {
  EventRecord event;
  event.what = keyDown;
  event.message = character;
  return event;
}

// app - document - window - field, and a second window under the app.
class CommanderChainTest : public ::testing::Test {
 protected:
  // The commanders already exist here, since the member initializers run with the constructor. The
  // target is static and could still come from an earlier test.
  void SetUp() override {
    LCommander::ResetTarget();
    Events().clear();
  }
  void TearDown() override {
    // A commander deletes its subcommanders, so deleting the top takes the whole tree. Tests that
    // delete one earlier rely on it leaving its super's list, or it would be deleted twice.
    delete mApp;
    LCommander::ResetTarget();
  }
  // The declaration order matters: members are initialized from the top down, and each commander
  // needs its super to exist already.
  CTestCommander* mApp = new CTestCommander("app", nullptr, cmd_Quit, 'q');
  CTestCommander* mDoc = new CTestCommander("doc", mApp, cmd_Save, 's');
  CTestCommander* mWindow = new CTestCommander("window", mDoc, cmd_Close, 'w');
  CTestCommander* mField = new CTestCommander("field", mWindow, cmd_Copy, 'f');
  // Answers the same command as the window, so the name in the event tells which chain a cmd_Close
  // went up.
  CTestCommander* mOther = new CTestCommander("other", mApp, cmd_Close);
};

TEST_F(CommanderChainTest, SwitchingTheTargetPutsItsChainOnDutyFromTheTopDown) {
  EXPECT_TRUE(LCommander::SwitchTarget(mField));
  EXPECT_EQ(Events(), (std::vector<std::string>{"app on", "doc on", "window on", "field on", "field target"}));
  for (LCommander* c : std::vector<LCommander*>{mApp, mDoc, mWindow, mField}) EXPECT_TRUE(c->IsOnDuty());
  EXPECT_FALSE(mOther->IsOnDuty());
  // Cleared so that the next check sees the second switch alone.
  Events().clear();
  LCommander::SwitchTarget(mOther);
  // The old chain leaves from the bottom up, then the new one comes on from the top down. The app
  // belongs to both chains, so it gets neither an off nor an on.
  EXPECT_EQ(Events(), (std::vector<std::string>{"field untarget", "field off", "window off", "doc off", "other on",
                                                "other target"}));
  EXPECT_TRUE(mApp->IsOnDuty());
}

// Windows made outside any document belong to the top of the chain, found from the target, or from the
// default commander while nothing is the target.
TEST_F(CommanderChainTest, TheTopCommanderIsTheTopOfTheTargetsOrTheDefaultCommandersChain) {
  // The default commander is static too. It is put back at the end, or later tests would find a
  // value set here.
  LCommander* const formerDefault = LCommander::GetDefaultCommander();
  LCommander::SetDefaultCommander(nullptr);
  // SetUp left no target and the default is now null, so there is no chain to climb.
  EXPECT_EQ(LCommander::GetTopCommander(), nullptr);
  LCommander::SetDefaultCommander(mWindow);
  EXPECT_EQ(LCommander::GetTopCommander(), mApp);
  LCommander::SwitchTarget(mField);
  // With the default gone, the answer can only come from the target: field, window, doc, app.
  LCommander::SetDefaultCommander(nullptr);
  EXPECT_EQ(LCommander::GetTopCommander(), mApp);
  // A commander without a super is its own top.
  LCommander::SwitchTarget(mApp);
  EXPECT_EQ(LCommander::GetTopCommander(), mApp);
  LCommander::SetDefaultCommander(formerDefault);
}

TEST_F(CommanderChainTest, TheLatentChainBringsTheTargetBack) {
  LCommander::SwitchTarget(mField);
  // Moving up to the app takes the doc, window and field off duty, but each super remembers the
  // sub that was on duty below it. RestoreTarget follows these links from the doc to the window
  // and on to the field.
  LCommander::SwitchTarget(mApp);
  EXPECT_EQ(mDoc->GetLatentSub(), mWindow);
  mDoc->RestoreTarget();
  EXPECT_EQ(LCommander::GetTarget(), mField);
}

TEST_F(CommanderChainTest, ATargetMayRefuseToLeave) {
  LCommander::SwitchTarget(mField);
  mField->mHoldsTarget = true;
  // A refusal has to come before any duty changes: the target stays and the other window never
  // goes on duty.
  EXPECT_FALSE(LCommander::SwitchTarget(mOther));
  EXPECT_EQ(LCommander::GetTarget(), mField);
  EXPECT_FALSE(mOther->IsOnDuty());
}

TEST_F(CommanderChainTest, CommandsTravelUpToTheFirstThatObeys) {
  LCommander::SwitchTarget(mField);
  struct SCase {
    CommandT command;
    bool handled;
    const char* by;
  };
  // The digits in the events are the command values as to_string prints them. Nobody in the chain
  // handles cmd_Paste, so its null name skips the check of the events.
  for (const SCase& c : {SCase{cmd_Copy, true, "field obeys 13"}, SCase{cmd_Close, true, "window obeys 4"},
                         SCase{cmd_Save, true, "doc obeys 5"}, SCase{cmd_Quit, true, "app obeys 10"},
                         SCase{cmd_Paste, false, nullptr}}) {
    Events().clear();
    EXPECT_EQ(bool(LCommander::DoCommand(c.command)), c.handled) << c.command;
    if (c.by) {
      EXPECT_EQ(Events(), (std::vector<std::string>{c.by}));
    }
  }
  // From another target the chain is another one.
  LCommander::SwitchTarget(mOther);
  Events().clear();
  EXPECT_TRUE(LCommander::DoCommand(cmd_Close));
  EXPECT_EQ(Events(), (std::vector<std::string>{"other obeys 4"}));
  // The field that handles cmd_Copy is not above the new target, so the command runs off the top
  // unhandled.
  EXPECT_FALSE(LCommander::DoCommand(cmd_Copy));
}

TEST_F(CommanderChainTest, CommandStatusComesFromTheChainAndDisablesAtTheTop) {
  LCommander::SwitchTarget(mField);
  Boolean enabled = true;
  Boolean usesMark = false;
  UInt16 mark = 0;
  Str255 name = {};
  // The answer comes from the doc, two levels above the target.
  LCommander::GetCommandStatus(cmd_Save, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(usesMark);
  EXPECT_EQ(mark, 18);
  // The flag is still true from the call before, so false here shows that the top of the chain
  // cleared it.
  LCommander::GetCommandStatus(cmd_Paste, enabled, usesMark, mark, name);
  EXPECT_FALSE(enabled);
  LCommander::SwitchTarget(nullptr);
  LCommander::GetCommandStatus(cmd_Save, enabled, usesMark, mark, name);
  EXPECT_FALSE(enabled);  // no target: nothing is enabled
}

TEST_F(CommanderChainTest, KeysTravelUpTheChain) {
  LCommander::SwitchTarget(mField);
  // Each key enters at the field and climbs until a commander takes it: 'f' at once, 'w' one level
  // up, 'q' at the app. The 'x' falls off the top and leaves no event.
  for (UInt8 key : {UInt8('f'), UInt8('w'), UInt8('q')}) EXPECT_TRUE(mField->ProcessKeyPress(KeyDown(key)));
  EXPECT_FALSE(mField->ProcessKeyPress(KeyDown('x')));
  EXPECT_EQ(Events(), (std::vector<std::string>{"app on", "doc on", "window on", "field on", "field target",
                                                "field takes key", "window takes key", "app takes key"}));
}

TEST_F(CommanderChainTest, DeletingACommanderOnDutyMovesTheTargetUp) {
  LCommander::SwitchTarget(mField);
  // The target lies inside the subtree being deleted, so it has to move to the nearest commander
  // that survives, the doc. The doc must also drop its latent link, which would otherwise point at
  // the deleted window.
  delete mWindow;  // deletes the field with it
  EXPECT_EQ(LCommander::GetTarget(), mDoc);
  EXPECT_EQ(mDoc->GetSubCommanders().size(), 0u);
  EXPECT_EQ(mDoc->GetLatentSub(), nullptr);
  EXPECT_TRUE(LCommander::DoCommand(cmd_Save));
}

TEST_F(CommanderChainTest, QuittingAsksEveryCommanderAndStopsAtARefusal) {
  // Keeps the save option it was asked with, so the test can tell that the question arrived
  // unchanged.
  class CRefuser : public LCommander {
   public:
    using LCommander::LCommander;
    Boolean AttemptQuitSelf(SInt32 saveOption) override {
      asked = saveOption;
      return false;
    }
    SInt32 asked = 0;
  };
  // Sits two levels below the app, so the question has to travel down through a commander that
  // agrees.
  auto* refuser = new CRefuser(mOther);
  EXPECT_FALSE(mApp->AttemptQuit(kAEAsk));
  EXPECT_EQ(refuser->asked, kAEAsk);
  delete refuser;
  EXPECT_TRUE(mApp->AttemptQuit(kAENo));
}

// The command is -(menu * 65536 + item). Menu 134, item 3 gives -(8781824 + 3) = -8781827; negated
// again, the high half is the menu and the low half the item.
TEST(SyntheticCommandTest, MenuAndItemTravelInANegativeCommand) {
  struct SCase {
    ResIDT menu;
    SInt16 item;
    CommandT command;
  };
  // The Help menu's ID is -16490 (0xBF96): its commands are 1080688640 minus the item (Window menu items
  // and the Help item of the application rely on that number).
  for (const SCase& c :
       {SCase{134, 3, -(134 * 65536 + 3)}, SCase{129, 1, -(129 * 65536 + 1)}, SCase{-16490, 1, 1080688640 - 1}}) {
    EXPECT_EQ(LCommander::SyntheticCommandForMenuItem(c.menu, c.item), c.command);
    ResIDT menu = 0;
    SInt16 item = 0;
    const bool synthetic = LCommander::IsSyntheticCommand(c.command, menu, item);
    // A negative menu ID makes the command positive: -16490 * 65536 + 1 = -1080688639, negated
    // 1080688639. Taking the number apart again is therefore checked for positive IDs only.
    if (c.menu > 0) {
      ASSERT_TRUE(synthetic);
      EXPECT_EQ(menu, c.menu);
      EXPECT_EQ(item, c.item);
    }
  }
  ResIDT menu = 0;
  SInt16 item = 0;
  // -65535 is negative, but 65535 has a high half of 0 and so names no menu.
  for (CommandT command : {cmd_Copy, cmd_Nothing, cmd_UseMenuItem, CommandT(-65535)}) {
    EXPECT_FALSE(LCommander::IsSyntheticCommand(command, menu, item)) << command;
  }
}

// ---- Attachments and the undoer ---------------------------------------------------------------------------

class CCountAction : public LAction {
 public:
  // The counter belongs to the caller and is touched only by redo and undo: it stands at 1 while
  // the action is done and at 0 once it is undone.
  explicit CCountAction(int& value) : LAction(false), mValue(value) {}

 protected:
  void RedoSelf() override { ++mValue; }
  void UndoSelf() override { --mValue; }

 private:
  int& mValue;
};

TEST_F(CommanderChainTest, TheUndoerTakesUndoOverAndTogglesItsAction) {
  auto* undoer = new LUndoer;
  // The undoer sits on the app and the target is the field, so cmd_Undo and the posted actions
  // have to climb the whole chain to reach it.
  mApp->AddAttachment(undoer);
  LCommander::SwitchTarget(mField);
  Boolean enabled = true;
  Boolean usesMark = false;
  UInt16 mark = 0;
  Str255 name = {};
  LCommander::GetCommandStatus(cmd_Undo, enabled, usesMark, mark, name);
  EXPECT_FALSE(enabled);

  int value = 0;
  mField->PostAction(new CCountAction(value));
  EXPECT_EQ(value, 1);  // posting does the action
  LCommander::GetCommandStatus(cmd_Undo, enabled, usesMark, mark, name);
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(LCommander::DoCommand(cmd_Undo));
  EXPECT_EQ(value, 0);
  // The same command both times: the undoer turns it into a redo when its action is undone.
  EXPECT_TRUE(LCommander::DoCommand(cmd_Undo));  // redo
  EXPECT_EQ(value, 1);
  // A new action replaces it; the old one is not undone any more.
  int other = 0;
  mField->PostAction(new CCountAction(other));
  // Undoes the new action alone: other goes from 0 to 1 and back to 0, while value keeps its 1.
  LCommander::DoCommand(cmd_Undo);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(other, 0);
  // Null: nothing can be undone past this.
  mField->PostAction(nullptr);
  LCommander::GetCommandStatus(cmd_Undo, enabled, usesMark, mark, name);
  EXPECT_FALSE(enabled);
}

TEST_F(CommanderChainTest, AnActionNobodyKeepsIsDoneAndDeleted) {
  int value = 0;
  // No undoer is attached in this test, yet the action still has to be done once.
  mField->PostAction(new CCountAction(value));
  EXPECT_EQ(value, 1);
}

}  // namespace
