// Inputs that are no ordinary file (a folder, a named pipe, a file far larger than memory) and places where a
// save may fail (a full disk; permissions, which need a run as an ordinary user, since root passes over them).
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace KZTest {

// Larger than any memory, yet it takes no room on the disk: every byte reads as 0.
constexpr std::uintmax_t kHugeFileSize = std::uintmax_t(1) << 40;

// Extends the file (made empty when missing) to that size; false when the file system cannot hold it.
inline bool MakeSparseFile(const std::filesystem::path& path, std::uintmax_t size = kHugeFileSize) {
  std::error_code error;
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary);
  std::filesystem::resize_file(path, size, error);
  return !error;
}

// A named pipe whose bytes a thread of its own hands to the first reader that opens it.
class CPipeFeeder {
 public:
  CPipeFeeder(std::filesystem::path path, std::vector<unsigned char> bytes) : mPath(std::move(path)) {
    if (::mkfifo(mPath.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // A reader that stops early must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    mThread = std::thread([this, bytes = std::move(bytes)] {
      // Opened without blocking, so that a reader that never comes does not keep the thread.
      int fd = -1;
      while (fd < 0 && !mStop) {
        fd = ::open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != ENXIO) return;
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (fd < 0) return;
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
  }
  ~CPipeFeeder() {
    mStop = true;
    mThread.join();
    ::unlink(mPath.c_str());
  }
  CPipeFeeder(const CPipeFeeder&) = delete;
  CPipeFeeder& operator=(const CPipeFeeder&) = delete;
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

// Lowers the largest file size this process may write, as a full disk would stop a save half-way.
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &mFormer);
    mFormerHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mFormer;
    limit.rlim_cur = bytes;
    mActive = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~CFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &mFormer);
    std::signal(SIGXFSZ, mFormerHandler);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
  bool IsActive() const { return mActive; }

 private:
  rlimit mFormer{};
  void (*mFormerHandler)(int) = nullptr;
  bool mActive = false;
};

// Runs body in a child process, as the user nobody when we are root, so that folder permissions count;
// the child's result (0 to 255), or -1 when it could not run or did not end normally.
inline int RunAsOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(255);
    ::_exit(body() & 0xFF);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace KZTest
