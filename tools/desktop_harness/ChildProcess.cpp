/*
 * Starts a program in its own process group, collects its output through a pipe and makes sure it
 * is ended and reaped. The constructor forks and learns through a second pipe whether exec worked;
 * after that Reap is where the exit status is obtained and ReadAvailable is where output is
 * gathered. The waiting methods poll these two in short steps until a result or the limit. Once
 * mStatus is set the process is gone, and once mOutput is -1 there is no more to read.
 */
#include "tools/desktop_harness/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace KZTool {

namespace {

using Clock = std::chrono::steady_clock;

// Changes are applied in order over the inherited variables, so the last entry for a name wins and
// each name occurs once in the result.
std::vector<std::string> EnvironmentWith(const SChildOptions& options) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : options.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers refer into `texts`, which must stay alive and unchanged until exec; the null at the
// end is how exec finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CChildProcess::CChildProcess(const SChildOptions& options) {
  if (options.argv.empty()) throw std::runtime_error("no program to start");
  std::vector<std::string> arguments = options.argv;
  // Everything exec needs is built before the fork, so the child does not allocate memory, which
  // could block if another thread held the allocator's lock.
  std::vector<std::string> environment = EnvironmentWith(options);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  int output[2] = {-1, -1};
  int failure[2] = {-1, -1};  // the child's errno when exec fails; closed by a successful exec
  const auto closeAll = [&output, &failure] {
    for (const int descriptor : {output[0], output[1], failure[0], failure[1]}) {
      if (descriptor >= 0) ::close(descriptor);
    }
  };
  // Close-on-exec keeps the pipe ends out of the started program. The copies dup2 makes on
  // standard output and error do not inherit the flag, so those stay open.
  if ((options.captureOutput && ::pipe2(output, O_CLOEXEC) != 0) || ::pipe2(failure, O_CLOEXEC) != 0) {
    const int error = errno;
    closeAll();
    throw std::runtime_error(std::string("pipe: ") + std::strerror(error));
  }
  const pid_t parent = ::getpid();
  mPid = ::fork();
  if (mPid < 0) {
    const int error = errno;
    closeAll();
    throw std::runtime_error(std::string("fork: ") + std::strerror(error));
  }
  if (mPid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the death signal was requested, and then it would not come;
    // a changed parent ID shows this.
    if (::getppid() != parent) ::_exit(127);
    if (options.captureOutput) {
      ::dup2(output[1], STDOUT_FILENO);
      ::dup2(output[1], STDERR_FILENO);
    }
    if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) {
      const int error = errno;
      [[maybe_unused]] const ssize_t written = ::write(failure[1], &error, sizeof error);
      ::_exit(127);
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(failure[1], &error, sizeof error);
    ::_exit(127);
  }
  ::setpgid(mPid, mPid);  // also from here, so that the group exists before any signal is sent
  ::close(failure[1]);
  int error = 0;
  // Blocks until the child has either started the program or failed. A successful exec closes the
  // last write end and gives 0 bytes; a failure gives the whole errno. This works only because the
  // parent closed its own write end first.
  const ssize_t got = ::read(failure[0], &error, sizeof error);
  ::close(failure[0]);
  if (options.captureOutput) {
    ::close(output[1]);
    mOutput = output[0];
  }
  if (got == sizeof error) {
    // The destructor does not run for a constructor that throws, so the child is reaped and the
    // pipe closed here.
    Reap(true);
    if (mOutput >= 0) ::close(mOutput);
    throw std::runtime_error("cannot start " + options.argv[0] + ": " + std::strerror(error));
  }
}

CChildProcess::~CChildProcess() {
  Stop();
  if (mOutput >= 0) ::close(mOutput);
}

bool CChildProcess::Reap(bool block) {
  // A process can be waited for only once, so the stored status answers later calls.
  if (mStatus) return true;
  int status = 0;
  pid_t done = ::waitpid(mPid, &status, block ? 0 : WNOHANG);
  while (done < 0 && errno == EINTR) done = ::waitpid(mPid, &status, block ? 0 : WNOHANG);
  // With WNOHANG, 0 means still running; a failed wait also counts as not reaped.
  if (done != mPid) return false;
  // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
  mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

std::optional<int> CChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!Reap(false)) {
    if (Clock::now() >= end) return std::nullopt;
    // Reading while waiting is needed: a program that fills the pipe would block on its next write
    // and not end before the limit.
    ReadAvailable(std::chrono::milliseconds(10));
  }
  ReadAvailable(std::chrono::milliseconds(0));
  return mStatus;
}

bool CChildProcess::IsRunning() { return !Reap(false); }

void CChildProcess::Signal(int signal) {
  // After reaping, the system may give the ID to another process, so nothing is sent then. Unlike
  // Stop, this reaches the program alone, not its group.
  if (!mStatus) ::kill(mPid, signal);
}

int CChildProcess::Stop() {
  if (!Reap(false)) {
    ::kill(-mPid, SIGTERM);
    if (!Wait(std::chrono::seconds(3))) {
      ::kill(-mPid, SIGKILL);
      Reap(true);
    }
  }
  // Whatever the program started in its group goes too.
  ::kill(-mPid, SIGKILL);
  ReadAvailable(std::chrono::milliseconds(0));
  return mStatus.value_or(-1);
}

void CChildProcess::ReadAvailable(std::chrono::milliseconds wait) {
  if (mOutput < 0) {
    // Without output to poll, sleeping keeps the callers' loops from spinning.
    if (wait.count() > 0) std::this_thread::sleep_for(wait);
    return;
  }
  pollfd ready{mOutput, POLLIN, 0};
  int timeout = int(wait.count());
  while (::poll(&ready, 1, timeout) > 0 && (ready.revents & (POLLIN | POLLHUP)) != 0) {
    char buffer[4096];
    const ssize_t got = ::read(mOutput, buffer, sizeof buffer);
    // End of output or a read error closes the pipe for good; text captured before stays
    // available.
    if (got <= 0) {
      ::close(mOutput);
      mOutput = -1;
      return;
    }
    mCaptured.append(buffer, std::size_t(got));
    // Only the first poll waits; later rounds take just what is already there.
    timeout = 0;
  }
}

const std::string& CChildProcess::Output() {
  ReadAvailable(std::chrono::milliseconds(0));
  return mCaptured;
}

bool CChildProcess::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
  return WaitForLine([&line](const std::string& candidate) { return candidate == line; }, limit).has_value();
}

std::optional<std::string> CChildProcess::WaitForLine(const std::function<bool(const std::string&)>& wanted,
                                                      std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (true) {
    ReadAvailable(std::chrono::milliseconds(10));
    // Each pass scans from the beginning, so a line written before the call matches too, and the
    // same line matches again in a later call.
    std::size_t start = 0;
    while (start < mCaptured.size()) {
      const std::size_t stop = mCaptured.find('\n', start);
      // An unfinished last line is not offered until its line end arrives.
      if (stop == std::string::npos) break;
      const std::string candidate = mCaptured.substr(start, stop - start);
      if (wanted(candidate)) return candidate;
      start = stop + 1;
    }
    // Checked after reading and scanning, so even a zero limit looks once. An ended program is not
    // enough while the pipe is open, since its last lines may still be unread.
    if (Clock::now() >= end || (mOutput < 0 && !IsRunning())) return std::nullopt;
  }
}

SRunResult RunToEnd(const SChildOptions& options, std::chrono::milliseconds limit) {
  CChildProcess child(options);
  SRunResult result;
  result.status = child.Wait(limit);
  // The status stays empty although Stop obtains one, which is how the caller tells a timeout from
  // an exit.
  if (!result.status) child.Stop();
  result.output = child.Output();
  return result;
}

}  // namespace KZTool
