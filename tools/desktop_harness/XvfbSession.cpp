#include "tools/desktop_harness/XvfbSession.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace KZTool {

namespace {

using namespace std::chrono_literals;

bool IsNumber(const std::string& line) {
  return !line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

CXvfbSession::CXvfbSession() : CXvfbSession(SOptions{}) {}

CXvfbSession::CXvfbSession(const SOptions& options) {
  SChildOptions server;
  // -displayfd: Xvfb takes the first free display and writes its number once it accepts clients.
  server.argv = {
      "Xvfb",      "-displayfd", "1",
      "-screen",   "0",          std::to_string(options.width) + "x" + std::to_string(options.height) + "x24",
      "-nolisten", "tcp",        "-noreset"};
  mServer = std::make_unique<CChildProcess>(server);
  const std::optional<std::string> number = mServer->WaitForLine(IsNumber, 30s);
  if (!number) {
    throw std::runtime_error("Xvfb did not start: " + mServer->Output());
  }
  mDisplay = ":" + *number;
}

CXvfbSession::~CXvfbSession() {
  // The programs first, while their display is still there to say goodbye to.
  mPrograms.clear();
  mServer.reset();
}

CChildProcess& CXvfbSession::Start(SChildOptions options) {
  options.environment.emplace_back("DISPLAY", mDisplay);
  options.environment.emplace_back("QT_QPA_PLATFORM", "xcb");
  options.environment.emplace_back("WAYLAND_DISPLAY", std::nullopt);
  // The tests' own offscreen settings do not hold on a real display.
  options.environment.emplace_back("KZ_NATIVE_WINDOW_STACKING", std::nullopt);
  mPrograms.push_back(std::make_unique<CChildProcess>(options));
  return *mPrograms.back();
}

SRunResult CXvfbSession::Tool(std::vector<std::string> argv, std::chrono::milliseconds limit) {
  SChildOptions options;
  options.argv = std::move(argv);
  options.environment = {{"DISPLAY", mDisplay}};
  return RunToEnd(options, limit);
}

std::string CXvfbSession::WaitForWindow(const std::string& titlePattern, std::chrono::milliseconds limit) {
  // --sync waits without end; the limit stops it.
  const SRunResult found = Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", titlePattern}, limit);
  return found.status == 0 ? FirstLine(found.output) : std::string();
}

bool CXvfbSession::HasWindow(const std::string& titlePattern) {
  const SRunResult found = Tool({"xdotool", "search", "--onlyvisible", "--name", titlePattern}, 10s);
  return found.status == 0 && !FirstLine(found.output).empty();
}

bool CXvfbSession::SendKeys(const std::string& window, const std::vector<std::string>& keys) {
  std::vector<std::string> argv = {"xdotool", "key", "--window", window};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Tool(argv, 10s).status == 0;
}

bool CXvfbSession::Click(const std::string& window, int x, int y) {
  return Tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}, 10s)
             .status == 0;
}

bool CXvfbSession::Screenshot(const std::string& pngPath) {
  // The root window's image leaves open menus and other pop-ups black on this server: each one shown is
  // taken from its own window and pasted over it where it lies. The path is the shell's first argument,
  // never part of the command text.
  static const char kScript[] = R"(set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xwd -root -silent | xwdtopnm 2>/dev/null > "$work/screen.pnm"
for id in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ /{ print $1 }' | tac); do
  info=$(xwininfo -id "$id")
  case "$info" in *"Map State: IsViewable"*) ;; *) continue ;; esac
  case "$info" in *"Override Redirect State: yes"*) ;; *) continue ;; esac
  x=$(printf '%s
' "$info" | awk '/Absolute upper-left X:/{ print $4 }')
  y=$(printf '%s
' "$info" | awk '/Absolute upper-left Y:/{ print $4 }')
  if xwd -id "$id" -silent | xwdtopnm 2>/dev/null > "$work/popup.pnm" &&
     pnmpaste "$work/popup.pnm" "$x" "$y" "$work/screen.pnm" > "$work/next.pnm" 2>/dev/null; then
    mv "$work/next.pnm" "$work/screen.pnm"
  fi
done
pnmtopng "$work/screen.pnm" > "$1")";
  SChildOptions options;
  options.argv = {"sh", "-c", kScript, "sh", pngPath};
  options.environment = {{"DISPLAY", mDisplay}};
  return RunToEnd(options, 30s).status == 0;
}

}  // namespace KZTool
