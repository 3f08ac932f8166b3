/*
 * Pairs a Menu Manager menu with a vector of command numbers. LoadCommands fills the vector from a
 * resource, and lookups go through CommandFromIndex, which turns cmd_UseMenuItem into a number
 * made from menu ID and index. Code that inserts or deletes items must change the menu and the
 * vector together, or commands shift to the wrong items.
 */
#include "Platform/PowerPlant/LMenu.h"

#include <algorithm>

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/PowerPlant/LMenuBar.h"
#include "Platform/Toolbox/Resources.h"

LMenu::LMenu() : mMacMenuH(NewMenu(0, reinterpret_cast<ConstStringPtr>("\0"))) {}

LMenu::LMenu(ResIDT menuID) : mMenuID(menuID) {
  mMacMenuH = GetMenu(menuID);
  if (!mMacMenuH) mMacMenuH = NewMenu(menuID, reinterpret_cast<ConstStringPtr>("\0"));
  LoadCommands();
}

LMenu::LMenu(ResIDT menuID, ConstStringPtr title) : mMenuID(menuID), mMacMenuH(NewMenu(menuID, title)) {}

LMenu::~LMenu() {
  // The bar needs the menu's ID and its Menu Manager handle to take it out, so this precedes
  // DisposeMenu.
  if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar()) bar->ForgetMenu(this);
  if (mMacMenuH) DisposeMenu(mMacMenuH);
}

void LMenu::LoadCommands() {
  // Every item starts without a command, so a missing or short resource leaves valid entries; the
  // loop ignores surplus resource entries.
  mCommands.assign(static_cast<std::size_t>(GetItemCount()), cmd_Nothing);
  Handle resource = GetResource(FourCC("Mcmd"), mMenuID);
  if (!resource) return;
  LDataStream stream(*resource, static_cast<SInt32>(GetHandleSize(resource)));
  try {
    SInt16 count = 0;
    stream >> count;
    for (SInt16 i = 0; i < count && static_cast<std::size_t>(i) < mCommands.size(); ++i) {
      stream >> mCommands[static_cast<std::size_t>(i)];
    }
  } catch (ExceptionCode) {
    // A short list: the rest of the items have no commands.
  }
  ReleaseResource(resource);
}

SInt16 LMenu::GetItemCount() const { return mMacMenuH ? static_cast<SInt16>(CountMenuItems(mMacMenuH)) : 0; }

CommandT LMenu::SyntheticCommandForItem(SInt16 index) const {
  return LCommander::SyntheticCommandForMenuItem(mMenuID, index);
}

CommandT LMenu::CommandFromIndex(SInt16 index) const {
  if (index < 1 || static_cast<std::size_t>(index) > mCommands.size()) return cmd_Nothing;
  const CommandT command = mCommands[static_cast<std::size_t>(index - 1)];
  return command == cmd_UseMenuItem ? SyntheticCommandForItem(index) : command;
}

SInt16 LMenu::IndexFromCommand(CommandT command) const {
  // Without this test cmd_Nothing would match the first item that has no command.
  if (command == cmd_Nothing) return 0;
  for (std::size_t i = 0; i < mCommands.size(); ++i) {
    if (CommandFromIndex(static_cast<SInt16>(i + 1)) == command) return static_cast<SInt16>(i + 1);
  }
  return 0;
}

Boolean LMenu::FindNextCommand(SInt16& ioIndex, CommandT& outCommand) const {
  // With ordinary commands 5 and 7 on items 2 and 4 of four, calls starting at 0 give item 2, then
  // item 4, then false with both parameters unchanged.
  for (SInt16 index = static_cast<SInt16>(ioIndex + 1); index <= static_cast<SInt16>(mCommands.size()); ++index) {
    const CommandT command = CommandFromIndex(index);
    if (command != cmd_Nothing) {
      ioIndex = index;
      outCommand = command;
      return true;
    }
  }
  return false;
}

void LMenu::SetCommand(SInt16 index, CommandT command) {
  if (index < 1 || index > GetItemCount()) return;
  if (mCommands.size() < static_cast<std::size_t>(GetItemCount())) mCommands.resize(GetItemCount(), cmd_Nothing);
  mCommands[static_cast<std::size_t>(index - 1)] = command;
}

void LMenu::InsertCommand(ConstStringPtr itemText, CommandT command, SInt16 afterItem) {
  if (!mMacMenuH) return;
  const SInt16 count = GetItemCount();
  afterItem = std::clamp<SInt16>(afterItem, 0, count);
  InsertMenuItemText(mMacMenuH, itemText, static_cast<MenuItemIndex>(afterItem));
  // Brought to the count from before the insertion, so that the new entry lands level with its
  // item: after item 1 of 3, it becomes entry 1, which is item 2.
  mCommands.resize(static_cast<std::size_t>(count), cmd_Nothing);
  mCommands.insert(mCommands.begin() + afterItem, command);
  LCommander::SetUpdateCommandStatus(true);
}

void LMenu::RemoveCommand(CommandT command) {
  // Counting down keeps the indexes still to be visited valid, as a deletion shifts only the items
  // after it.
  for (SInt16 index = GetItemCount(); index >= 1; --index) {
    if (CommandFromIndex(index) == command) RemoveItem(index);
  }
}

void LMenu::RemoveItem(SInt16 index) {
  if (!mMacMenuH || index < 1 || index > GetItemCount()) return;
  DeleteMenuItem(mMacMenuH, static_cast<MenuItemIndex>(index));
  if (static_cast<std::size_t>(index) <= mCommands.size()) mCommands.erase(mCommands.begin() + (index - 1));
}

void LMenu::EnableItem(SInt16 index) {
  if (mMacMenuH) EnableMenuItem(mMacMenuH, static_cast<MenuItemIndex>(index));
}

void LMenu::DisableItem(SInt16 index) {
  if (mMacMenuH) DisableMenuItem(mMacMenuH, static_cast<MenuItemIndex>(index));
}
