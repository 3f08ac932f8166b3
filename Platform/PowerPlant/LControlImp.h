// The window control (Controls.h) behind a pane: made once the pane lies in a window, placed at the pane's
// port frame and kept showing the pane's visibility, activity and enabling.
#pragma once

#include <functional>

#include "Platform/WindowLayer/Controls.h"

class LPane;

class LControlImp {
 public:
  // Makes the control in the window at the bounds (content pixels); null when it cannot.
  using Maker = std::function<HIViewRef(WindowRef window, const Rect& bounds)>;

  LControlImp(LPane& pane, Maker maker);
  // Disposes of the control.
  ~LControlImp();
  LControlImp(const LControlImp&) = delete;
  LControlImp& operator=(const LControlImp&) = delete;

  // The control, made now when the pane lies in a window (again when it moved to another window); null while
  // the pane is in no window.
  HIViewRef GetControl();
  // The control if it exists, without making it.
  HIViewRef PeekControl() const { return mControl; }

  // Places the control at the pane's frame and shows the pane's states.
  void Sync();
  void Dispose();

 private:
  LPane& mPane;
  Maker mMaker;
  HIViewRef mControl = nullptr;
};
