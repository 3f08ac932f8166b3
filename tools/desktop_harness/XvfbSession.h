// A real X display for tests: Xvfb on a display number it picks itself (so that parallel tests never meet),
// programs started on it, windows found by name, keys sent to them with xdotool, and screenshots of the whole
// screen as PNG. The destructor stops every program started on it, then Xvfb; nothing is left running, also
// when the test fails or dies (see CChildProcess).
//
// Needs the Debian packages xvfb, xdotool, x11-apps (xwd), x11-utils (xwininfo) and netpbm (xwdtopnm,
// pnmpaste, pnmtopng).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tools/desktop_harness/ChildProcess.h"

namespace KZTool {

class CXvfbSession {
 public:
  struct SOptions {
    int width = 1280;
    int height = 800;
  };

  // Starts Xvfb and waits until it takes clients; throws std::runtime_error when it cannot.
  CXvfbSession();
  explicit CXvfbSession(const SOptions& options);
  ~CXvfbSession();
  CXvfbSession(const CXvfbSession&) = delete;
  CXvfbSession& operator=(const CXvfbSession&) = delete;

  // ":<number>".
  const std::string& Display() const { return mDisplay; }
  // The X server's process.
  pid_t ServerPid() const { return mServer->Pid(); }

  // Starts a program on the display: DISPLAY is set, the Qt platform is X (QT_QPA_PLATFORM=xcb) and no Wayland
  // display is named, over what the options set. The session owns it (and stops it at the latest at its end).
  CChildProcess& Start(SChildOptions options);

  // The first visible window whose title matches the regular expression (xdotool search --sync --name), as its
  // window ID; empty when none appeared within the limit.
  std::string WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds limit);
  // Whether a visible window with such a title exists now.
  bool HasWindow(const std::string& titlePattern);
  // Sends key presses ("ctrl+n", "Return", ...) to the window (xdotool key --window). False when xdotool
  // failed, which it also does when the window goes away before a key is released (a Quit key).
  bool SendKeys(const std::string& window, const std::vector<std::string>& keys);
  // A click of the first mouse button at a point of the window (pixels from its top left), as the user gives
  // it: the pointer moves there first (xdotool mousemove --window, click).
  bool Click(const std::string& window, int x, int y);
  // The whole screen as a PNG file, open menus included.
  bool Screenshot(const std::string& pngPath);

 private:
  SRunResult Tool(std::vector<std::string> argv, std::chrono::milliseconds limit);

  std::unique_ptr<CChildProcess> mServer;
  std::string mDisplay;
  std::vector<std::unique_ptr<CChildProcess>> mPrograms;
};

}  // namespace KZTool
