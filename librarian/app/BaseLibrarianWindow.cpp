/*
 * Installs one more Carbon event handler on the window once it is built, and turns five kinds of
 * click into a ChangeActive call and an expansion into a redraw.
 */
#include "librarian/app/BaseLibrarianWindow.h"

#include <iterator>

namespace {

constexpr EventTypeSpec kExtraEvents[] = {
    {kEventClassWindow, kEventWindowGetClickActivation}, {kEventClassWindow, kEventWindowClickDragRgn},
    {kEventClassWindow, kEventWindowClickResizeRgn},     {kEventClassWindow, kEventWindowClickProxyIconRgn},
    {kEventClassWindow, kEventWindowClickStructureRgn},  {kEventClassWindow, kEventWindowExpanded},
};

}  // namespace

void CBaseLibrarianWindow::FinishCreateSelf() {
  LWindow::FinishCreateSelf();
  mExtraHandler.Install(GetWindowEventTarget(GetMacWindow()), std::size(kExtraEvents), kExtraEvents, this,
                        &CBaseLibrarianWindow::HandleExtraCarbonEvent);
}

OSStatus CBaseLibrarianWindow::HandleExtraCarbonEvent(EventHandlerCallRef, EventRef event) {
  if (GetEventKind(event) == kEventWindowExpanded) {
    Refresh();
  } else {
    ChangeActive(this);
  }
  // With noErr the event would end here, and a press in the title bar, for example, would no
  // longer drag the window.
  return eventNotHandledErr;
}
