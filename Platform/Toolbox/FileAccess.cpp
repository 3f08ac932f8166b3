// Creating, opening, reading, writing and deleting files; open files are known by reference numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>

#include "Platform/Toolbox/FileNames.h"
#include "Platform/Toolbox/Files.h"

namespace fs = std::filesystem;
using namespace FileNames;

namespace {

// Copies may leave the table freely: they all name one descriptor and so share its file position,
// which is why no mark is kept here. Device and inode tell which file it is, whatever path led to
// it.
struct OpenFile {
  int fd = -1;
  bool canWrite = false;
  dev_t device = 0;
  ino_t inode = 0;
};

// Reference numbers are our own, never raw descriptors, so a stray number cannot reach another
// descriptor of the process.
class OpenFileTable {
 public:
  // Takes the lowest free number from 1 to 32766, so with 1 and 3 open the next file gets 2. When
  // none is free, refNum is left alone and the caller still has to close the descriptor.
  OSErr Add(const OpenFile& file, FSIORefNum& refNum) {
    const std::lock_guard lock(mMutex);
    for (FSIORefNum candidate = 1; candidate < INT16_MAX; ++candidate) {
      if (mFiles.count(candidate) == 0) {
        mFiles.emplace(candidate, file);
        refNum = candidate;
        return noErr;
      }
    }
    return tmfoErr;
  }

  // Copies the entry under the lock, so that the slower reading and writing can run without it.
  bool Find(FSIORefNum refNum, OpenFile& file) {
    const std::lock_guard lock(mMutex);
    const auto found = mFiles.find(refNum);
    if (found == mFiles.end()) return false;
    file = found->second;
    return true;
  }

  // Hands the descriptor over to the caller, who must close it.
  bool Remove(FSIORefNum refNum, OpenFile& file) {
    const std::lock_guard lock(mMutex);
    const auto found = mFiles.find(refNum);
    if (found == mFiles.end()) return false;
    file = found->second;
    mFiles.erase(found);
    return true;
  }

  // Whether the file is open, and whether for writing.
  bool IsOpen(dev_t device, ino_t inode, bool forWriting) {
    const std::lock_guard lock(mMutex);
    for (const auto& [refNum, file] : mFiles) {
      // Inode numbers are unique only within one device, so both are compared; a hard link to the
      // same file matches too.
      if (file.device == device && file.inode == inode && (!forWriting || file.canWrite)) return true;
    }
    return false;
  }

 private:
  std::mutex mMutex;
  std::map<FSIORefNum, OpenFile> mFiles;
};

OpenFileTable& OpenFiles() {
  static OpenFileTable table;
  return table;
}

// Must directly follow the failed call, before another one can change errno.
OSErr LastError() { return ErrorOfErrno(errno); }

OSErr ExistingItem(const FSSpec* spec, fs::path& path, struct stat& info) {
  if (spec == nullptr) return paramErr;
  if (const OSErr error = PathOfSpec(*spec, path); error != noErr) return error;
  // lstat looks at a symbolic link itself, so FSpDelete removes the link and not what it points
  // to.
  if (::lstat(path.c_str(), &info) != 0) return LastError();
  return noErr;
}

OSErr FileSize(int fd, off_t& size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return LastError();
  size = info.st_size;
  return noErr;
}

}  // namespace

OSErr FSpCreate(const FSSpec* spec, OSType, OSType, ScriptCode) {
  if (spec == nullptr) return paramErr;
  fs::path path;
  if (const OSErr error = PathOfSpec(*spec, path); error != noErr) return error;
  // O_EXCL makes the check and the creation one step: an existing item gives EEXIST, hence
  // dupFNErr, and keeps its contents.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // PathOfSpec has already found the folder, so ENOENT means that it has gone since: a missing
  // folder, not a missing file.
  if (fd < 0) return errno == ENOENT ? OSErr(dirNFErr) : LastError();
  ::close(fd);
  return noErr;
}

OSErr FSpDirCreate(const FSSpec* spec, ScriptCode, SInt32* createdDirID) {
  if (spec == nullptr) return paramErr;
  fs::path path;
  if (const OSErr error = PathOfSpec(*spec, path); error != noErr) return error;
  if (::mkdir(path.c_str(), 0777) != 0) return errno == ENOENT ? OSErr(dirNFErr) : LastError();
  // Asked for only after mkdir, since IdOfFolder needs an existing folder. An ID of 0 is reported
  // as ioErr, but the folder stays on disk.
  const SInt32 id = IdOfFolder(path);
  if (createdDirID != nullptr) *createdDirID = id;
  return id == 0 ? ioErr : noErr;
}

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, FSIORefNum* refNum) {
  if (spec == nullptr || refNum == nullptr) return paramErr;
  if (permission < fsCurPerm || permission > fsRdWrShPerm) return paramErr;
  fs::path path;
  if (const OSErr error = PathOfSpec(*spec, path); error != noErr) return error;

  OpenFile file;
  file.canWrite = permission != fsRdPerm;
  file.fd = ::open(path.c_str(), (file.canWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  // fsCurPerm first tries for writing and settles for reading when that is denied or the disk is
  // read-only; a caller that asked for writing outright gets the error instead.
  if (file.fd < 0 && permission == fsCurPerm && (errno == EACCES || errno == EROFS)) {
    file.canWrite = false;
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (file.fd < 0) return LastError();

  struct stat info {};
  OSErr error = ::fstat(file.fd, &info) == 0 ? OSErr(noErr) : LastError();
  // A folder can be opened for reading, so a successful open does not prove a file. From here on
  // no step returns early, because the descriptor must be closed at the end on any error.
  if (error == noErr && !S_ISREG(info.st_mode)) error = notAFileErr;
  file.device = info.st_dev;
  file.inode = info.st_ino;
  // One writer at a time, unless it asked to share.
  if (error == noErr && file.canWrite && permission != fsRdWrShPerm &&
      OpenFiles().IsOpen(file.device, file.inode, true)) {
    // Sharing excuses only the opener that asks for it: its entry still counts as a writer, so a
    // later fsCurPerm open of a writable file fails here.
    error = opWrErr;
  }
  if (error == noErr) error = OpenFiles().Add(file, *refNum);
  if (error != noErr) ::close(file.fd);
  return error;
}

OSErr FSpDelete(const FSSpec* spec) {
  fs::path path;
  struct stat info {};
  if (const OSErr error = ExistingItem(spec, path, info); error != noErr) return error;
  // rmdir takes only an empty folder; ENOTEMPTY comes back as fBsyErr.
  if (S_ISDIR(info.st_mode)) return ::rmdir(path.c_str()) == 0 ? OSErr(noErr) : LastError();
  if (OpenFiles().IsOpen(info.st_dev, info.st_ino, false)) return fBsyErr;
  return ::unlink(path.c_str()) == 0 ? OSErr(noErr) : LastError();
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info) {
  if (info == nullptr) return paramErr;
  fs::path path;
  struct stat status {};
  if (const OSErr error = ExistingItem(spec, path, status); error != noErr) return error;
  if (S_ISDIR(status.st_mode)) return fnfErr;
  *info = FInfo();
  return noErr;
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info) {
  if (info == nullptr) return paramErr;
  fs::path path;
  struct stat status {};
  if (const OSErr error = ExistingItem(spec, path, status); error != noErr) return error;
  return S_ISDIR(status.st_mode) ? fnfErr : noErr;
}

OSErr FSRead(FSIORefNum refNum, SInt32* count, void* buffer) {
  if (count == nullptr || *count < 0 || (*count > 0 && buffer == nullptr)) return paramErr;
  OpenFile file;
  if (!OpenFiles().Find(refNum, file)) return rfNumErr;
  const SInt32 wanted = *count;
  SInt32 done = 0;
  // One read may bring less than asked, so it repeats until the count is met or the file ends.
  // Asking for 100 bytes with 60 left reads 60, then 0, and returns eofErr with a count of 60.
  // Asking for 0 bytes gives noErr even at the end.
  while (done < wanted) {
    const ssize_t n = ::read(file.fd, static_cast<char*>(buffer) + done, static_cast<std::size_t>(wanted - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *count = done;
      return ioErr;
    }
    if (n == 0) break;
    done += static_cast<SInt32>(n);
  }
  *count = done;
  return done < wanted ? eofErr : noErr;
}

OSErr FSWrite(FSIORefNum refNum, SInt32* count, const void* buffer) {
  if (count == nullptr || *count < 0 || (*count > 0 && buffer == nullptr)) return paramErr;
  OpenFile file;
  if (!OpenFiles().Find(refNum, file)) return rfNumErr;
  if (!file.canWrite) return wrPermErr;
  const SInt32 wanted = *count;
  SInt32 done = 0;
  while (done < wanted) {
    const ssize_t n =
        ::write(file.fd, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(wanted - done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, or the loop would never end. The count then tells
    // how much did reach the file.
    if (n <= 0) {
      *count = done;
      return n < 0 ? ErrorOfErrno(errno) : OSErr(ioErr);
    }
    done += static_cast<SInt32>(n);
  }
  *count = done;
  return noErr;
}

OSErr GetEOF(FSIORefNum refNum, SInt32* logEOF) {
  if (logEOF == nullptr) return paramErr;
  OpenFile file;
  if (!OpenFiles().Find(refNum, file)) return rfNumErr;
  off_t size = 0;
  if (const OSErr error = FileSize(file.fd, size); error != noErr) return error;
  if (size > INT32_MAX) return posErr;  // beyond what a 32-bit length can say
  *logEOF = static_cast<SInt32>(size);
  return noErr;
}

OSErr SetEOF(FSIORefNum refNum, SInt32 logEOF) {
  if (logEOF < 0) return paramErr;
  OpenFile file;
  if (!OpenFiles().Find(refNum, file)) return rfNumErr;
  if (!file.canWrite) return wrPermErr;
  if (::ftruncate(file.fd, logEOF) != 0) return LastError();
  // ftruncate leaves the mark where it was. With the mark at 500 and a new length of 200 it is
  // pulled back to 200, or the next write would leave a gap of zeros.
  const off_t mark = ::lseek(file.fd, 0, SEEK_CUR);
  if (mark > logEOF) ::lseek(file.fd, logEOF, SEEK_SET);
  return noErr;
}

OSErr GetFPos(FSIORefNum refNum, SInt32* filePos) {
  if (filePos == nullptr) return paramErr;
  OpenFile file;
  if (!OpenFiles().Find(refNum, file)) return rfNumErr;
  const off_t mark = ::lseek(file.fd, 0, SEEK_CUR);
  if (mark < 0) return LastError();
  if (mark > INT32_MAX) return posErr;
  *filePos = static_cast<SInt32>(mark);
  return noErr;
}

OSErr SetFPos(FSIORefNum refNum, SInt16 posMode, SInt32 posOffset) {
  OpenFile file;
  if (!OpenFiles().Find(refNum, file)) return rfNumErr;
  off_t size = 0;
  if (const OSErr error = FileSize(file.fd, size); error != noErr) return error;
  const off_t mark = ::lseek(file.fd, 0, SEEK_CUR);
  if (mark < 0) return LastError();
  off_t target = 0;
  switch (posMode) {
    case fsAtMark: return noErr;
    case fsFromStart: target = posOffset; break;
    // Offsets from the end are normally negative: size 100 and offset -10 give 90.
    case fsFromLEOF: target = size + posOffset; break;
    case fsFromMark: target = mark + posOffset; break;
    default: return paramErr;
  }
  // Refused before any seek, so the mark has not moved.
  if (target < 0) return posErr;
  // A mark past the end stops at the end.
  const bool pastEnd = target > size;
  // With size 100, mark 80 and an offset of 30 from the mark, the target 110 becomes 100 and the
  // result is eofErr, although the mark has moved.
  if (::lseek(file.fd, pastEnd ? size : target, SEEK_SET) < 0) return LastError();
  return pastEnd ? eofErr : noErr;
}

OSErr FSClose(FSIORefNum refNum) {
  OpenFile file;
  // Taken out of the table before closing: the system may give the same descriptor to the next
  // file opened, and an old entry would then reach that file.
  if (!OpenFiles().Remove(refNum, file)) return rfNumErr;
  return ::close(file.fd) == 0 ? noErr : ioErr;
}
