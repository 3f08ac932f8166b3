/*
 * Gives folders numeric IDs and finds them again, using two in-memory maps backed by a text file
 * that only grows. A lookup tries the maps first, then merges the file into them under a shared
 * lock; if a path is still unknown, it gets a new ID and a record appended under an exclusive
 * lock. IdOf and PathOf hold mMutex around all of this, while the private methods take no mutex
 * themselves and rely on their caller holding it. The root is answered directly and never enters
 * the maps or the file.
 */
#include "Platform/Toolbox/FolderCatalog.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Platform/Toolbox/Files.h"

namespace {

// A record is "<id> TAB <path> LF"; the path's own TAB, CR, LF and "%" are written as %XX.
std::string EscapePath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    // Escaping "%" itself keeps the text reversible: "/a%b" is stored as "/a%25b", so a "%" in a
    // record always starts an escape.
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses EscapePath, so "%09" gives back a TAB. Returns false for an escape that is cut short or
// not hexadecimal; path then holds only the part decoded so far and must not be used.
bool UnescapePath(std::string_view text, std::string& path) {
  path.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      path += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseId(std::string_view text, SInt32& id) {
  // Ten digits are enough for INT32_MAX (2147483647), and even 9999999999 fits the 64-bit value,
  // so the sum cannot overflow before the range check below.
  if (text.empty() || text.size() > 10) return false;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > INT32_MAX) return false;
  id = static_cast<SInt32>(value);
  return true;
}

// Reads from offset 0 whatever the descriptor's own position is. A read error ends the loop like
// the end of the file, and what was read so far is returned.
std::string ReadWhole(int fd) {
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  while (true) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return text;
}

bool WriteWhole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may accept fewer bytes than it was given, so each round continues after the bytes
    // already done.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The catalog file opened and locked for as long as the object lives.
class LockedFile {
 public:
  LockedFile(const std::filesystem::path& file, bool create) {
    // O_APPEND puts each write at the current end of the file, even after ReadWhole or when
    // another program has added to it. Without create, a missing file is not made and Fd() stays
    // -1, which callers must check.
    mFd = ::open(file.c_str(), create ? (O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC), 0644);
    if (mFd < 0) return;
    // A signal can interrupt the wait for the lock; only other errors give up, and then the object
    // holds no descriptor.
    while (::flock(mFd, create ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) {
        ::close(mFd);
        mFd = -1;
        return;
      }
    }
  }
  ~LockedFile() {
    if (mFd >= 0) ::close(mFd);  // closing releases the lock
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  int Fd() const { return mFd; }

 private:
  int mFd = -1;
};

}  // namespace

CFolderCatalog::CFolderCatalog(std::filesystem::path configurationFolder) {
  // With no folder mFile stays empty, which makes Reload do nothing and Allocate skip the file.
  if (!configurationFolder.empty()) mFile = configurationFolder / kFileName;
}

void CFolderCatalog::Remember(SInt32 id, const std::string& path) {
  // The first record of an ID or a path wins, so later duplicates cannot move a folder.
  if (mPaths.count(id) != 0 || mIds.count(path) != 0) return;
  // Both maps are filled together, so each remains the exact inverse of the other.
  mPaths.emplace(id, path);
  mIds.emplace(path, id);
}

// Can run over the whole file again and again, because Remember ignores pairs it already has. A
// malformed line is skipped without stopping the rest.
void CFolderCatalog::MergeRecords(const std::string& records) {
  std::size_t start = 0;
  while (start < records.size()) {
    const std::size_t end = records.find('\n', start);
    if (end == std::string::npos) break;  // a record still being written
    const std::string_view line(records.data() + start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    SInt32 id = 0;
    std::string path;
    // IDs below kFirstId are refused, so no record can redefine the reserved fsRtParID (1) and
    // fsRtDirID (2).
    if (!ParseId(line.substr(0, tab), id) || id < kFirstId) continue;
    if (!UnescapePath(line.substr(tab + 1), path) || path.empty() || path.front() != '/') continue;
    Remember(id, path);
  }
}

void CFolderCatalog::Reload() {
  if (mFile.empty()) return;
  const LockedFile file(mFile, false);
  if (file.Fd() >= 0) MergeRecords(ReadWhole(file.Fd()));
}

SInt32 CFolderCatalog::NextId() const {
  // The map is ordered by ID, so its last entry has the highest: with 100, 101 and 105 known the
  // next is 106, and gaps are not reused.
  return mPaths.empty() ? kFirstId : std::max(kFirstId, mPaths.rbegin()->first + 1);
}

SInt32 CFolderCatalog::Allocate(const std::string& path) {
  if (!mFile.empty()) {
    std::error_code error;
    std::filesystem::create_directories(mFile.parent_path(), error);
    // The exclusive lock spans reading, choosing the ID and writing; if it were released in
    // between, two programs could pick the same number.
    const LockedFile file(mFile, true);
    if (file.Fd() >= 0) {
      // Another program may have added records since the last read.
      MergeRecords(ReadWhole(file.Fd()));
      // Another program may have recorded this very path while this one waited for the lock.
      if (const auto found = mIds.find(path); found != mIds.end()) return found->second;
      const SInt32 id = NextId();
      if (WriteWhole(file.Fd(), std::to_string(id) + '\t' + EscapePath(path) + '\n')) {
        Remember(id, path);
        return id;
      }
    }
  }
  // Not kept for later runs, but the ID still serves this one.
  const SInt32 id = NextId();
  Remember(id, path);
  return id;
}

SInt32 CFolderCatalog::IdOf(const std::filesystem::path& folder) {
  // Normalizing works on the text alone: "/a/./b" becomes "/a/b", but links are not resolved and a
  // trailing slash remains, giving a different key.
  const std::string path = folder.lexically_normal().string();
  if (path == "/") return fsRtDirID;
  try {
    const std::lock_guard lock(mMutex);
    if (const auto found = mIds.find(path); found != mIds.end()) return found->second;
    Reload();
    if (const auto found = mIds.find(path); found != mIds.end()) return found->second;
    return Allocate(path);
  } catch (const std::exception&) {
    // A failure such as running out of memory becomes 0, which FindFolder reports as ioErr.
    return 0;
  }
}

std::filesystem::path CFolderCatalog::PathOf(SInt32 id) {
  if (id == fsRtDirID) return "/";
  try {
    const std::lock_guard lock(mMutex);
    auto found = mPaths.find(id);
    if (found == mPaths.end()) {
      // An ID unknown here may have been added to the file by another program since the last read.
      Reload();
      found = mPaths.find(id);
    }
    return found == mPaths.end() ? std::filesystem::path() : std::filesystem::path(found->second);
  } catch (const std::exception&) {
    return {};
  }
}

std::filesystem::path UserConfigurationFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') return config;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".config";
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  // pw_dir points into buffer, so the path is built, and its text copied, before buffer goes away.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && result->pw_dir[0] == '/') {
    return std::filesystem::path(result->pw_dir) / ".config";
  }
  return {};
}

CFolderCatalog& FolderCatalog() {
  static CFolderCatalog catalog(UserConfigurationFolder());
  return catalog;
}
