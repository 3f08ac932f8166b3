/*
 * Lists windows as items at the end of a menu and turns a chosen item back into its window. Menu
 * and list are tied by one offset: the window at list position i has item mBaseItemCount + i, so
 * an insertion or removal has to change items, list and offset together. The static functions work
 * on the one instance in sWindowMenu; they decode a command to an item number, then to a window,
 * which is selected or asked whether it deserves the check mark.
 */
#include "librarian/app/WindowMenu.h"

#include <memory>

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UDesktop.h"

namespace {

// A window item's text until the window's title replaces it.
constexpr auto& kPlaceholder = " "_pstr;
// Parsed as a disabled separator.
constexpr auto& kSeparator = "(-"_pstr;
// Past any item: appends.
constexpr SInt16 kAtTheEnd = 16000;
constexpr SInt16 kKeyedItems = 9;

}  // namespace

CWindowMenu::CWindowMenu() { sWindowMenu = this; }

CWindowMenu::CWindowMenu(ResIDT menuID) : LMenu(menuID) { sWindowMenu = this; }

CWindowMenu::CWindowMenu(ResIDT menuID, ConstStringPtr title) : LMenu(menuID, title) { sWindowMenu = this; }

CWindowMenu::~CWindowMenu() {
  // A menu constructed later may have taken over the pointer, and its registration must survive
  // this one's end.
  if (sWindowMenu == this) {
    sWindowMenu = nullptr;
  }
}

void CWindowMenu::Initialize() {
  sWindowMenu = this;
  mBaseItemCount = 0;
}

void CWindowMenu::InsertWindow(const LWindow* window) {
  if (window == nullptr) {
    return;
  }
  Str255 title;
  window->GetDescriptor(title);
  // A listed window keeps its place and command key; only the text changes.
  if (const SInt16 item = WindowToMenuItem(window)) {
    ::SetMenuItemText(mMacMenuH, MenuItemIndex(item), title);
    return;
  }
  if (mWindows.GetCount() == 0) {
    // The offset is taken when the first window enters, so own items added before then are
    // counted. With two own items the separator becomes item 3, the offset 3 and the first window
    // item 4; an empty menu gets no separator and its first window is item 1.
    mBaseItemCount = GetItemCount();
    if (mBaseItemCount > 0) {
      InsertSeparator(mBaseItemCount);
      ++mBaseItemCount;
    }
  }
  mWindows.AddItem(window);
  InsertCommand(kPlaceholder, cmd_UseMenuItem, kAtTheEnd);
  // Set as the item's text, so that no character of the title is read as a menu metacharacter.
  if (title[0] != 0) {
    ::SetMenuItemText(mMacMenuH, MenuItemIndex(GetItemCount()), title);
  }
  SetCommandKeys();
}

void CWindowMenu::RemoveWindow(const LWindow* window) {
  const SInt16 item = WindowToMenuItem(window);
  if (item == 0) {
    return;
  }
  RemoveItem(item);
  // List positions count from 1, so the difference is the position itself. It needs the old offset
  // and must come before the decrement below.
  mWindows.RemoveItemsAt(1, ArrayIndexT(item - mBaseItemCount));
  // With a separator the offset is at least 2, its last item being the separator itself; 0 means
  // that none was inserted.
  if (mWindows.GetCount() == 0 && mBaseItemCount > 1) {
    RemoveItem(mBaseItemCount);
    --mBaseItemCount;
  }
  SetCommandKeys();
  LCommander::SetUpdateCommandStatus(true);
}

LWindow* CWindowMenu::MenuItemToWindow(SInt16 item) const {
  // The menu only names its windows; choosing an item acts on the window itself.
  return const_cast<LWindow*>(mWindows[ArrayIndexT(item - mBaseItemCount)]);
}

// A null window counts as not listed, which makes RemoveWindow do nothing for it.
SInt16 CWindowMenu::WindowToMenuItem(const LWindow* window) const {
  const ArrayIndexT position = window != nullptr ? mWindows.FetchIndexOf(window) : ArrayIndexT(LArray::index_Bad);
  return position == LArray::index_Bad ? 0 : SInt16(mBaseItemCount + SInt16(position));
}

void CWindowMenu::SetCommandKeys() {
  const SInt16 count = GetItemCount();
  for (SInt16 item = SInt16(mBaseItemCount + 1); item <= count; ++item) {
    const SInt16 position = SInt16(item - mBaseItemCount);
    // Position 10 and beyond get 0, which clears a key.
    SetItemCmd(mMacMenuH, MenuItemIndex(item), position <= kKeyedItems ? CharParameter('0' + position) : 0);
  }
}

void CWindowMenu::InsertSeparator(SInt16 afterItem) {
  // LMenu::InsertCommand takes its text literally; the separator needs the Menu Manager's parsing, and the
  // command list keeps step with the items.
  ::InsertMenuItem(mMacMenuH, kSeparator, MenuItemIndex(afterItem));
  // The count already includes the new separator, so the list is first brought to the length
  // before it. After item 2 of 2, the list has two entries and the new one goes to index 2.
  mCommands.resize(std::size_t(GetItemCount() - 1), cmd_Nothing);
  mCommands.insert(mCommands.begin() + afterItem, cmd_Nothing);
}

void CWindowMenu::Install(CWindowMenu* menu, ResIDT beforeID) {
  // Owns the menu until the bar takes it, so a throw deletes it and the destructor clears
  // sWindowMenu.
  std::unique_ptr<CWindowMenu> made(menu);
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (sWindowMenu != menu || bar == nullptr) {
    throw err_NilPointer;
  }
  bar->InstallMenu(made.release(), beforeID);
}

void CWindowMenu::InstallWindowMenu(ResIDT menuID, ResIDT beforeID) {
  if (sWindowMenu == nullptr) {
    Install(new CWindowMenu(menuID), beforeID);
  }
}

void CWindowMenu::InstallWindowMenu(ResIDT menuID, ConstStringPtr title, ResIDT beforeID) {
  if (sWindowMenu == nullptr) {
    Install(new CWindowMenu(menuID, title), beforeID);
  }
}

void CWindowMenu::RemoveWindowMenu() {
  delete sWindowMenu;
  sWindowMenu = nullptr;
}

Boolean CWindowMenu::FindWindowOfCommand(CommandT command, SInt16& outItem, LWindow*& outWindow) {
  ResIDT menuID = 0;
  if (sWindowMenu == nullptr || !LCommander::IsSyntheticCommand(command, menuID, outItem) ||
      menuID != sWindowMenu->GetMenuID()) {
    return false;
  }
  // True only says that the command belongs to this menu; the callers still test the window for
  // null.
  outWindow = sWindowMenu->MenuItemToWindow(outItem);
  return true;
}

Boolean CWindowMenu::ObeyCommand(CommandT command, void* /*param*/) {
  SInt16 item = 0;
  LWindow* window = nullptr;
  if (!FindWindowOfCommand(command, item, window) || window == nullptr || window->GetVisibleState() != triState_On) {
    return false;
  }
  window->Select();
  sWindowMenu->DisableItem(item);
  sWindowMenu->EnableItem(item);
  return true;
}

Boolean CWindowMenu::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                       Str255 /*outName*/) {
  SInt16 item = 0;
  LWindow* window = nullptr;
  if (!FindWindowOfCommand(command, item, window)) {
    return false;
  }
  // Without a window the outputs stay as they were, yet the command counts as found.
  if (window != nullptr) {
    outEnabled = true;
    outUsesMark = true;
    outMark = UDesktop::WindowIsSelected(window) ? UInt16(checkMark) : UInt16(noMark);
  }
  return true;
}
