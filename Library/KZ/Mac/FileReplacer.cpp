#include "Library/KZ/Mac/FileReplacer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace KZ {

namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

// The file a path finally names, its links followed one by one, so that a link whose file is not there yet
// still leads to where that file belongs; empty for links that go round in a circle.
std::string FinalTarget(const std::string& path) {
  fs::path current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) return current.string();
    const fs::path next = fs::read_symlink(current, error);
    if (error) return std::string();
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return std::string();
}

// A short name, so that it fits wherever the target's name fits; hidden, so that a dialog does not show it.
std::string TemporaryBeside(const std::string& target, std::mt19937& random) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".kz";
  for (int i = 0; i < 6; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
  const fs::path folder = fs::path(target).parent_path();
  return (folder.empty() ? fs::path(name) : folder / name).string();
}

// Errors that say the folder takes no new file, while its files may still be written.
bool FolderRefusesNewFiles(int error) { return error == EACCES || error == EPERM; }

// Puts the written bytes on the disk before the new file takes the target's name, so that a power loss after
// the rename cannot leave an empty file where the former one was.
bool SyncToDisk(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  return synced;
}

}  // namespace

CFileReplacer::CFileReplacer(const std::string& target, EInPlace inPlace)
    : mTarget(FinalTarget(target)), mInPlaceRule(inPlace) {}

CFileReplacer::~CFileReplacer() {
  if (!mCommitted) Discard();
}

bool CFileReplacer::Open() {
  if (mTarget.empty()) return false;
  // The new file keeps the permissions of the one it replaces; a new one gets the usual ones.
  struct stat former {};
  const bool replaces = ::stat(mTarget.c_str(), &former) == 0;
  if (replaces && S_ISDIR(former.st_mode)) return false;
  const mode_t mode = replaces ? (former.st_mode & 07777) : 0666;

  std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = TemporaryBeside(mTarget, random);
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      if (!FolderRefusesNewFiles(errno) || mInPlaceRule == EInPlace::Never) return false;
      // Nothing beside the target can be made: the target itself is written, as without a new file.
      mStream.open(mTarget, std::ios::out | std::ios::binary | std::ios::trunc);
      mInPlace = mStream.is_open();
      return mInPlace;
    }
    mTemporary = candidate;
    const bool modeKept = !replaces || ::fchmod(descriptor, mode) == 0;
    ::close(descriptor);
    if (!modeKept) break;
    mStream.open(mTemporary, std::ios::out | std::ios::binary | std::ios::trunc);
    if (mStream.is_open()) return true;
    break;
  }
  Discard();
  return false;
}

bool CFileReplacer::Commit() {
  if ((mTemporary.empty() && !mInPlace) || !mStream.is_open()) return false;
  const bool written = mStream.good();
  mStream.close();
  if (!written || mStream.fail()) return false;
  if (!mInPlace && (!SyncToDisk(mTemporary) || std::rename(mTemporary.c_str(), mTarget.c_str()) != 0)) return false;
  mCommitted = true;
  return true;
}

void CFileReplacer::Discard() {
  if (mStream.is_open()) mStream.close();
  if (!mTemporary.empty()) ::unlink(mTemporary.c_str());
  mTemporary.clear();
}

}  // namespace KZ
