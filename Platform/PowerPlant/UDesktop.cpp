/*
 * Puts the program's windows out of their active state and back, and finds windows by layer.
 * Deactivate and Activate share one process-wide record and must be called in pairs; only the
 * outermost pair changes windows. The queries keep nothing and walk the window list from front to
 * back each time.
 */
#include "Platform/PowerPlant/UDesktop.h"

#include <vector>

#include "Platform/PowerPlant/LWindow.h"

namespace {

struct SDesktopState {
  int depth = 0;
  // Kept as window references, not LWindow pointers, so each object is looked up again before use.
  std::vector<WindowRef> deactivated;  // the windows Deactivate put out of their active state
};

SDesktopState& State() {
  static SDesktopState state;
  return state;
}

bool IsFloating(WindowRef window) {
  WindowClass windowClass = 0;
  GetWindowClass(window, &windowClass);
  return windowClass == kFloatingWindowClass || windowClass == kUtilityWindowClass;
}

bool IsModal(WindowRef window) {
  WindowClass windowClass = 0;
  GetWindowClass(window, &windowClass);
  return windowClass == kModalWindowClass || windowClass == kMovableModalWindowClass ||
         windowClass == kAlertWindowClass || windowClass == kMovableAlertWindowClass;
}

// Returns the frontmost visible match that has an LWindow; matching windows without one are passed
// over.
template <class Test>
LWindow* FirstObject(Test test) {
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    if (IsWindowVisible(window) && test(window)) {
      if (LWindow* object = LWindow::FetchWindowObject(window)) {
        return object;
      }
    }
  }
  return nullptr;
}

}  // namespace

void UDesktop::Deactivate() {
  SDesktopState& state = State();
  // Nested calls only count: two calls bring the depth to 2, the first Activate lowers it to 1,
  // and the second restores the windows.
  if (state.depth++ > 0) {
    return;
  }
  state.deactivated.clear();
  // Windows are collected before any is deactivated, so the walk does not depend on what
  // Deactivate does to the window list.
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    LWindow* object = LWindow::FetchWindowObject(window);
    if (object != nullptr && object->IsActive()) {
      state.deactivated.push_back(window);
    }
  }
  for (WindowRef window : state.deactivated) {
    if (LWindow* object = LWindow::FetchWindowObject(window)) {
      object->Deactivate();
    }
  }
}

void UDesktop::Activate() {
  SDesktopState& state = State();
  // A surplus Activate at depth 0 is ignored, which keeps the count from going negative.
  if (state.depth == 0 || --state.depth > 0) {
    return;
  }
  // The list is moved out first, so a Deactivate called while windows are being activated can fill
  // the shared one without disturbing this loop.
  const std::vector<WindowRef> windows = std::move(state.deactivated);
  state.deactivated.clear();
  for (WindowRef window : windows) {
    LWindow* object = LWindow::FetchWindowObject(window);
    if (object == nullptr || !IsWindowVisible(window)) {
      continue;
    }
    // Floating windows are active while the program is; the others only while they are in front.
    if (IsFloating(window) || window == FrontNonFloatingWindow()) {
      object->Activate();
    }
  }
}

Boolean UDesktop::IsDeactivated() { return State().depth > 0; }

void UDesktop::SelectDeskWindow(LWindow* window) {
  if (window != nullptr) {
    window->Select();
  }
}

Boolean UDesktop::WindowIsSelected(const LWindow* window) {
  if (window == nullptr || window->GetMacWindow() == nullptr) {
    return false;
  }
  WindowRef macWindow = window->GetMacWindow();
  if (IsFloating(macWindow)) {
    return GetFrontWindowOfClass(kFloatingWindowClass, true) == macWindow;
  }
  return FrontNonFloatingWindow() == macWindow;
}

LWindow* UDesktop::FetchTopRegular() {
  return FirstObject([](WindowRef window) { return !IsFloating(window) && !IsModal(window); });
}

LWindow* UDesktop::FetchTopModal() {
  return FirstObject([](WindowRef window) { return IsModal(window); });
}

LWindow* UDesktop::FetchTopFloater() {
  return FirstObject([](WindowRef window) { return IsFloating(window); });
}

// There is no early exit: the list runs front to back, so the last match is the bottom one.
LWindow* UDesktop::FetchBottomFloater() {
  LWindow* bottom = nullptr;
  for (WindowRef window = GetWindowList(); window != nullptr; window = GetNextWindow(window)) {
    if (IsWindowVisible(window) && IsFloating(window)) {
      if (LWindow* object = LWindow::FetchWindowObject(window)) {
        bottom = object;
      }
    }
  }
  return bottom;
}

// Floating windows in front of a dialog are disregarded, and a modal window behind another
// non-floating window does not count.
Boolean UDesktop::FrontWindowIsModal() {
  WindowRef front = FrontNonFloatingWindow();
  return front != nullptr && IsModal(front);
}

void UDesktop::ShowDeskWindow(LWindow* window) {
  if (window != nullptr) {
    window->Show();
  }
}

void UDesktop::HideDeskWindow(LWindow* window) {
  if (window != nullptr) {
    window->Hide();
  }
}
