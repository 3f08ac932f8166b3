// The Window menu: installing it from menu 134 before menu 133, the separator and the window items as
// windows come and go, the command keys 1 to 9, titles (empty, renamed, with menu metacharacters), the check
// mark on the front window, and choosing an item through the event queue, also of a hidden window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LApplication.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/WindowLayer/Menus.h"
#include "librarian/app/WindowMenu.h"
#include "tests/librarian/app/DialogTestSupport.h"

namespace {

using namespace DialogTest;

constexpr ResIDT kWindowMenuID = 134;
constexpr ResIDT kSettingsMenuID = 133;

// Asks the Window menu first, as the application does, and keeps the commands that went past it.
class CMenuApp : public LApplication {
 public:
  using LApplication::InstallHandlers;
  using LApplication::RemoveHandlers;
  // Returns true for refused commands as well, so they end here and do not reach LApplication. The
  // tests tell the two cases apart by passedOn, which holds only what the Window menu refused.
  Boolean ObeyCommand(CommandT command, void* param) override {
    if (CWindowMenu::ObeyCommand(command, param)) return true;
    passedOn.push_back(command);
    return true;
  }
  // The Window menu answers for its own commands; whatever it does not know is simply enabled.
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override {
    if (!CWindowMenu::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName)) {
      outEnabled = true;
    }
  }
  std::vector<CommandT> passedOn;
};

// A window that enters the Window menu when made and leaves it when deleted, as the patch-list windows do.
class CListedWindow : public LWindow {
 public:
  // The window enters the menu before it is shown and selected, so its item is there by the time
  // it comes to the front. The title is already set by the base class, which the item's text
  // needs.
  CListedWindow(const std::string& title, LCommander* super, SInt16 offset)
      : LWindow(kind_Document,
                Rect{SInt16(80 + offset), SInt16(80 + offset), SInt16(280 + offset), SInt16(380 + offset)},
                windAttr_CloseBox | windAttr_Targetable, P(title), super) {
    if (CWindowMenu::sWindowMenu != nullptr) CWindowMenu::sWindowMenu->InsertWindow(this);
    FinishCreate();
    Show();
    Select();
  }
  ~CListedWindow() override {
    // The menu can go before the window does, as in the last test, which removes it with a window
    // still open. The pointer is then null and there is nothing to leave.
    if (CWindowMenu::sWindowMenu != nullptr) CWindowMenu::sWindowMenu->RemoveWindow(this);
  }
  void Rename(const std::string& title) {
    SetDescriptor(P(title));
    // Inserting a window that is already listed keeps its item and its place and renews the text.
    // Unlike the constructor, this needs the menu to exist.
    CWindowMenu::sWindowMenu->InsertWindow(this);
  }
};

// One menu item as the tests compare it: text, command key (0 for none) and whether it is a
// separator. The defaulted comparison lets whole menus be checked with one EXPECT_EQ.
struct SItem {
  std::string text;
  CharParameter key = 0;
  bool separator = false;
  bool operator==(const SItem&) const = default;
};

// Lets gtest print the items when a comparison fails. It has to be in the namespace of SItem to be
// found.
std::ostream& operator<<(std::ostream& out, const SItem& item) {
  return out << "{\"" << item.text << "\" key " << item.key << (item.separator ? " separator" : "") << "}";
}

class WindowMenu : public CDialogFixture {
 protected:
  void SetUp() override {
    CDialogFixture::SetUp();
    // A skip in the base class only returns from the base SetUp, so this one has to stop by
    // itself. The members then stay null, which is why TearDown checks mMenuApp.
    if (IsSkipped()) return;
    mMenuApp = std::make_unique<CMenuApp>();
    mMenuApp->InstallHandlers();
    mBar = std::make_unique<LMenuBar>();
    // The Settings menu goes in first because the Window menu is placed in relation to it.
    mBar->InstallMenu(new LMenu(kSettingsMenuID), 0);
    CWindowMenu::InstallWindowMenu(kWindowMenuID, kSettingsMenuID);
    // Commands start at the target, so with no window open they reach this application; an open
    // window passes what it does not handle up to it, its super commander.
    LCommander::SwitchTarget(mMenuApp.get());
  }
  void TearDown() override {
    // The windows go first, as their destructors take their items out of a menu that the bar
    // deletes next. The application goes after both, because the windows have it as their super
    // commander.
    mWindows.clear();
    mBar.reset();  // deletes its menus, the Window menu among them
    if (mMenuApp) mMenuApp->RemoveHandlers();
    mMenuApp.reset();
    CDialogFixture::TearDown();
  }

  // Each window is shifted by 20 for every one already open, so the third is 40 further down and
  // to the right. The reference stays good as more are opened, since the vector holds pointers and
  // the windows themselves do not move.
  CListedWindow& Open(const std::string& title) {
    mWindows.push_back(std::make_unique<CListedWindow>(title, mMenuApp.get(), SInt16(mWindows.size() * 20)));
    return *mWindows.back();
  }
  // Closing deletes the window, so the caller's reference must not be used afterwards. The windows
  // behind it in the vector move up, just as their menu items do.
  void Close(const CListedWindow& window) {
    std::erase_if(mWindows, [&](const std::unique_ptr<CListedWindow>& w) { return w.get() == &window; });
  }
  static MenuRef Menu() { return CWindowMenu::sWindowMenu->GetMacMenuH(); }
  static std::vector<SItem> Items() {
    std::vector<SItem> items;
    // Menu items count from 1, while the vector returned counts from 0: menu item 5 is Items()[4].
    for (MenuItemIndex item = 1; item <= CountMenuItems(Menu()); ++item) {
      SItem entry;
      entry.text = GetMenuItemTextUTF8(Menu(), item);
      GetItemCmd(Menu(), item, &entry.key);
      entry.separator = IsMenuItemSeparator(Menu(), item);
      items.push_back(entry);
    }
    return items;
  }
  static CharParameter Mark(SInt16 item) {
    CharParameter mark = 0;
    GetItemMark(Menu(), MenuItemIndex(item), &mark);
    return mark;
  }
  static CommandT CommandOf(SInt16 item) { return CWindowMenu::sWindowMenu->CommandFromIndex(item); }

  std::unique_ptr<CMenuApp> mMenuApp;
  std::unique_ptr<LMenuBar> mBar;
  std::vector<std::unique_ptr<CListedWindow>> mWindows;
};

const SItem kCascade{"Cascade"};
const SItem kTileH{"Tile Horizontally"};
const SItem kTileV{"Tile Vertically"};
const SItem kSeparator{"-", 0, true};

TEST_F(WindowMenu, IsInstalledOnceFromItsResourceBeforeTheSettingsMenu) {
  CWindowMenu* menu = CWindowMenu::sWindowMenu;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuID(), kWindowMenuID);
  EXPECT_EQ(mBar->FetchMenu(kWindowMenuID), menu);
  EXPECT_TRUE(menu->IsInstalled());
  EXPECT_EQ(Items(), (std::vector<SItem>{kCascade, kTileH, kTileV}));
  EXPECT_EQ(CommandOf(1), FourCC("Cscd"));
  // The base count is 0 until a first window is listed. It is then 4, the three own items and the
  // separator, and 3 after the last window has left.
  EXPECT_EQ(menu->GetBaseItemCount(), 0);
  CWindowMenu::InstallWindowMenu(kWindowMenuID, kSettingsMenuID);
  EXPECT_EQ(CWindowMenu::sWindowMenu, menu) << "a second install does nothing";
  // The two menus are 133 and 134; a second install must not add a third.
  EXPECT_EQ(mBar->GetMenus().size(), 2u);
}

TEST_F(WindowMenu, WithoutAMenuBarInstallingFails) {
  // Deleting the bar deletes the Window menu with it, which has to clear the static pointer, or
  // the install below would take the menu for present and do nothing.
  mBar.reset();
  ASSERT_EQ(CWindowMenu::sWindowMenu, nullptr) << "the bar deleted its menu";
  // Caught by hand because the error is a plain code whose value is checked, not only its type.
  try {
    CWindowMenu::InstallWindowMenu(kWindowMenuID, kSettingsMenuID);
    FAIL() << "installed without a menu bar";
  } catch (ExceptionCode code) {
    EXPECT_EQ(code, err_NilPointer);
  }
  EXPECT_EQ(CWindowMenu::sWindowMenu, nullptr);
}

TEST_F(WindowMenu, ASeparatorAndOneItemPerWindowWithKeysInOrder) {
  CListedWindow& a = Open("Main");
  CListedWindow& b = Open("Library 1");
  EXPECT_EQ(Items(), (std::vector<SItem>{kCascade, kTileH, kTileV, kSeparator, {"Main", '1'}, {"Library 1", '2'}}));
  EXPECT_EQ(CWindowMenu::sWindowMenu->GetBaseItemCount(), 4);
  // Items 1 to 3 are the menu's own and 4 is the separator, so the n-th window is item 4 + n: Main
  // is 5 and Library 1 is 6.
  EXPECT_EQ(CWindowMenu::sWindowMenu->WindowToMenuItem(&a), 5);
  EXPECT_EQ(CWindowMenu::sWindowMenu->MenuItemToWindow(6), &b);
  // Below the first item, an own item, the separator, and one past the last window.
  for (const SInt16 item : {0, 3, 4, 7}) {
    EXPECT_EQ(CWindowMenu::sWindowMenu->MenuItemToWindow(item), nullptr) << item;
  }
  // A window's item has no command in the resource, so its command is made from the menu ID and
  // the item number. It belongs to the position and not to the window: after Main is closed, the
  // same command stands for Library 1.
  EXPECT_EQ(CommandOf(5), LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 5));
  EXPECT_EQ(CommandOf(4), cmd_Nothing) << "the separator has no command";
  EXPECT_EQ(CommandOf(3), FourCC("Tilv")) << "the own items keep theirs";

  Close(a);
  EXPECT_EQ(Items(), (std::vector<SItem>{kCascade, kTileH, kTileV, kSeparator, {"Library 1", '1'}}));
  EXPECT_EQ(CommandOf(5), LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 5));
  Close(b);
  EXPECT_EQ(Items(), (std::vector<SItem>{kCascade, kTileH, kTileV}));
  // The separator goes with the last window, which leaves the three own items.
  EXPECT_EQ(CWindowMenu::sWindowMenu->GetBaseItemCount(), 3);
  // The next window brings the separator back.
  Open("Library 2");
  EXPECT_EQ(Items(), (std::vector<SItem>{kCascade, kTileH, kTileV, kSeparator, {"Library 2", '1'}}));
  // Removing a window that is not listed changes nothing.
  LWindow stranger(LWindow::kind_Document, Rect{10, 10, 50, 50}, 0, P("Stranger"), mMenuApp.get());
  CWindowMenu::sWindowMenu->RemoveWindow(&stranger);
  CWindowMenu::sWindowMenu->RemoveWindow(nullptr);
  // Three own items, the separator and Library 2; neither the unlisted window nor the null pointer
  // may take one away.
  EXPECT_EQ(Items().size(), 5u);
}

TEST_F(WindowMenu, TheFirstNineWindowsHaveKeysAndClosingMovesThemUp) {
  for (int i = 1; i <= 10; ++i) Open("Window " + std::to_string(i));
  std::vector<SItem> items = Items();
  ASSERT_EQ(items.size(), 14u);
  // The window numbered i is at index 3 + i, so Window 1 is items[4] with key '1' and Window 9 is
  // items[12] with key '9'.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(items[std::size_t(3 + i)].key, '0' + i) << i;
  EXPECT_EQ(items[13], (SItem{"Window 10", 0})) << "the tenth has no key";

  Close(*mWindows.front());
  items = Items();
  // With nine windows left, the former tenth is now ninth and gets the key that was missing.
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(items[4], (SItem{"Window 2", '1'}));
  EXPECT_EQ(items[12], (SItem{"Window 10", '9'}));

  // Ctrl+3 through the event queue brings the third window listed to the front.
  DialogTest::PressKey('3', kVK_ANSI_3, cmdKey);
  // Window 1 is gone, so index 2 is Window 4, which now has key 3. Window 10 was opened last and
  // was in front until the key was pressed.
  EXPECT_TRUE(UDesktop::WindowIsSelected(mWindows[2].get()));
  EXPECT_TRUE(mMenuApp->passedOn.empty());
}

TEST_F(WindowMenu, TheItemShowsExactlyTheTitle) {
  CListedWindow& untitled = Open("");
  // In item strings of the Menu Manager these characters are instructions: a slash sets the
  // command key and a semicolon starts another item. The unchanged text and the key '2' show that
  // the title was taken literally.
  CListedWindow& metachars = Open("Patches;(A/B<I^1!x");
  EXPECT_EQ(Items()[4], (SItem{" ", '1'})) << "an empty title keeps the blank";
  EXPECT_EQ(Items()[5], (SItem{"Patches;(A/B<I^1!x", '2'})) << "no metacharacter is read";
  EXPECT_TRUE(IsMenuItemEnabled(Menu(), 5));
  // Renaming (Save As) changes the text only.
  untitled.Rename("Rock.mql");
  metachars.Rename("Blues.mql");
  EXPECT_EQ(Items(), (std::vector<SItem>{kCascade, kTileH, kTileV, kSeparator, {"Rock.mql", '1'}, {"Blues.mql", '2'}}));
  // Both windows were inserted a second time by Rename, yet each still has a single item in its
  // old place.
  EXPECT_EQ(CWindowMenu::sWindowMenu->WindowToMenuItem(&untitled), 5);
}

TEST_F(WindowMenu, TheFrontWindowCarriesTheCheckMark) {
  CListedWindow& a = Open("A");
  CListedWindow& b = Open("B");
  // The marks are brought up to date by this call, not by the change of window, so it comes before
  // each look at them.
  mBar->UpdateMenus();
  EXPECT_EQ(Mark(5), noMark);
  EXPECT_EQ(Mark(6), checkMark);
  EXPECT_TRUE(IsMenuItemEnabled(Menu(), 5));

  // Choosing A's item through the event queue brings it to the front; the mark follows.
  ASSERT_EQ(PostMenuItemCommand(Menu(), 5), noErr);
  DispatchPendingEvents();
  EXPECT_TRUE(UDesktop::WindowIsSelected(&a));
  mBar->UpdateMenus();
  EXPECT_EQ(Mark(5), checkMark);
  EXPECT_EQ(Mark(6), noMark);
  EXPECT_TRUE(IsMenuItemEnabled(Menu(), 5)) << "disabled and enabled again";

  // Selected directly this time, without the menu: the mark follows the front window and not the
  // last item chosen.
  b.Select();
  mBar->UpdateMenus();
  EXPECT_EQ(Mark(5), noMark);
  EXPECT_EQ(Mark(6), checkMark);
  // Choosing A's item was handled by the Window menu, so no command reached the list.
  EXPECT_TRUE(mMenuApp->passedOn.empty());
}

TEST_F(WindowMenu, AHiddenWindowsItemDoesNothingAndGoesOn) {
  CListedWindow& hidden = Open("Hidden");
  CListedWindow& shown = Open("Shown");
  // Hiding does not take a window out of the menu, so its item 5 can still be chosen. That is the
  // case this test is about.
  hidden.Hide();
  ASSERT_TRUE(UDesktop::WindowIsSelected(&shown));
  ASSERT_EQ(PostMenuItemCommand(Menu(), 5), noErr);
  DispatchPendingEvents();
  EXPECT_TRUE(UDesktop::WindowIsSelected(&shown));
  EXPECT_FALSE(hidden.IsVisible());
  // The Window menu refused the command, so the application saw it as one that went past. The
  // direct call below shows the same refusal without the queue.
  EXPECT_EQ(mMenuApp->passedOn, (std::vector<CommandT>{LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 5)}));
  EXPECT_FALSE(CWindowMenu::ObeyCommand(CommandOf(5), nullptr));
}

TEST_F(WindowMenu, CommandsOfOtherItemsAndMenusAreNotItsOwn) {
  Open("A");
  struct SCase {
    const char* what;
    CommandT command;
    // What FindCommandStatus should return: true for a synthetic command of the Window menu, even
    // for the separator or a number past the end, and false for the rest. The menu's own items
    // count as unknown, since they have commands of their own.
    Boolean known;
  };
  // With one window open the menu has five items, so 9 is past the end and 5 is the window.
  const SCase cases[] = {
      {"its own item's command", FourCC("Cscd"), false},
      {"another menu's item", LCommander::SyntheticCommandForMenuItem(kSettingsMenuID, 1), false},
      {"its separator", LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 4), true},
      {"past its last item", LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 9), true},
      {"a window's item", LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 5), true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Boolean enabled = false;
    Boolean usesMark = false;
    // A starting value different from the check mark, so that an output left alone can be told
    // from one that was written.
    UInt16 mark = 77;
    Str255 name = {};
    EXPECT_EQ(CWindowMenu::FindCommandStatus(c.command, enabled, usesMark, mark, name), c.known);
    // A is the only window and in front, so its item is both enabled and marked.
    const bool window = c.command == LCommander::SyntheticCommandForMenuItem(kWindowMenuID, 5);
    EXPECT_EQ(enabled, window);
    EXPECT_EQ(usesMark, window);
    EXPECT_EQ(mark, window ? UInt16(checkMark) : UInt16(77)) << "outputs left alone unless a window is shown";
    if (!window) {
      // Knowing a command is not the same as carrying it out: the separator and the number past
      // the end are known above but refused here.
      EXPECT_FALSE(CWindowMenu::ObeyCommand(c.command, nullptr));
    }
  }
  // Removed while A is still open, so its destructor later runs without a menu.
  CWindowMenu::RemoveWindowMenu();
  EXPECT_EQ(CWindowMenu::sWindowMenu, nullptr);
  EXPECT_EQ(mBar->FetchMenu(kWindowMenuID), nullptr) << "the bar forgot it";
  Boolean enabled = false;
  Boolean usesMark = false;
  UInt16 mark = 0;
  // The window's command, known a moment ago, is unknown once the menu is gone, and the static
  // functions must cope with the null pointer.
  EXPECT_FALSE(CWindowMenu::FindCommandStatus(cases[4].command, enabled, usesMark, mark, nullptr));
  EXPECT_FALSE(CWindowMenu::ObeyCommand(cases[4].command, nullptr));
}

}  // namespace
