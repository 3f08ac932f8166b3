// Removing the items of a command from an installed menu of the class library's menu bar, and finding a free
// menu ID.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LibMac/Utility/MenuUtils.h"
#include "Platform/PowerPlant/LMenuBar.h"

namespace {

// Runs UMenuUtils against menus made in code, a File menu from the resources and the Toolbox's own
// menu list. DeleteMenuItem finds its menu by ID through the current LMenuBar, so the fixture
// makes a bar for each test, and the tests without the fixture rely on none being left.
// FindSafeMenuID needs no bar object: it looks for an ID from 1 to 255 that has no installed menu.
constexpr ResIDT kTestMenuID = 300;

std::vector<std::string> Texts(const LMenu& menu) {
  std::vector<std::string> texts;
  // Menu items count from 1, so the last one is GetItemCount() itself.
  for (SInt16 item = 1; item <= menu.GetItemCount(); ++item) {
    texts.push_back(GetMenuItemTextUTF8(menu.GetMacMenuH(), static_cast<MenuItemIndex>(item)));
  }
  return texts;
}

// A menu made in code with one item per (text, command).
LMenu* MakeMenu(ResIDT id, const std::vector<std::pair<std::string, CommandT>>& items) {
  auto* menu = new LMenu(id, "Test"_pstr);
  SInt16 after = 0;
  for (const auto& [text, command] : items) {
    Str255 title = {};
    title[0] = static_cast<unsigned char>(text.size());
    std::memcpy(title + 1, text.data(), text.size());
    // Each item goes behind the one before it, starting at 0, so the menu keeps the order of the
    // list.
    menu->InsertCommand(title, command, after++);
  }
  return menu;
}

class MenuUtils : public ::testing::Test {
 protected:
  void SetUp() override { mBar = std::make_unique<LMenuBar>(); }
  void TearDown() override { mBar.reset(); }
  std::unique_ptr<LMenuBar> mBar;
};

TEST_F(MenuUtils, RemovesEveryItemOfTheCommandAndKeepsTheOthersInOrder) {
  struct SCase {
    const char* name;
    std::vector<CommandT> commands;  // item i + 1 has commands[i]
    std::vector<std::string> left;
  };
  const SCase cases[] = {
      {"items 2 and 5", {1, 10, 3, 4, 10, 6}, {"1", "3", "4", "6"}},
      {"neighbours", {1, 10, 10, 4}, {"1", "4"}},
      {"first and last", {10, 2, 10}, {"2"}},
      {"every item", {10, 10}, {}},
      {"none", {1, 2}, {"1", "2"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, CommandT>> items;
    for (std::size_t i = 0; i < c.commands.size(); ++i) {
      // Items to be removed read "quit", the others their original position, so the texts left
      // show which items went: {1, 10, 10, 4} leaves "1" and "4".
      items.emplace_back(c.commands[i] == 10 ? "quit" : std::to_string(i + 1), c.commands[i]);
    }
    LMenu* menu = MakeMenu(kTestMenuID, items);
    mBar->InstallMenu(menu, 0);
    UMenuUtils::DeleteMenuItem(kTestMenuID, 10);
    EXPECT_EQ(Texts(*menu), c.left);
    // 0 means no item has the command; the command numbers must move along with the items.
    EXPECT_EQ(menu->IndexFromCommand(10), 0);
    // Taken out of the bar before it is deleted, which also frees the ID for the next case.
    mBar->RemoveMenu(menu);
    delete menu;
  }
}

TEST_F(MenuUtils, TheQuitItemOfTheFileMenuGoes) {
  auto* file = new LMenu(129);
  mBar->InstallMenu(file, 0);
  const SInt16 before = file->GetItemCount();
  ASSERT_NE(file->IndexFromCommand(cmd_Quit), 0) << "the File menu of the resources has a Quit item";
  UMenuUtils::DeleteMenuItem(129, cmd_Quit);
  EXPECT_EQ(file->GetItemCount(), before - 1);
  EXPECT_EQ(file->IndexFromCommand(cmd_Quit), 0);
  EXPECT_NE(file->IndexFromCommand(cmd_New), 0);
}

TEST_F(MenuUtils, AMenuThatIsNotInstalledIsLeftAlone) {
  // Never installed, so the test owns the menu and frees it itself.
  std::unique_ptr<LMenu> loose(MakeMenu(kTestMenuID, {{"quit", 10}}));
  EXPECT_NO_THROW(UMenuUtils::DeleteMenuItem(kTestMenuID, 10));
  EXPECT_EQ(loose->GetItemCount(), 1);
}

TEST(MenuUtilsWithoutBar, FailsWithoutAMenuBarObject) {
  ASSERT_EQ(LMenuBar::GetCurrentMenuBar(), nullptr);
  try {
    UMenuUtils::DeleteMenuItem(129, cmd_Quit);
    ADD_FAILURE() << "no exception";
  } catch (ExceptionCode code) {
    EXPECT_EQ(code, err_NilPointer);
  }
}

TEST(MenuUtilsSafeID, FindsTheFirstIDWithoutAnInstalledMenu) {
  const short free = UMenuUtils::FindSafeMenuID();
  ASSERT_GE(free, 1);
  ASSERT_LE(free, 255);
  EXPECT_EQ(GetMenuHandle(free), nullptr);

  // Every ID taken: none is safe.
  std::vector<MenuRef> taken;
  for (short id = 1; id <= 255; ++id) {
    if (GetMenuHandle(id) == nullptr) {
      MenuRef menu = NewMenu(id, "x"_pstr);
      // hierMenu puts the menu into the menu list without a title in the bar, which is enough for
      // GetMenuHandle to find it.
      InsertMenu(menu, hierMenu);
      taken.push_back(menu);
    }
  }
  EXPECT_EQ(UMenuUtils::FindSafeMenuID(), -1);
  // IDs were filled in rising order, so the front menu has the lowest one, the value first
  // returned as free.
  DisposeMenu(taken.front());
  taken.erase(taken.begin());
  EXPECT_EQ(UMenuUtils::FindSafeMenuID(), free);
  for (MenuRef menu : taken) {
    DisposeMenu(menu);
  }
}

}  // namespace
