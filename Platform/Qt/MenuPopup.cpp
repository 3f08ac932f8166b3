// Pop-up menus run modally at a point.
#include <QAction>
#include <QMenu>

#include "Platform/Qt/MenuInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Toolbox/ModalScript.h"

namespace {

// Runs a menu modally at a point and returns the pick as one long, or 0 when nothing usable was
// picked. A queued scripted response for the menu's title replaces the on-screen run. Both routes
// end in Choice, which rejects disabled items and separators and packs the menu ID above the item
// number: ID 129, item 3 gives 0x00810003.
long Choice(MenuRef menu, SInt32 item) {
  if (item < 1 || item > 0xFFFF || !IsMenuItemEnabled(menu, MenuItemIndex(item)) ||
      IsMenuItemSeparator(menu, MenuItemIndex(item))) {
    return 0;
  }
  return long((UInt32(UInt16(menu->id)) << 16) | UInt32(item));
}

}  // namespace

long PopUpMenuSelect(MenuRef menu, SInt16 top, SInt16 left, SInt16 popUpItem) {
  if (!QtMenus::IsLive(menu)) {
    return 0;
  }
  QtToolbox::Ensure();
  if (std::optional<SModalResponse> response = TakeModalResponse(EModalLoop::Dialog, GetMenuTitleUTF8(menu))) {
    if (response->whileShown) {
      response->whileShown(nullptr);
    }
    return response->cancel ? 0 : Choice(menu, response->item);
  }
  QMenu view;
  QAction* under = nullptr;
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const SMenuItem& item = menu->items[i];
    if (item.separator) {
      view.addSeparator();
      continue;
    }
    QAction* action = view.addAction(QtMenus::ItemLabel(item));
    action->setEnabled(menu->enabled && item.enabled);
    // Separators take a number too, so an action after one still carries its position in the
    // model, counted from 1.
    action->setData(int(i + 1));
    if (item.mark == checkMark) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    if (SInt16(i + 1) == popUpItem) {
      under = action;
    }
  }
  const QAction* chosen = view.exec(QPoint(left, top), under);
  return chosen == nullptr ? 0 : Choice(menu, chosen->data().toInt());
}
