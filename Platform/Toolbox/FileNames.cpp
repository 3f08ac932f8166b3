/*
 * Turns volume, folder ID and name into POSIX paths and back, and errno values into File Manager
 * errors. On the way in, the ID is resolved to a folder that must exist, the name is checked and
 * the two are joined. On the way out, the containing folder is made canonical before the folder
 * catalog is asked for its ID, so that different spellings lead to the same ID. Specifications
 * hold names with the separators swapped, references hold the POSIX name as it is, so name bytes
 * cannot be copied from one to the other unconverted.
 */
#include "Platform/Toolbox/FileNames.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform/Toolbox/FolderCatalog.h"

namespace fs = std::filesystem;

namespace FileNames {

namespace {

// Its own inverse, and the length stays the same: "a:b" becomes "a/b" and back. Both directions
// can therefore share it.
std::string SwapSeparators(std::string name) {
  for (char& c : name) {
    if (c == ':') {
      c = '/';
    } else if (c == '/') {
      c = ':';
    }
  }
  return name;
}

}  // namespace

std::string ToPosixName(const unsigned char* bytes, std::size_t length) {
  return SwapSeparators(std::string(reinterpret_cast<const char*>(bytes), length));
}

std::string ToMacName(const std::string& posixName) { return SwapSeparators(posixName); }

bool IsUsablePosixName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsOurVolume(SInt16 vRefNum) { return vRefNum == 0 || vRefNum == kFSSystemVolumeRefNum; }

bool Exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Follows symbolic links, unlike Exists: a link to a folder is a folder, and a dangling link
// exists but is none.
bool IsFolder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

OSErr FolderOfId(SInt32 dirID, fs::path& folder) {
  std::error_code error;
  if (dirID == 0) {
    folder = fs::current_path(error);
    if (!error) folder = fs::canonical(folder, error);
    if (error) return dirNFErr;
  } else {
    folder = FolderCatalog().PathOf(dirID);
    if (folder.empty()) return dirNFErr;
  }
  // An ID can outlive its folder, so the path is checked on each use.
  return IsFolder(folder) ? noErr : dirNFErr;
}

SInt32 IdOfFolder(const fs::path& folder) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  if (error) return 0;
  return FolderCatalog().IdOf(canonical);
}

OSErr PathOfSpec(const FSSpec& spec, fs::path& path) {
  if (!IsOurVolume(spec.vRefNum)) return nsvErr;
  // The length byte can say up to 255, more than the array holds; without this check the name
  // would be read past its end.
  if (spec.name[0] > sizeof spec.name - 1) return bdNamErr;
  const std::string name = ToPosixName(spec.name + 1, spec.name[0]);
  if (spec.parID == fsRtParID) {
    if (name != kVolumeName) return nsvErr;
    path = "/";
    return noErr;
  }
  fs::path folder;
  if (const OSErr error = FolderOfId(spec.parID, folder); error != noErr) return error;
  if (!IsUsablePosixName(name)) return bdNamErr;
  // The item itself need not exist, which lets FSpCreate and FSpDirCreate use this path.
  path = folder / name;
  return noErr;
}

OSErr PathOfRef(const FSRef& ref, fs::path& path) {
  if (ref.vRefNum != kFSSystemVolumeRefNum) return nsvErr;
  if (ref.parID == fsRtParID) {
    path = "/";
    return noErr;
  }
  if (ref.parID == 0) return paramErr;
  fs::path folder;
  // A reference stands for an existing item, so a lost folder means that the item is not found.
  if (FolderOfId(ref.parID, folder) != noErr) return fnfErr;
  const std::string name(reinterpret_cast<const char*>(ref.name + 1), ref.name[0]);
  if (!IsUsablePosixName(name)) return paramErr;
  path = folder / name;
  return Exists(path) ? noErr : fnfErr;
}

OSErr SpecOfFolder(const fs::path& folder, FSSpec& spec) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  if (error || !IsFolder(canonical)) return dirNFErr;
  FSSpec made;
  made.vRefNum = kFSSystemVolumeRefNum;
  std::string name;
  if (canonical == canonical.root_path()) {
    made.parID = fsRtParID;
    name = kVolumeName;
  } else {
    made.parID = FolderCatalog().IdOf(canonical.parent_path());
    name = ToMacName(canonical.filename().string());
  }
  if (name.size() > sizeof made.name - 1) return bdNamErr;
  made.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(made.name + 1, name.data(), name.size());
  spec = made;
  return noErr;
}

OSErr RefOfPath(const fs::path& path, FSRef& ref) {
  if (path.empty()) return fnfErr;
  std::error_code error;
  fs::path item = fs::absolute(path, error);
  if (error) return fnfErr;
  item = item.lexically_normal();
  // A trailing slash leaves an empty last part: "/a/b/" becomes "/a/b", so that the name is "b".
  if (item != item.root_path() && !item.has_filename()) item = item.parent_path();
  FSRef made;
  made.vRefNum = kFSSystemVolumeRefNum;
  if (item == item.root_path()) {
    made.parID = fsRtParID;
    ref = made;
    return noErr;
  }
  const std::string name = item.filename().string();
  if (name.size() > sizeof made.name - 1) return bdNamErr;
  // Only the parent is resolved. If the item is a symbolic link, the reference names the link and
  // not its target.
  char* resolved = ::realpath(item.parent_path().c_str(), nullptr);
  if (resolved == nullptr) return errno == ENOTDIR ? OSErr(dirNFErr) : OSErr(fnfErr);
  const fs::path folder(resolved);
  std::free(resolved);
  if (!IsFolder(folder)) return dirNFErr;
  if (!Exists(folder / name)) return fnfErr;
  made.parID = FolderCatalog().IdOf(folder);
  made.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(made.name + 1, name.data(), name.size());
  ref = made;
  return noErr;
}

OSErr ErrorOfErrno(int error) {
  switch (error) {
    case 0: return noErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EEXIST: return dupFNErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return wPrErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dskFulErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case ENAMETOOLONG: return bdNamErr;
    case EBUSY:
    case ENOTEMPTY: return fBsyErr;
    case EISDIR: return notAFileErr;
    case ENOMEM: return memFullErr;
    default: return ioErr;
  }
}

}  // namespace FileNames
