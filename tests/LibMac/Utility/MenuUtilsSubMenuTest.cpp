// Turning a menu item into a sub-menu of commands, and routing the sub-menu's choices to a commander.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LibMac/Utility/CustomSubMenuUtil.h"
#include "LibMac/Utility/MenuUtils.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LMenuBar.h"

namespace {

// Builds a menu bar with one File menu in code, lets UCustomSubMenuUtil hang a sub-menu under the
// item of kRecent, and inspects the result through the Toolbox menu calls. Two recorders stand on
// the command path: a choice goes to the current target, after which the owner given to Initialize
// becomes the target. The owner also answers which items are enabled. Whether custom sub-menus are
// in use is static state, so one failed Initialize also affects instances set up before it.
constexpr ResIDT kMenuID = 310;
constexpr CommandT kRecent = FourCC("Rcnt");
constexpr CommandT kOpenA = 5001;
constexpr CommandT kOpenB = 5002;

using SItem = UCustomSubMenuUtil::tagSSubMenuItemDes;

// Byte 0 takes the length and the characters follow without a terminator; the text must fit
// item.text, as nothing is cut here.
SItem Item(CommandT command, const std::string& text) {
  SItem item;
  item.command = command;
  item.text[0] = static_cast<unsigned char>(text.size());
  std::memcpy(item.text + 1, text.data(), text.size());
  return item;
}

// Keeps the commands it is asked to obey; enables only kOpenA.
class CRecorder : public LCommander {
 public:
  Boolean ObeyCommand(CommandT command, void*) override {
    mObeyed.push_back(command);
    return true;
  }
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean&, UInt16&, Str255) override {
    // kOpenB stays disabled, so the tests see both answers from one commander.
    outEnabled = command == kOpenA;
  }
  std::vector<CommandT> mObeyed;
};

class SubMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    mBar = std::make_unique<LMenuBar>();
    mMenu = new LMenu(kMenuID, "File"_pstr);
    // The last argument is the item to insert behind, 0 meaning in front: Open becomes item 1,
    // Open Recent 2 and Close 3, the numbers the tests use.
    mMenu->InsertCommand("Open"_pstr, cmd_Open, 0);
    mMenu->InsertCommand("Open Recent"_pstr, kRecent, 1);
    mMenu->InsertCommand("Close"_pstr, cmd_Close, 2);
    mBar->InstallMenu(mMenu, 0);
    // Initialize gets a pointer without a count; the entry with command 0 and no text ends the
    // list, so three descriptions make two items.
    mItems = {Item(kOpenA, "A;(B"), Item(kOpenB, "Second"), Item(0, "")};
  }
  void TearDown() override {
    // The static target may still point to mSink or mOwner, which die with the fixture.
    LCommander::ResetTarget();
    mBar.reset();
  }

  MenuRef Macmenu() const { return mMenu->GetMacMenuH(); }

  std::unique_ptr<LMenuBar> mBar;
  LMenu* mMenu = nullptr;
  std::vector<SItem> mItems;
  CRecorder mSink;
  CRecorder mOwner;
};

TEST_F(SubMenu, TheItemOfTheCommandLeadsToASubMenuOfTheDescriptions) {
  // Asked before Initialize, because the new sub-menu takes this ID.
  const short expectedID = UMenuUtils::FindSafeMenuID();
  UCustomSubMenuUtil util;
  util.Initialize(mItems.data(), kMenuID, kRecent, &mOwner);
  ASSERT_TRUE(UCustomSubMenuUtil::IsInUse());

  EXPECT_EQ(mMenu->IndexFromCommand(kRecent), 2) << "the item keeps its place";
  EXPECT_EQ(GetMenuItemTextUTF8(Macmenu(), 2), "Open Recent");
  MenuID hier = 0;
  ASSERT_EQ(GetMenuItemHierarchicalID(Macmenu(), 2, &hier), noErr);
  EXPECT_EQ(hier, expectedID);
  MenuRef sub = util.GetSubMenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(GetMenuHandle(hier), sub);
  ASSERT_EQ(CountMenuItems(sub), 2);
  // AppendMenu would read ";" as an item separator and "(" as a mark that disables the item.
  EXPECT_EQ(GetMenuItemTextUTF8(sub, 1), "A;(B") << "texts are placed literally";
  EXPECT_TRUE(IsMenuItemEnabled(sub, 1));
  EXPECT_EQ(util.GetItems()[1].itemIndex, 2);
  EXPECT_EQ(mMenu->GetItemCount(), 3);

  // A second instance finds it in place and installs nothing more.
  UCustomSubMenuUtil again;
  // Another installation would take expectedID + 1, and the search below would then give
  // expectedID + 2.
  again.Initialize(mItems.data(), kMenuID, kRecent, nullptr);
  EXPECT_TRUE(again.IsExistSubMenu());
  EXPECT_EQ(again.GetSubMenu(), sub);
  EXPECT_EQ(UMenuUtils::FindSafeMenuID(), expectedID + 1);
}

TEST_F(SubMenu, ChoicesInTheSubMenuReachTheTargetAndHandItToTheOwner) {
  UCustomSubMenuUtil util;
  util.Initialize(mItems.data(), kMenuID, kRecent, &mOwner);
  ASSERT_TRUE(LCommander::SwitchTarget(&mSink));

  EXPECT_TRUE(UCustomSubMenuUtil::DispatchMenuChoice(util.GetSubMenu(), 2));
  EXPECT_EQ(mSink.mObeyed, std::vector<CommandT>{kOpenB});
  EXPECT_EQ(LCommander::GetTarget(), &mOwner);

  ASSERT_TRUE(LCommander::SwitchTarget(&mSink));
  // The result only tells whether the choice came from the custom sub-menu: cmd_Close still
  // reaches mSink, which stays the target.
  EXPECT_FALSE(UCustomSubMenuUtil::DispatchMenuChoice(Macmenu(), 3)) << "an item of the menu itself";
  EXPECT_EQ(mSink.mObeyed, (std::vector<CommandT>{kOpenB, cmd_Close}));
  EXPECT_EQ(LCommander::GetTarget(), &mSink);
}

TEST_F(SubMenu, TheOwnerDecidesWhichItemsAreEnabled) {
  UCustomSubMenuUtil util;
  util.Initialize(mItems.data(), kMenuID, kRecent, &mOwner);
  // No target is set here, so the states come from mOwner: kOpenA on, kOpenB off.
  util.UpdateMenus();
  EXPECT_TRUE(IsMenuItemEnabled(util.GetSubMenu(), 1));
  EXPECT_FALSE(IsMenuItemEnabled(util.GetSubMenu(), 2));
  util.FindCommandStatus(kOpenB, true);
  EXPECT_TRUE(IsMenuItemEnabled(util.GetSubMenu(), 2));

  UCustomSubMenuUtil lonely;
  lonely.Initialize(mItems.data(), kMenuID + 1, kRecent, nullptr);  // no such menu
  EXPECT_FALSE(UCustomSubMenuUtil::IsInUse()) << "a failed installation switches custom sub-menus off";
  util.FindCommandStatus(kOpenB, false);
  EXPECT_TRUE(IsMenuItemEnabled(util.GetSubMenu(), 2)) << "nothing changes while custom sub-menus are off";
}

TEST(SubMenuWithoutBar, AFailureSwitchesCustomSubMenusOff) {
  std::vector<SItem> items = {Item(kOpenA, "A"), Item(0, "")};
  UCustomSubMenuUtil util;
  EXPECT_NO_THROW(util.Initialize(items.data(), kMenuID, kRecent, nullptr));
  EXPECT_FALSE(UCustomSubMenuUtil::IsInUse());
  EXPECT_EQ(util.GetSubMenu(), nullptr);
}

}  // namespace
