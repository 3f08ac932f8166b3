// Removing, renaming, copying, making folders and opening items to everybody.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "Library/KZ/Mac/FileObjects.h"
#include "Library/KZ/Mac/FileSystem.h"
#include "Library/KZ/Mac/FileSystemInternal.h"
#include "Library/KZ/Mac/Trace.h"

namespace fs = std::filesystem;

namespace KZ {

using FileSystemDetail::Resolve;
using FileSystemDetail::Text;

namespace {

// Removes, renames and copies items, makes folders and opens items to everybody. RemoveFile,
// RemoveDirectoryX, CopyFileX and CopyDirectory first resolve the path and compare its kind with
// the one they are meant for, then leave whole folders to DeleteObjects and copies to CopyObject.
// CopyFileR stands apart: it writes straight into the destination, so a copy that fails midway
// leaves that file incomplete. SetPermission serves AllowAccessAll directly, and copies and new
// folders when allowAll is set; in those two cases its failure does not change the result.
constexpr mode_t kFolderModeAll = 0777;
// No execute bit: a program opened to everybody loses the one it had. Folders need theirs, since
// without it nobody could enter them.
constexpr mode_t kFileModeAll = 0666;

bool SameItem(const std::string& a, const std::string& b) {
  std::error_code error;
  // Compares the items themselves, not their names, so two spellings or a link and its target
  // count as the same. A destination that does not exist yet gives false.
  return fs::equivalent(a, b, error) && !error;
}

// The folder that is to receive `destination`; it must exist.
bool ParentFolderOf(const std::string& destination, bool asFolder, fs::path& outParent) {
  std::error_code error;
  fs::path item = fs::absolute(destination, error).lexically_normal();
  // A trailing slash leaves the last element empty. "/a/b/" is therefore refused for a file, while
  // for a folder it is cut to "/a/b", with "/a" as the parent.
  if (error || (!item.has_filename() && !asFolder)) return false;
  if (!item.has_filename()) item = item.parent_path();
  if (item == item.root_path()) return false;
  outParent = item.parent_path();
  return fs::is_directory(outParent, error);
}

bool SetPermission(const fs::path& item, mode_t folderMode, mode_t fileMode, bool followLink) {
  struct stat info {};
  // followLink is true only for the path a caller named; items found inside a folder are looked at
  // with lstat, so that links show up as links. The check below depends on this, since chmod would
  // go through a link to its target.
  if ((followLink ? ::stat(item.c_str(), &info) : ::lstat(item.c_str(), &info)) != 0) {
    TRACE("FSGetCatalogInfo() failed: %d \n", errno);
    return false;
  }
  // A link inside a tree may lead anywhere: leave both the link and what it points to alone.
  if (S_ISLNK(info.st_mode)) return true;
  if (S_ISDIR(info.st_mode)) {
    // The folder's own mode comes first, so that a folder its owner could not read or enter can be
    // listed afterwards.
    if (::chmod(item.c_str(), folderMode) != 0) {
      TRACE("FSSetCatalogInfo() failed: %d \n", errno);
      return false;
    }
    std::vector<SDirectoryItem> items;
    if (GetDirectoryItems(item, items)) return false;
    // The recursive call stands before the && so that the remaining children are still handled
    // after one has failed.
    bool allSet = true;
    for (const SDirectoryItem& child : items)
      allSet = SetPermission(item / child.name, folderMode, fileMode, false) && allSet;
    return allSet;
  }
  if (::chmod(item.c_str(), fileMode) != 0) {
    TRACE("FSSetCatalogInfo() failed: %d \"%s\"\n", errno, item.c_str());
    return false;
  }
  return true;
}

bool MakeFolder(const fs::path& folder, bool allowAll) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  const fs::path parent = folder.parent_path();
  // The root is its own parent and ends the climb; a relative name with no folder left ends it
  // too.
  if (parent == folder || parent.empty()) return false;
  // Parents are made from the top down: for /a/b/c with only /a present, /a/b is made before c.
  if (!fs::is_directory(parent, error) && !MakeFolder(parent, allowAll)) return false;
  // The process's umask takes bits away from this mode: with 022, 0777 becomes 0755. That is why
  // allowAll needs the separate chmod below.
  if (::mkdir(folder.c_str(), kFolderModeAll) != 0) {
    // Another process may have made it meanwhile.
    if (errno == EEXIST && fs::is_directory(folder, error)) return true;
    TRACE("FSCreateDirectoryUnicode() failed: error=%d \n", errno);
    return false;
  }
  // Reached only by a folder made in this call; one that was already there keeps its modes.
  if (allowAll) SetPermission(folder, kFolderModeAll, kFileModeAll, false);
  return true;
}

bool Copy(const std::string& source, const std::string& destination, bool asFolder, bool allowAll) {
  FSRef ref;
  bool isFolder = false;
  if (Resolve(source, ref, isFolder, true) != noErr) return false;
  if (isFolder != asFolder) {
    if (asFolder) {
      TRACE("CopyDirectory() failed: %s is not directory. \n", source.c_str());
    } else {
      TRACE("CopyFileX() failed: %s is directory. \n", source.c_str());
    }
    return false;
  }
  fs::path parent;
  // Only the answer matters here; the parent's path is not used further. CopyObject requires that
  // folder to exist.
  if (!ParentFolderOf(destination, asFolder, parent)) {
    TRACE("GetLastPathComponent() failed. \n");
    return false;
  }
  if (const std::error_code error = CopyObject(source, destination)) {
    TRACE("FSCopyObjectSync() failed: error=%d, source=%s, dest=%s \n", error.value(), source.c_str(),
          destination.c_str());
    return false;
  }
  // Runs once the copy is in place; a copy whose modes could not be set still counts as made.
  if (allowAll) AllowAccessAll(destination);
  return true;
}

}  // namespace

bool RemoveFile(const char* path) { return RemoveFile(Text(path)); }

bool RemoveFile(const std::string& path) {
  FSRef ref;
  bool isFolder = false;
  if (Resolve(path, ref, isFolder, true) != noErr) return false;
  if (isFolder) {
    TRACE("RemoveFile() failed: %s is directory. \n", path.c_str());
    return false;
  }
  // unlink takes away the name: for a link the link goes and its target stays, and a program that
  // has the file open can go on using it.
  if (::unlink(path.c_str()) != 0) {
    TRACE("FSDeleteObject() failed: error=%d, path=%s \n", errno, path.c_str());
    return false;
  }
  return true;
}

bool RemoveDirectoryX(const char* path) { return RemoveDirectoryX(Text(path)); }

bool RemoveDirectoryX(const std::string& path) {
  FSRef ref;
  bool isFolder = false;
  if (Resolve(path, ref, isFolder, true) != noErr) return false;
  if (!isFolder) {
    TRACE("RemoveFile() failed: %s is not directory. \n", path.c_str());
    return false;
  }
  std::error_code error;
  // Normalising is purely textual, so links are not resolved. It turns "/a/.." into "/", which the
  // check below then catches.
  fs::path folder = fs::absolute(path, error).lexically_normal();
  // With its trailing slash, a path to a link would mean the folder behind it; without it, the
  // link itself is deleted.
  if (!folder.has_filename()) folder = folder.parent_path();
  // The root of the file system is never deleted wholesale.
  if (error || folder == folder.root_path()) {
    TRACE("FSDeleteObjects() failed: error=%d, path=%s \n", static_cast<int>(paramErr), path.c_str());
    return false;
  }
  if (const std::error_code deleted = DeleteObjects(folder)) {
    TRACE("FSDeleteObjects() failed: error=%d, path=%s \n", deleted.value(), path.c_str());
    return false;
  }
  return true;
}

bool Rename(const char* from, const char* to) { return Rename(Text(from), Text(to)); }

// An existing file at the new name is replaced in one step. Moving to another file system fails,
// as rename copies nothing.
bool Rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool CopyFileR(const char* source, const char* destination) { return CopyFileR(Text(source), Text(destination)); }

bool CopyFileR(const std::string& source, const std::string& destination) {
  std::error_code error;
  // On Linux a folder can be opened for reading and fails only at the first read, when the
  // destination would already be emptied.
  if (fs::is_directory(source, error)) return false;
  // Opening the destination would empty the source before a byte of it was read.
  if (SameItem(source, destination)) return false;
  // Opened before the destination, so that an unreadable source leaves the old destination alone.
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::ofstream out(destination, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  std::vector<char> buffer(64 * 1024);
  // The last, partial read counts as failed but still delivers bytes, hence the test of gcount. A
  // file of 100000 bytes gives 65536, then 34464, then 0, which ends the loop; an empty file ends
  // it at once and counts as copied.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    if (!out.write(buffer.data(), in.gcount())) break;
  }
  const bool readWhole = in.eof() && !in.bad();
  // Closing writes out what is still buffered, so a full disk may show only now; the stream is
  // tested afterwards for that reason.
  out.close();
  return readWhole && !out.fail();
}

bool CopyFileX(const char* source, const char* destination, bool allowAll) {
  return CopyFileX(Text(source), Text(destination), allowAll);
}

bool CopyFileX(const std::string& source, const std::string& destination, bool allowAll) {
  return Copy(source, destination, false, allowAll);
}

bool CopyDirectory(const char* source, const char* destination, bool allowAll) {
  return CopyDirectory(Text(source), Text(destination), allowAll);
}

bool CopyDirectory(const std::string& source, const std::string& destination, bool allowAll) {
  return Copy(source, destination, true, allowAll);
}

bool MakeDirectory(const char* path, bool allowAll) { return MakeDirectory(Text(path), allowAll); }

bool MakeDirectory(const std::string& path, bool allowAll) {
  if (path.empty()) return false;
  std::error_code error;
  // Made absolute because MakeFolder gives up on an empty parent, which a plain relative name such
  // as "logs" would have.
  fs::path folder = fs::absolute(path, error).lexically_normal();
  if (error) return false;
  if (!folder.has_filename()) folder = folder.parent_path();
  return MakeFolder(folder, allowAll);
}

bool AllowAccessAll(const char* path) { return AllowAccessAll(Text(path)); }

bool AllowAccessAll(const std::string& path) {
  FSRef ref;
  bool isFolder = false;
  // Serves as a quiet test that the item exists; neither the reference nor the kind is used
  // afterwards.
  if (Resolve(path, ref, isFolder, false) != noErr) return false;
  // A link named by the caller is followed, and its target gets the modes, unlike links met inside
  // a folder.
  return SetPermission(path, kFolderModeAll, kFileModeAll, true);
}

}  // namespace KZ
