// The desktop's Help menu.
#include "Platform/Qt/MenuInternal.h"
#include "Platform/Toolbox/TextEncoding.h"
#include "Platform/WindowLayer/HelpMenu.h"

// Made at the first request and owned by the bar; later calls hand out the same menu, its title
// still in the language found at that first call. Either output pointer may be null.
OSStatus HMGetHelpMenu(MenuRef* outHelpMenu, MenuItemIndex* outFirstCustomItemIndex) {
  QtMenus::SMenuBar& bar = QtMenus::Bar();
  if (!bar.helpMenu) {
    bar.helpMenu = std::make_unique<OpaqueMenuRef>();
    bar.helpMenu->id = kHMHelpMenuID;
    const bool japanese = GetApplicationTextEncoding() == kTextEncodingMacJapanese;
    bar.helpMenu->title = SystemTextFromUTF8(japanese ? "ヘルプ" : "Help");
    QtMenus::EnsureView();
    QtMenus::Changed();
  }
  if (outHelpMenu != nullptr) {
    *outHelpMenu = bar.helpMenu.get();
  }
  if (outFirstCustomItemIndex != nullptr) {
    *outFirstCustomItemIndex = 1;  // the desktop puts no items of its own here
  }
  return noErr;
}
