// Writes that fail as they do on a user's machine, for the tests of savers: a full disk (the largest file
// this process may write is lowered) and a folder that takes no new files (also when the tests run as root,
// whose override of file permissions the calling thread gives up meanwhile). Each restores everything at
// destruction; IsActive tells whether the failure could be set up.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <utility>

namespace KZTest {

// Lowers the largest file size this process may write, as a full disk would stop a save half-way.
class StFileSizeLimit {
 public:
  explicit StFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &mFormer);
    mFormerHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mFormer;
    limit.rlim_cur = bytes;
    mActive = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~StFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &mFormer);
    std::signal(SIGXFSZ, mFormerHandler);
  }
  StFileSizeLimit(const StFileSizeLimit&) = delete;
  StFileSizeLimit& operator=(const StFileSizeLimit&) = delete;
  bool IsActive() const { return mActive; }

 private:
  rlimit mFormer{};
  void (*mFormerHandler)(int) = nullptr;
  bool mActive = false;
};

// The folder's permissions allow reading and listing only, and the calling thread loses the capability that
// lets root write anyway.
class StUnwritableFolder {
 public:
  explicit StUnwritableFolder(std::filesystem::path folder) : mFolder(std::move(folder)) {
    struct stat info {};
    if (::stat(mFolder.c_str(), &info) != 0) return;
    mFormerMode = info.st_mode & 07777;
    ::chmod(mFolder.c_str(), 0555);
    mHaveCapabilities = ::syscall(SYS_capget, &mHeader, mCapabilities) == 0;
    if (mHaveCapabilities) {
      __user_cap_data_struct lowered[2] = {mCapabilities[0], mCapabilities[1]};
      lowered[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
      ::syscall(SYS_capset, &mHeader, lowered);
    }
    // Whether it worked: a new file cannot be made there.
    const std::filesystem::path probe = mFolder / ".probe";
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
      ::unlink(probe.c_str());
    }
    mActive = descriptor < 0;
  }
  ~StUnwritableFolder() {
    if (mHaveCapabilities) ::syscall(SYS_capset, &mHeader, mCapabilities);
    if (mFormerMode != 0) ::chmod(mFolder.c_str(), mFormerMode);
  }
  StUnwritableFolder(const StUnwritableFolder&) = delete;
  StUnwritableFolder& operator=(const StUnwritableFolder&) = delete;
  bool IsActive() const { return mActive; }

 private:
  std::filesystem::path mFolder;
  mode_t mFormerMode = 0;
  __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct mCapabilities[2]{};
  bool mHaveCapabilities = false;
  bool mActive = false;
};

}  // namespace KZTest
