/*
 * Builds the new contents of a file under a temporary name and puts them in place with a rename.
 * Open must succeed before anything is written through GetStream, and Commit comes last.
 * mTemporary names the file to clean up, and mCommitted tells the destructor that the rename has
 * already used it up.
 */
#include "librarian/model/LibraryFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

// A symbolic link is replaced through: the file it names gets the new contents.
std::string ResolvedTarget(const std::string& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error)) return target;
  const auto resolved = std::filesystem::weakly_canonical(target, error);
  return error ? target : resolved.string();
}

}  // namespace

CLibraryFileWriter::CLibraryFileWriter(std::string target) : mTarget(ResolvedTarget(target)) {}

CLibraryFileWriter::~CLibraryFileWriter() {
  if (!mCommitted) Discard();
}

bool CLibraryFileWriter::Open() {
  // The new file keeps the permissions of the one it replaces; a new one gets the usual ones.
  struct stat former {};
  const bool replaces = ::stat(mTarget.c_str(), &former) == 0;
  // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
  const mode_t mode = replaces ? (former.st_mode & 07777) : 0666;

  std::random_device randomDevice;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x~", static_cast<unsigned>(randomDevice()));
    const std::string candidate = mTarget + suffix;
    // O_EXCL makes the call fail with EEXIST when the name is taken, so a stranger's file is not
    // overwritten and another random suffix is tried.
    const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    // Set only once the file was created here, so Discard cannot unlink a file that belongs to
    // someone else.
    mTemporary = candidate;
    // open() applies the umask to the mode, so a replaced file's exact bits have to be set again;
    // a new file keeps the masked ones.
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

bool CLibraryFileWriter::Commit() {
  if (mTemporary.empty() || !mStream.is_open()) return false;
  // Closing flushes the last buffered bytes and can fail too, so the state is tested both before
  // and after it.
  const bool written = mStream.good();
  mStream.close();
  if (!written || mStream.fail()) return false;
  if (std::rename(mTemporary.c_str(), mTarget.c_str()) != 0) return false;
  mCommitted = true;
  return true;
}

void CLibraryFileWriter::Discard() {
  if (mStream.is_open()) mStream.close();
  if (!mTemporary.empty()) ::unlink(mTemporary.c_str());
  mTemporary.clear();
}
