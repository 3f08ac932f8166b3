#include "LibMac/Utility/MenuUtils.h"

#include "Platform/PowerPlant/LMenuBar.h"

namespace {

constexpr short kFirstMenuID = 1;
constexpr short kLastMenuID = 255;

}  // namespace

void UMenuUtils::DeleteMenuItem(short menuID, long command) {
  const LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (bar == nullptr) {
    throw ExceptionCode(err_NilPointer);
  }
  LMenu* menu = bar->FetchMenu(menuID);
  if (menu == nullptr) {
    return;
  }
  if (menu->GetMacMenuH() == nullptr) {
    throw ExceptionCode(err_NilPointer);
  }
  // From the last item, so that a removal never shifts an item still to be looked at.
  for (SInt16 item = menu->GetItemCount(); item >= 1; --item) {
    if (menu->CommandFromIndex(item) == command) {
      menu->RemoveItem(item);
    }
  }
}

short UMenuUtils::FindSafeMenuID() {
  for (short id = kFirstMenuID; id <= kLastMenuID; ++id) {
    if (GetMenuHandle(id) == nullptr) {
      return id;
    }
  }
  return -1;
}
