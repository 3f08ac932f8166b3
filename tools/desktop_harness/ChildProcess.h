// A program a test starts and stops: its own process group, an environment with changes, a working folder,
// its output captured, a wait with a limit. Whatever happens to the test, nothing is left running: the
// destructor ends the whole group, and the child dies with the test's process should that die first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KZTool {

struct SChildOptions {
  std::vector<std::string> argv;  // argv[0] is the program: a path, or a name looked up in PATH
  // Variables to set (a value) or to remove (none), over the test's own environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::string workingFolder;  // empty: the test's
  bool captureOutput = true;  // standard output and error into Output(); else they go where the test's go
};

class CChildProcess {
 public:
  // Starts the program; throws std::runtime_error when it cannot be started (its error included).
  explicit CChildProcess(const SChildOptions& options);
  // Ends the process group: SIGTERM, and SIGKILL to what is left after a moment.
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  pid_t Pid() const { return mPid; }
  // The exit status once it has ended (128 + the signal's number when a signal ended it); nullopt when it was
  // still running at the limit.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  bool IsRunning();
  void Signal(int signal);
  // Ends the group now (see the destructor) and gives the exit status; -1 when it could not be had.
  int Stop();

  // What it wrote so far (when captured).
  const std::string& Output();
  // Waits until a whole line of its output equals `line`; false at the limit or when it ended first.
  bool WaitForLine(const std::string& line, std::chrono::milliseconds limit);
  // The first whole line of its output that `wanted` accepts; nullopt at the limit or when it ended first.
  std::optional<std::string> WaitForLine(const std::function<bool(const std::string&)>& wanted,
                                         std::chrono::milliseconds limit);

 private:
  void ReadAvailable(std::chrono::milliseconds wait);
  bool Reap(bool block);

  pid_t mPid = -1;
  int mOutput = -1;
  std::string mCaptured;
  std::optional<int> mStatus;
};

// Runs a program to its end (or the limit, after which it is stopped) and gives its exit status and output.
struct SRunResult {
  std::optional<int> status;  // nullopt: stopped at the limit
  std::string output;
};
SRunResult RunToEnd(const SChildOptions& options, std::chrono::milliseconds limit);

}  // namespace KZTool
