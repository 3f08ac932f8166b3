// Menus with command numbers from their resources, the menu bar turning choices and key equivalents into
// commands, and the items following the commands' status in the target's chain.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Platform/PowerPlant/LApplication.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/Resources.h"
#include "tests/Platform/PowerPlant/ViewTestSupport.h"

namespace {

// Enables Undo and Copy, marks Copy, disables the rest, and records what it obeys.
class CEditCommander : public LCommander {
 public:
  std::vector<CommandT> obeyed;
  Boolean ObeyCommand(CommandT command, void*) override {
    obeyed.push_back(command);
    return true;
  }
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override {
    outEnabled = command == cmd_Undo || command == cmd_Copy;
    if (command == cmd_Copy) {
      outUsesMark = true;
      outMark = checkMark;
    }
    if (command == cmd_Undo) {
      outName[0] = 8;
      std::memcpy(outName + 1, "Undo Cut", 8);
    }
  }
};

class MenuCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LCommander::ResetTarget();
    LCommander::SwitchTarget(&mCommander);
    mBar = std::make_unique<LMenuBar>(128);
  }
  void TearDown() override {
    mBar.reset();
    LCommander::ResetTarget();
  }
  PPTest::StTestBundle mBundle;
  CEditCommander mCommander;
  std::unique_ptr<LMenuBar> mBar;
};

TEST_F(MenuCommandTest, ReadsTheCommandsOfEachItem) {
  ASSERT_EQ(LMenuBar::GetCurrentMenuBar(), mBar.get());
  LMenu* menu = mBar->FetchMenu(300);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsInstalled());
  const CommandT expected[] = {cmd_Undo, cmd_Nothing, cmd_Copy, -(300 * 65536 + 4), cmd_Nothing};
  for (SInt16 item = 1; item <= 5; ++item) EXPECT_EQ(menu->CommandFromIndex(item), expected[item - 1]) << item;
  EXPECT_EQ(menu->IndexFromCommand(cmd_Copy), 3);
  EXPECT_EQ(menu->IndexFromCommand(-(300 * 65536 + 4)), 4);
  EXPECT_EQ(menu->IndexFromCommand(cmd_Paste), 0);
  EXPECT_EQ(mBar->FindCommand(300, 3), cmd_Copy);
  ResIDT menuID = 0;
  MenuRef macMenu = nullptr;
  SInt16 item = 0;
  ASSERT_TRUE(mBar->FindMenuItem(cmd_Copy, menuID, macMenu, item));
  EXPECT_EQ(menuID, 300);
  EXPECT_EQ(item, 3);
}

TEST_F(MenuCommandTest, InsertingAndRemovingItemsKeepsTheCommandsWithTheirItems) {
  LMenu* menu = mBar->FetchMenu(300);
  menu->InsertCommand("Paste"_pstr, cmd_Paste, 3);
  menu->InsertCommand(" "_pstr, cmd_UseMenuItem, 16000);  // at the end
  EXPECT_EQ(menu->GetItemCount(), 7);
  EXPECT_EQ(menu->CommandFromIndex(4), cmd_Paste);
  EXPECT_EQ(menu->CommandFromIndex(7), -(300 * 65536 + 7));
  menu->RemoveCommand(cmd_Copy);
  EXPECT_EQ(menu->GetItemCount(), 6);
  EXPECT_EQ(menu->IndexFromCommand(cmd_Paste), 3);
  Str255 text;
  GetMenuItemText(menu->GetMacMenuH(), 3, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Paste");
}

TEST_F(MenuCommandTest, UpdatingTheMenusAsksTheTargetsChain) {
  mBar->UpdateMenus();
  MenuRef macMenu = mBar->FetchMenu(300)->GetMacMenuH();
  EXPECT_TRUE(IsMenuItemEnabled(macMenu, 1));
  EXPECT_TRUE(IsMenuItemEnabled(macMenu, 3));
  EXPECT_FALSE(IsMenuItemEnabled(macMenu, 4));  // its synthetic command: not enabled by anyone
  EXPECT_TRUE(IsMenuItemEnabled(macMenu, 5));   // no command: left alone
  CharParameter mark = 0;
  GetItemMark(macMenu, 3, &mark);
  EXPECT_EQ(mark, checkMark);
  Str255 text;
  GetMenuItemText(macMenu, 1, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Undo Cut");
}

TEST_F(MenuCommandTest, KeyEquivalentsOfEnabledItemsBecomeCommands) {
  struct SCase {
    UInt8 key;
    UInt32 modifiers;
    CommandT command;
  };
  for (const SCase& c : {SCase{'c', cmdKey, cmd_Copy}, SCase{'z', cmdKey, cmd_Undo}, SCase{'c', 0, cmd_Nothing},
                         SCase{'x', cmdKey, cmd_Nothing}}) {
    EventRecord event;
    event.what = keyDown;
    event.message = c.key;
    event.modifiers = static_cast<UInt16>(c.modifiers);
    EXPECT_EQ(mBar->FindKeyCommand(event), c.command) << c.key;
  }
  // Dispatched as a key press, a menu key becomes its command for the target; another key goes to it as a key.
  EventRecord copy;
  copy.what = keyDown;
  copy.message = 'c';
  copy.modifiers = cmdKey;
  EXPECT_TRUE(LApplication::DispatchKeyPress(copy));
  EXPECT_EQ(mCommander.obeyed, (std::vector<CommandT>{cmd_Copy}));
}

TEST_F(MenuCommandTest, DeletingAMenuTakesItOutOfTheBar) {
  LMenu* menu = mBar->FetchMenu(300);
  MenuRef macMenu = menu->GetMacMenuH();
  EXPECT_EQ(GetMenuHandle(300), macMenu);
  delete menu;
  EXPECT_EQ(mBar->FetchMenu(300), nullptr);
  EXPECT_EQ(GetMenuHandle(300), nullptr);
  // A menu of its own, installed in front of nothing: at the end.
  auto* own = new LMenu(301, "Own"_pstr);
  mBar->InstallMenu(own, 0);
  EXPECT_EQ(mBar->FetchMenu(301), own);
  LMenu* walk = nullptr;
  ASSERT_TRUE(mBar->FindNextMenu(walk));
  EXPECT_EQ(walk, own);
  EXPECT_FALSE(mBar->FindNextMenu(walk));
}

}  // namespace
