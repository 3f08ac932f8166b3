// The Window menu: its own items (cascade, tile) and below them, after a separator, one item per open
// patch-list window in order of creation, the first nine with the command keys 1 to 9, the front window's
// item checked. Choosing an item brings its window to the front. One instance, installed at start-up:
//
//     CWindowMenu::InstallWindowMenu(134, 133);     // before the Settings menu
//
// Windows enter it (InsertWindow, also after a change of title) and leave it (RemoveWindow) themselves; the
// application asks ObeyCommand and FindCommandStatus first for every command. Main thread only.
#pragma once

#include "Platform/PowerPlant/LMenu.h"
#include "Platform/PowerPlant/TArray.h"

class LWindow;

class CWindowMenu : public LMenu {
 public:
  // Each constructor makes the new menu the Window menu.
  CWindowMenu();
  explicit CWindowMenu(ResIDT menuID);
  CWindowMenu(ResIDT menuID, ConstStringPtr title);
  ~CWindowMenu() override;

  // Makes this the Window menu again, with no item counted as its own.
  void Initialize();

  // Appends the window's item (the first one after a separator), or renames the item of a window already
  // listed; then renumbers the command keys.
  virtual void InsertWindow(const LWindow* window);
  // Removes the window's item (the separator with the last one); nothing for a window not listed.
  virtual void RemoveWindow(const LWindow* window);
  // The window of an item, null for an item that shows none.
  virtual LWindow* MenuItemToWindow(SInt16 item) const;
  // The item of a window, 0 when it is not listed.
  virtual SInt16 WindowToMenuItem(const LWindow* window) const;
  // Command keys 1 to 9 for the first nine window items, none after.
  virtual void SetCommandKeys();

  SInt16 GetBaseItemCount() const { return mBaseItemCount; }

  // Installs the Window menu from its resource before another menu of the menu bar; nothing when it exists.
  // Without a menu bar: err_NilPointer.
  static void InstallWindowMenu(ResIDT menuID, ResIDT beforeID);
  static void InstallWindowMenu(ResIDT menuID, ConstStringPtr title, ResIDT beforeID);
  static void RemoveWindowMenu();

  // For the application's commander: true when the command is the item of a window and was handled (a
  // visible window is brought to the front) / when it is a command of the Window menu's items (a window's
  // item is enabled and carries the check mark when its window is in front).
  static Boolean ObeyCommand(CommandT command, void* param);
  static Boolean FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName);

  static inline CWindowMenu* sWindowMenu = nullptr;

 private:
  static void Install(CWindowMenu* menu, ResIDT beforeID);
  // The window of a synthetic command of this menu; false when the command is none.
  static Boolean FindWindowOfCommand(CommandT command, SInt16& outItem, LWindow*& outWindow);
  void InsertSeparator(SInt16 afterItem);

  // The number of items before the first window item, the separator included.
  SInt16 mBaseItemCount = 0;
  // Not owned; list position i is item mBaseItemCount + i.
  TArray<const LWindow*> mWindows;
};
