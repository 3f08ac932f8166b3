// File kinds and sizes, volumes and folder listings.
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "Library/KZ/Mac/FileObjects.h"
#include "Library/KZ/Mac/FileSystem.h"
#include "Library/KZ/Mac/FileSystemInternal.h"
#include "Library/KZ/Mac/Trace.h"

namespace fs = std::filesystem;

namespace KZ {

using FileSystemDetail::Resolve;
using FileSystemDetail::Text;

namespace {

// One row of the table that maps a stored four-character type code to a file kind. Several codes
// may share a kind.
struct SMacFileType {
  OSType type;
  EFileType kind;
};

// GetFileType takes the first row whose code equals the file's type. None of the codes is zero, so
// a file with type 0 matches no row and falls through to its extension.
constexpr SMacFileType kMacFileTypes[] = {
    {FourCC("WAVE"), FileTypeWave}, {FourCC(".WAV"), FileTypeWave}, {FourCC("AIFF"), FileTypeAiff},
    {FourCC("AIFC"), FileTypeAiff}, {FourCC("MP3 "), FileTypeMp3},  {FourCC(".MP3"), FileTypeMp3},
    {FourCC("Midi"), FileTypeSmf},  {FourCC("BMPf"), FileTypeBmp},  {FourCC("BMP "), FileTypeBmp},
    {FourCC("BMPp"), FileTypeBmp},  {FourCC("JPEG"), FileTypeJpeg},
};

// The status of an existing file (not a folder), following links.
bool FileStatus(const std::string& path, struct stat& outInfo) {
  // Resolve runs with tracing off because a missing file is an ordinary answer here. The folder
  // test is repeated on the mode from stat, which describes the target of a link.
  FSRef ref;
  bool isFolder = false;
  if (Resolve(path, ref, isFolder, false) != noErr || isFolder) return false;
  return ::stat(path.c_str(), &outInfo) == 0 && !S_ISDIR(outInfo.st_mode);
}

}  // namespace

// Text turns a null pointer into an empty string, and its std::string result selects the overload
// below. The other const char* overloads in these sources forward in the same way.
bool PrepareEject(const char* path) { return PrepareEject(Text(path)); }

bool PrepareEject(const std::string& path) {
  // No volume of this system reports itself ejectable, so no folder's volume is ever ejected here.
  TRACE("%s is not ejectable.\n", path.c_str());
  return false;
}

bool GetFileCreatorType(const char* path, OSType& outCreator, OSType& outType) {
  return GetFileCreatorType(Text(path), outCreator, outType);
}

// Returns false only when the path is not an existing file, and then leaves both outputs alone. A
// file without Finder information still succeeds, with creator and type set to 0.
bool GetFileCreatorType(const std::string& path, OSType& outCreator, OSType& outType) {
  struct stat info {};
  if (!FileStatus(path, info)) return false;
  FSSpec spec;
  FInfo finderInfo;
  // A name too long for a specification still names a file: it has no creator or type, like every file here.
  if (ToFSSpec(path, spec) == noErr && FSpGetFInfo(&spec, &finderInfo) == noErr) {
    outCreator = finderInfo.fdCreator;
    outType = finderInfo.fdType;
  } else {
    outCreator = 0;
    outType = 0;
  }
  return true;
}

EFileType GetFileType(const char* path) { return GetFileType(Text(path)); }

// The stored type wins over the extension: a file typed 'WAVE' but named "song.mp3" is
// FileTypeWave. A missing file or a folder is FileTypeOther, whatever its extension.
EFileType GetFileType(const std::string& path) {
  OSType creator = 0;
  OSType type = 0;
  if (!GetFileCreatorType(path, creator, type)) return FileTypeOther;
  for (const SMacFileType& known : kMacFileTypes) {
    if (known.type == type) return known.kind;
  }
  return ToFileType(CPathSplitter(path, '/').GetExtension());
}

bool GetFileSize(const char* path, SInt64& outSize, bool withResourceFork) {
  return GetFileSize(Text(path), outSize, withResourceFork);
}

bool GetFileSize(const std::string& path, SInt64& outSize, bool /*withResourceFork: files have none here*/) {
  struct stat info {};
  if (!FileStatus(path, info)) return false;
  outSize = static_cast<SInt64>(info.st_size);
  return true;
}

bool GetFileSizeOnDisk(const char* path, SInt64& outSize, bool withResourceFork) {
  return GetFileSizeOnDisk(Text(path), outSize, withResourceFork);
}

bool GetFileSizeOnDisk(const std::string& path, SInt64& outSize, bool /*withResourceFork*/) {
  struct stat info {};
  if (!FileStatus(path, info)) return false;
  // st_blocks counts units of 512 bytes, whatever block size the volume uses. A 1-byte file that
  // occupies 8 units therefore reports 4096, while GetFileSize reports 1.
  outSize = static_cast<SInt64>(info.st_blocks) * 512;
  return true;
}

bool GetDriveCapacity(const char* path, UInt64& outTotal, UInt64& outFree) {
  return GetDriveCapacity(Text(path), outTotal, outFree);
}

// Accepts a path that does not exist yet, such as the target of a save, by measuring the volume of
// its nearest existing ancestor. Relative and empty paths are refused, so the climb always has a
// root to end at.
bool GetDriveCapacity(const std::string& path, UInt64& outTotal, UInt64& outFree) {
  if (path.empty() || path.front() != '/') return false;
  fs::path item = fs::path(path).lexically_normal();
  std::error_code error;
  while (!fs::exists(item, error)) {
    if (item == item.root_path()) return false;
    // A trailing slash leaves an empty last part, and parent_path would remove only that. Taking
    // the parent twice moves "/a/b/" to "/a" in one step.
    item = item.has_filename() ? item.parent_path() : item.parent_path().parent_path();
  }
  SVolumeParameters volume;
  // A nonzero result is a failure, and the outputs then stay unchanged.
  if (GetVolumeParameters(item, volume)) return false;
  outTotal = volume.totalBytes;
  outFree = volume.freeBytes;
  return true;
}

std::vector<std::pair<std::string, std::string>> GetDriveNames() {
  std::vector<std::pair<std::string, std::string>> names;
  for (const SVolumeParameters& volume : GetMountedVolumes()) {
    // Volumes without a size or a name are left out. Each pair holds the root path first and the
    // display name second.
    if (volume.totalBytes == 0 || volume.name.empty()) continue;
    names.emplace_back(volume.root, volume.name);
  }
  return names;
}

bool ScanDirectory(const char* path, std::vector<std::string>& outFolders, std::vector<std::string>& outFiles) {
  return ScanDirectory(Text(path), outFolders, outFiles);
}

// Appends to both lists without clearing them, so results of several folders can be collected. It
// does not descend into subfolders.
bool ScanDirectory(const std::string& path, std::vector<std::string>& outFolders, std::vector<std::string>& outFiles) {
  if (!IsDirectoryValid(path)) return false;
  std::vector<SDirectoryItem> items;
  if (GetDirectoryItems(path, items)) return false;
  // The folder must end in a slash before the item names are joined to it, which makes every entry
  // a path rather than a bare name.
  const std::string folder = TerminateDirectoryName(path, '/');
  for (const SDirectoryItem& item : items) (item.isFolder ? outFolders : outFiles).push_back(folder + item.name);
  return true;
}

}  // namespace KZ
