/*
 * Exercises the menu calls at two levels: the items and key equivalents of single menus, and the
 * Qt menu bars that document windows show for the installed ones. Menus are built from literals or
 * resources, installed with InsertMenu and looked up by ID or command. DrawMenuBar or a pass of
 * the event loop carries changes to the QMenuBar, and triggering a QAction puts a command event in
 * the queue, where NextCommand picks it up. The installed menus are shared state, so the fixture
 * clears the bar before it disposes of a test's menus.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/HelpMenu.h"
#include "Platform/WindowLayer/Menus.h"
#include "tests/Platform/Qt/QtTestSupport.h"

namespace {

using QtTest::StWindow;

// Puts the length in front of the characters, so "File" becomes 4, 'F', 'i', 'l', 'e'. The length
// has one byte, which limits the text to 255 bytes. Callers pass data() of the temporary straight
// into a call, where it lives until the end of that statement; the pointer must not be stored.
std::vector<unsigned char> Pascal(const std::string& text) {
  std::vector<unsigned char> bytes(text.size() + 1);
  bytes[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

std::string ItemText(MenuRef menu, MenuItemIndex item) {
  Str255 text = {};
  GetMenuItemText(menu, item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::vector<std::string> ItemTexts(MenuRef menu) {
  std::vector<std::string> texts;
  // Items count from 1, so the last index equals the count and an empty menu gives an empty list.
  for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i) {
    texts.push_back(ItemText(menu, i));
  }
  return texts;
}

// Builds a menu without installing it; the caller owns the result and normally hands it to Keep.
// An item is appended first and given its command second, because its index is only known as the
// new count.
MenuRef MakeMenu(MenuID id, const std::string& title, const std::vector<std::pair<std::string, MenuCommand>>& items) {
  MenuRef menu = NewMenu(id, Pascal(title).data());
  for (const auto& [text, command] : items) {
    AppendMenuItemText(menu, Pascal(text).data());
    SetMenuItemCommandID(menu, CountMenuItems(menu), command);
  }
  return menu;
}

// Removes every item of a command from an installed menu, from the last item to the first so that the
// removals do not shift the items still to be looked at (what start-up does to the quit items of menu 129).
void DeleteItemsOfCommand(MenuID menuID, MenuCommand command) {
  MenuRef menu = GetMenuHandle(menuID);
  for (MenuItemIndex item = CountMenuItems(menu); item >= 1; --item) {
    // Set back to 0 for each item, so that a failed read cannot leave the previous item's command
    // here and delete the wrong item.
    MenuCommand found = 0;
    GetMenuItemCommandID(menu, item, &found);
    if (found == command) {
      DeleteMenuItem(menu, item);
    }
  }
}

// Menus of one test, taken out of the bar and disposed of afterwards.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { QtTest::ResetLayer(); }
  // The bar is emptied and redrawn before the menus are disposed of, so the windows no longer show
  // a menu that is about to go.
  void TearDown() override {
    ClearMenuBar();
    DrawMenuBar();  // without menus of the program, the windows carry no bar
    for (MenuRef menu : mMenus) {
      DisposeMenu(menu);
    }
    QtTest::ResetLayer();
  }
  // Notes the menu for disposal in TearDown and returns it, so that a creating call can be wrapped
  // in place. A test that disposes of such a menu itself must also take it out of mMenus.
  MenuRef Keep(MenuRef menu) {
    mMenus.push_back(menu);
    return menu;
  }

  std::vector<MenuRef> mMenus;
};

// Takes the next command event out of the queue without waiting, so the choice that posts it must
// already have been made. The event is pulled from the queue and therefore has to be released
// here.
HICommand NextCommand() {
  HICommand command;
  const EventTypeSpec type{kEventClassCommand, kEventCommandProcess};
  EventRef event = nullptr;
  EXPECT_EQ(ReceiveNextEvent(1, &type, kEventDurationNoWait, true, &event), noErr);
  if (event != nullptr) {
    EXPECT_EQ(
        GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command),
        noErr);
    ReleaseEvent(event);
  }
  return command;
}

QStringList Titles(const QMenuBar& bar) {
  QStringList titles;
  for (const QAction* action : bar.actions()) {
    titles << action->text();
  }
  return titles;
}

}  // namespace

TEST_F(MenuTest, DeletingEveryItemOfACommandKeepsTheOthersInOrder) {
  struct Case {
    std::vector<MenuCommand> commands;  // of items 1, 2, ...
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {{1, 10, 3, 4, 10, 6}, {"1", "3", "4", "6"}},  // at items 2 and 5
      {{10, 10, 10}, {}},
      {{1, 2, 10}, {"1", "2"}},
      {{1, 2, 3}, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, MenuCommand>> items;
    for (std::size_t i = 0; i < c.commands.size(); ++i) {
      // Items of command 10 are all named "10" and the others after their position, so {1, 10, 3,
      // 4, 10, 6} must leave "1", "3", "4", "6". A deletion that hit a shifted neighbour would
      // show in the names.
      items.emplace_back(std::to_string(c.commands[i] == 10 ? 10 : i + 1), c.commands[i]);
    }
    MenuRef menu = Keep(MakeMenu(129, "File", items));
    InsertMenu(menu, 0);
    DeleteItemsOfCommand(129, 10);
    EXPECT_EQ(ItemTexts(menu), c.left);
    // The next case installs another menu with the same ID, and the lookup by ID has to find that
    // one.
    DeleteMenu(129);
  }
  // A menu that is not installed is not found, and nothing is removed.
  MenuRef loose = Keep(MakeMenu(129, "File", {{"Quit", 10}}));
  EXPECT_EQ(GetMenuHandle(129), nullptr);
  EXPECT_EQ(CountMenuItems(loose), 1u);
  // Out of range does nothing.
  DeleteMenuItem(loose, 0);
  DeleteMenuItem(loose, 2);
  EXPECT_EQ(CountMenuItems(loose), 1u);
}

TEST_F(MenuTest, MenusFromResourcesAndTheQuitItemRemovedAtStartUp) {
  SetBundleLocalization("English");
  MenuRef file = Keep(GetMenu(129));
  ASSERT_NE(file, nullptr) << "the bundle's compiled resources are needed";
  EXPECT_EQ(GetMenuID(file), 129);
  EXPECT_EQ(GetMenuTitleUTF8(file), "File");
  ASSERT_EQ(CountMenuItems(file), 16u);
  EXPECT_EQ(GetMenuItemTextUTF8(file, 2), "Open…");
  CharParameter key = 0;
  GetItemCmd(file, 16, &key);
  EXPECT_EQ(key, 'Q');
  for (MenuItemIndex separator : {3, 8, 12}) {
    EXPECT_TRUE(IsMenuItemSeparator(file, separator));
    EXPECT_FALSE(IsMenuItemEnabled(file, separator));
  }
  EXPECT_TRUE(IsMenuItemEnabled(file, 1));
  // Each call gives a copy of its own.
  MenuRef second = Keep(GetMenu(129));
  DeleteMenuItem(second, 1);
  EXPECT_EQ(CountMenuItems(file), 16u);
  EXPECT_EQ(GetMenu(4242), nullptr);

  // The class library binds the commands from the menu's command list; the quit items then go.
  Handle commands = GetResource(FourCC("Mcmd"), 129);
  ASSERT_NE(commands, nullptr);
  const auto* bytes = reinterpret_cast<const UInt8*>(*commands);
  // The list starts with a two-byte count, high byte first: 0x00 0x10 gives 16, one command for
  // each item of the menu.
  const int count = (bytes[0] << 8) | bytes[1];
  ASSERT_EQ(count, 16);
  for (int i = 0; i < count; ++i) {
    // Commands of four bytes follow the count, so the one for item i + 1 starts at 2 + 4 * i; the
    // last, with i = 15, starts at byte 62.
    const UInt8* at = bytes + 2 + 4 * i;
    // The first byte is widened to UInt32 before the shift, because a value of 0x80 or more moved
    // up by 24 bits would not fit a signed int.
    SetMenuItemCommandID(file, MenuItemIndex(i + 1), (UInt32(at[0]) << 24) | (at[1] << 16) | (at[2] << 8) | at[3]);
  }
  InsertMenu(file, 0);
  DeleteItemsOfCommand(129, 10);
  // One fewer than the 16 counted above: a single item carried command 10.
  EXPECT_EQ(CountMenuItems(file), 15u);
  MenuRef found = nullptr;
  MenuItemIndex index = 0;
  EXPECT_EQ(GetIndMenuItemWithCommandID(file, 10, 1, &found, &index), menuItemNotFoundErr);
  // The desktop's own Quit remains, in the application menu.
  ASSERT_EQ(GetIndMenuItemWithCommandID(nullptr, kHICommandQuit, 1, &found, &index), noErr);
  EXPECT_EQ(found, GetApplicationMenu());
  SetBundleLocalization("");
}

TEST_F(MenuTest, ItemsFromMetacharacters) {
  struct Case {
    std::string data;
    std::vector<std::string> texts;
    CharParameter key;  // of the first item
    bool enabled;
    CharParameter mark;
    Style style;
    bool separator;
  };
  // In this notation '/' gives the key equivalent, stored in upper case even for "New/n"; '('
  // disables, '!' takes the next character as the mark, and each '<' adds a style. A semicolon or
  // a return starts a new item, and a leading '-' makes a separator, which is disabled with or
  // without '('.
  const std::vector<Case> cases = {
      {"Open/O", {"Open"}, 'O', true, noMark, normal, false},
      {"New/n", {"New"}, 'N', true, noMark, normal, false},
      {"(Disabled", {"Disabled"}, 0, false, noMark, normal, false},
      {"Checked!\x12", {"Checked"}, 0, true, checkMark, normal, false},
      {"Loud<B<I", {"Loud"}, 0, true, noMark, Style(bold | italic), false},
      {"(-", {"-"}, 0, false, noMark, normal, true},
      {"-", {"-"}, 0, false, noMark, normal, true},
      {"a;b\rc", {"a", "b", "c"}, 0, true, noMark, normal, false},
  };
  for (const Case& c : cases) {
    MenuRef menu = Keep(NewMenu(200, Pascal("M").data()));
    // AppendMenu reads the metacharacters, while AppendMenuItemText further down takes the same
    // characters literally.
    AppendMenu(menu, Pascal(c.data).data());
    EXPECT_EQ(ItemTexts(menu), c.texts) << c.data;
    CharParameter key = 0;
    GetItemCmd(menu, 1, &key);
    EXPECT_EQ(key, c.key) << c.data;
    EXPECT_EQ(bool(IsMenuItemEnabled(menu, 1)), c.enabled) << c.data;
    CharParameter mark = 0;
    GetItemMark(menu, 1, &mark);
    EXPECT_EQ(mark, c.mark) << c.data;
    Style style = 0;
    GetItemStyle(menu, 1, &style);
    EXPECT_EQ(style, c.style) << c.data;
    EXPECT_EQ(bool(IsMenuItemSeparator(menu, 1)), c.separator) << c.data;
  }
  // Literal texts keep every character; InsertMenuItem places after the given item.
  MenuRef menu = Keep(NewMenu(201, Pascal("M").data()));
  AppendMenuItemText(menu, Pascal("(x/y;z").data());
  // Index 0 puts the item before all others, so "(x/y;z" moves to 2 and then, once "middle" goes
  // in after item 1, to 3. Index 99 lies past the end and appends.
  InsertMenuItem(menu, Pascal("first").data(), 0);
  InsertMenuItemText(menu, Pascal("middle").data(), 1);
  InsertMenuItemText(menu, Pascal("last").data(), 99);
  EXPECT_EQ(ItemTexts(menu), (std::vector<std::string>{"first", "middle", "(x/y;z", "last"}));
  // Item 3 is "(x/y;z": its parenthesis was taken as text and did not disable it.
  EXPECT_TRUE(IsMenuItemEnabled(menu, 3));
}

TEST_F(MenuTest, TheWholeMenuDisablesItsItems) {
  MenuRef menu = Keep(MakeMenu(130, "Edit", {{"Undo", 'undo'}, {"Cut", 'cut '}}));
  DisableMenuItem(menu, 2);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
  // Index 0 stands for the menu as a whole. Its state is kept apart from the items' own states,
  // and an item counts as enabled only when both allow it.
  DisableMenuItem(menu, 0);
  EXPECT_FALSE(IsMenuItemEnabled(menu, 0));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 1));
  EnableMenuItem(menu, 0);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  EXPECT_FALSE(IsMenuItemEnabled(menu, 2));  // keeps its own state
  DisableMenuCommand(menu, 'undo');
  EXPECT_FALSE(IsMenuItemEnabled(menu, 1));
  CheckMenuItem(menu, 2, true);
  CharParameter mark = 0;
  GetItemMark(menu, 2, &mark);
  EXPECT_EQ(mark, checkMark);
}

TEST_F(MenuTest, TheBarKeepsItsOrderAndItsSubMenus) {
  MenuRef file = Keep(MakeMenu(129, "File", {}));
  MenuRef settings = Keep(MakeMenu(133, "Settings", {}));
  MenuRef window = Keep(MakeMenu(134, "Window", {}));
  MenuRef sub = Keep(MakeMenu(300, "Sub", {{"Deep", 'deep'}}));
  InsertMenu(file, 0);
  InsertMenu(settings, 0);
  InsertMenu(window, 133);  // before Settings
  InsertMenu(window, 0);    // already installed: stays
  // A menu inserted with hierMenu can be found by ID and command but gets no title in the bar,
  // which is why "Sub" is absent from the titles expected below.
  InsertMenu(sub, hierMenu);
  EXPECT_EQ(GetMenuHandle(134), window);
  EXPECT_EQ(GetMenuRef(300), sub);
  SetMenuItemHierarchicalID(file, 0, 300);  // no such item: nothing
  AppendMenuItemText(file, Pascal("More").data());
  EXPECT_EQ(SetMenuItemHierarchicalID(file, 1, 300), noErr);
  MenuRef found = nullptr;
  MenuItemIndex index = 0;
  // A null menu makes the search cover the installed menus, and it reaches the sub-menu's item as
  // well.
  ASSERT_EQ(GetIndMenuItemWithCommandID(nullptr, 'deep', 1, &found, &index), noErr);
  EXPECT_EQ(found, sub);
  EXPECT_EQ(index, 1);

  // The bar is shown inside document windows, so one has to exist before there are titles to read.
  StWindow document(kDocumentWindowClass, Rect{100, 100, 300, 400});
  DrawMenuBar();
  QMenuBar* bar = GetQtWindowMenuBar(document);
  ASSERT_NE(bar, nullptr);
  const QStringList titles = Titles(*bar);
  ASSERT_EQ(titles.size(), 4);
  // The application menu comes first in the bar, ahead of the three installed ones; mid(1) skips
  // it because its name is not what is tested here.
  EXPECT_EQ(titles.mid(1), (QStringList{"File", "Window", "Settings"}));
  DeleteMenu(134);
  DrawMenuBar();
  EXPECT_EQ(Titles(*bar).mid(1), (QStringList{"File", "Settings"}));
  EXPECT_EQ(GetMenuHandle(134), nullptr);
  // Disposing of an installed menu takes it out of the bar.
  DisposeMenu(settings);
  // Without this, TearDown would dispose of the same menu a second time.
  mMenus.erase(std::find(mMenus.begin(), mMenus.end(), settings));
  EXPECT_EQ(GetMenuHandle(133), nullptr);
  EXPECT_EQ(CountMenuItems(settings), 0u);  // a disposed menu is no menu
}

TEST_F(MenuTest, DocumentWindowsCarryTheBarAndChoicesPostCommands) {
  SetApplicationMenuName("KZ-500 Librarian");
  MenuRef file = Keep(MakeMenu(129, "File", {{"New", 2}, {"Open…", 3}, {"Quit", 10}}));
  SetItemCmd(file, 1, 'N');
  InsertMenu(file, 0);
  MenuRef help = nullptr;
  MenuItemIndex first = 0;
  ASSERT_EQ(HMGetHelpMenu(&help, &first), noErr);
  EXPECT_EQ(GetMenuID(help), kHMHelpMenuID);
  EXPECT_EQ(first, 1);
  // The help menu is handed out by the layer and not passed to Keep, so it may still hold the item
  // from an earlier test; a second one is not added.
  if (CountMenuItems(help) == 0) {
    AppendMenuItemText(help, Pascal("KZ-500 Librarian Help").data());
  }
  EXPECT_EQ(GetMenuHandle(kHMHelpMenuID), help);
  EXPECT_TRUE(IsMenuInstalled(help));

  StWindow document(kDocumentWindowClass, Rect{100, 100, 300, 420});
  StWindow floating(kFloatingWindowClass, Rect{100, 500, 150, 600});
  DrawMenuBar();
  EXPECT_EQ(GetQtWindowMenuBar(floating), nullptr);
  QMenuBar* bar = GetQtWindowMenuBar(document);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Titles(*bar), (QStringList{"KZ-500 Librarian", "File", "Help"}));
  QMenu* application = bar->actions()[0]->menu();
  ASSERT_NE(application, nullptr);
  QStringList applicationItems;
  for (const QAction* action : application->actions()) {
    applicationItems << action->text();
  }
  // The empty text is the separator, which puts Quit at index 2, where it is triggered further
  // down. Qt shows what follows the tab as the shortcut.
  EXPECT_EQ(applicationItems, (QStringList{"About KZ-500 Librarian", "", "Quit KZ-500 Librarian\tCtrl+Q"}));
  QMenu* fileView = bar->actions()[1]->menu();
  ASSERT_NE(fileView, nullptr);
  EXPECT_EQ(fileView->actions()[0]->text(), "New\tCtrl+N");

  // A change shows at the next pass of the event loop.
  DisableMenuItem(file, 2);
  DispatchPendingEvents();
  // The menu is asked of the bar again after the event pass, so the check does not rest on the
  // QMenu that was there before the change.
  fileView = bar->actions()[1]->menu();
  EXPECT_FALSE(fileView->actions()[1]->isEnabled());

  // Triggering the action does not run a handler directly; it posts a command event that also
  // names the menu and the item it came from.
  fileView->actions()[0]->trigger();
  HICommand command = NextCommand();
  EXPECT_EQ(command.commandID, 2u);
  EXPECT_EQ(command.menu.menuRef, file);
  EXPECT_EQ(command.menu.menuItemIndex, 1);
  EXPECT_EQ(command.attributes, kHICommandFromMenu);

  application->actions()[2]->trigger();
  command = NextCommand();
  EXPECT_EQ(command.commandID, kHICommandQuit);

  // A window made after the menus gets the bar too.
  StWindow later(kDocumentWindowClass, Rect{120, 120, 300, 420});
  ASSERT_NE(GetQtWindowMenuBar(later), nullptr);
  // Three titles: the application menu, File and Help.
  EXPECT_EQ(Titles(*GetQtWindowMenuBar(later)).size(), 3);
  EXPECT_EQ(RenderWindowToPNG(document, QtTest::ScreenshotPath("menu-bar.png").string()), noErr);

  ClearMenuBar();
  DrawMenuBar();
  EXPECT_EQ(GetQtWindowMenuBar(document), nullptr);
}

TEST_F(MenuTest, KeyEquivalentsFindEnabledItems) {
  MenuRef file = Keep(MakeMenu(129, "File", {{"New", 2}, {"Save As", 6}, {"Close", 4}}));
  SetItemCmd(file, 1, 'N');
  SetItemCmd(file, 2, 'S');
  // With this modifier the item answers to Command and Shift together, and no longer to Command
  // alone.
  SetMenuItemModifiers(file, 2, kMenuShiftModifier);
  SetItemCmd(file, 3, 'W');
  DisableMenuItem(file, 3);
  InsertMenu(file, 0);
  // The expected value holds the menu ID in the high 16 bits and the item index in the low ones:
  // item 1 of menu 129 is 129 * 65536 + 1 = 8454145. Zero means that no enabled item matched.
  struct Case {
    UInt8 charCode;
    UInt32 keyCode;
    UInt32 modifiers;
    long expected;
  };
  const std::vector<Case> cases = {
      {'n', kVK_ANSI_N, cmdKey, (129L << 16) | 1},
      {'N', kVK_ANSI_N, cmdKey, (129L << 16) | 1},
      {0x0E, kVK_ANSI_N, cmdKey, (129L << 16) | 1},  // Ctrl held: a control character, the key still says N
      {'n', kVK_ANSI_N, 0, 0},                       // no Command
      {'S', kVK_ANSI_S, cmdKey | shiftKey, (129L << 16) | 2},
      {'s', kVK_ANSI_S, cmdKey, 0},  // the item wants Shift
      {'w', kVK_ANSI_W, cmdKey, 0},  // disabled
  };
  for (const Case& c : cases) {
    EventRecord record;
    record.what = keyDown;
    // The character sits in the lowest byte and the key code in the byte above it, so 'n' (0x6E)
    // on the N key (0x2D) gives 0x2D6E.
    record.message = (c.keyCode << 8) | c.charCode;
    record.modifiers = UInt16(c.modifiers);
    EXPECT_EQ(long(MenuEvent(&record)), c.expected) << int(c.charCode);
  }
  // MenuKey gets a bare character and takes Command as held.
  EXPECT_EQ(MenuKey('n'), (129L << 16) | 1);
  // No item of the File menu has this key, and MenuKey does not report the desktop's Quit, unlike
  // IsMenuKeyEvent below.
  EXPECT_EQ(MenuKey('q'), 0);

  // A raw key event finds the desktop's Quit too.
  EventRef key = CreateKeyboardEvent(kEventRawKeyDown, 'q', kVK_ANSI_Q, cmdKey);
  MenuRef menu = nullptr;
  MenuItemIndex item = 0;
  // With no starting menu given, the search includes the application menu; its item is recognised
  // by command, since the test did not create it.
  EXPECT_TRUE(IsMenuKeyEvent(nullptr, key, 0, &menu, &item));
  MenuCommand command = 0;
  GetMenuItemCommandID(menu, item, &command);
  EXPECT_EQ(command, kHICommandQuit);
  ReleaseEvent(key);
  key = CreateKeyboardEvent(kEventRawKeyDown, 'z', kVK_ANSI_Z, cmdKey);
  EXPECT_FALSE(IsMenuKeyEvent(nullptr, key, 0, &menu, &item));
  ReleaseEvent(key);
}

TEST_F(MenuTest, PopUpMenusAreAnsweredFromTheScript) {
  MenuRef popup = Keep(MakeMenu(10000, "MIDI devices", {{"None", 0}, {"VARN KZ-500", 0}, {"Other", 0}}));
  DisableMenuItem(popup, 3);
  struct Case {
    SModalResponse response;
    long expected;
  };
  // The number in a button response is the item to choose. Item 2 gives 10000 * 65536 + 2; a
  // disabled item, an index past the three items and a cancel all give 0.
  const std::vector<Case> cases = {
      {ModalButton(EModalLoop::Dialog, 2), (10000L << 16) | 2},
      {ModalButton(EModalLoop::Dialog, 3), 0},  // disabled
      {ModalButton(EModalLoop::Dialog, 9), 0},
      {ModalCancel(EModalLoop::Dialog), 0},
  };
  for (const Case& c : cases) {
    // The response has to be queued before the call, which takes it as the user's choice.
    QueueModalResponse(c.response);
    EXPECT_EQ(PopUpMenuSelect(popup, 100, 100, 1), c.expected);
  }
  // Pop-ups that ended without a choice are recorded too, under the menu's title.
  ASSERT_EQ(GetModalHistory().size(), cases.size());
  EXPECT_EQ(GetModalHistory()[0].description, "MIDI devices");
}
