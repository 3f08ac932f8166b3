// Full paths of file specifications, extension tests and parent folders.
#include "LibMac/Utility/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Library/KZ/Mac/FileSystem.h"

namespace {

constexpr std::size_t kPathBufferSize = 1024;

std::string NameOf(const unsigned char* name, std::size_t capacity) {
  return std::string(reinterpret_cast<const char*>(name + 1), std::min<std::size_t>(name[0], capacity));
}

void SetName(Str255 target, const std::string& name) {
  target[0] = static_cast<unsigned char>(name.size());
  std::memcpy(target + 1, name.data(), name.size());
}

// A Mac-style name and the file system's name trade ":" and "/".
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

// A name that stays one item inside its folder.
bool IsItemName(const std::string& posixName) {
  return !posixName.empty() && posixName != "." && posixName != ".." && posixName.find('\0') == std::string::npos;
}

// The Mac-style full path ("Volume:folder:item") of a POSIX path on the volume.
bool MacPathOf(SInt16 vRefNum, const std::string& posixPath, std::string& outPath) {
  static const Str255 kNoName = {0};
  FSSpec root;
  if (FSMakeFSSpec(vRefNum, fsRtDirID, kNoName, &root) != noErr) return false;
  outPath = NameOf(root.name, sizeof root.name - 1) + ":";
  std::size_t start = 1;
  bool first = true;
  while (start < posixPath.size()) {
    std::size_t slash = posixPath.find('/', start);
    if (slash == std::string::npos) slash = posixPath.size();
    if (slash > start) {
      if (!first) outPath += ':';
      outPath += SwapSeparators(posixPath.substr(start, slash - start));
      first = false;
    }
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::string& UFileUtils::GetFullPathString(const FSSpec& spec, std::string& outPath, bool posix) {
  outPath.clear();

  FSRef ref;
  if (FSpMakeFSRef(&spec, &ref) == noErr) {
    std::string path;
    if (KZ::FSRefGetPath(ref, path) == noErr) {
      outPath = path;
      return outPath;
    }
  }

  // Not created yet: the folder part of the name must exist, the leaf is appended to its path.
  std::string name = NameOf(spec.name, sizeof spec.name - 1);
  if (!name.empty() && name.back() == ':') name.pop_back();
  const std::size_t colon = name.rfind(':');
  const std::string folderPart = colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
  // The leaf holds no ":"; a "/" in it is a ":" of the file system's name, never a folder separator.
  const std::string leaf = SwapSeparators(colon == std::string::npos ? name : name.substr(colon + 1));
  if (!IsItemName(leaf)) return outPath;

  Str255 folderName;
  SetName(folderName, folderPart);
  FSSpec folderSpec;
  FSRef folderRef;
  std::string folderPath;
  if (FSMakeFSSpec(spec.vRefNum, spec.parID, folderName, &folderSpec) != noErr ||
      FSpMakeFSRef(&folderSpec, &folderRef) != noErr || KZ::FSRefGetPath(folderRef, folderPath) != noErr) {
    return outPath;
  }
  std::string path = KZ::TerminateDirectoryName(folderPath, '/') + leaf;
  if (!posix) {
    std::string macPath;
    if (!MacPathOf(spec.vRefNum, path, macPath)) return outPath;
    path = macPath;
  }
  if (path.size() >= kPathBufferSize) return outPath;
  outPath = path;
  return outPath;
}

bool UFileUtils::CheckFileExtension(ConstStr255Param name, ConstStr255Param extension) {
  if (name == nullptr || extension == nullptr) return false;
  const std::size_t nameLength = name[0];
  const std::size_t length = extension[0];
  if (length > nameLength) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const auto a = static_cast<unsigned char>(std::tolower(name[nameLength - length + 1 + i]));
    const auto b = static_cast<unsigned char>(std::tolower(extension[1 + i]));
    if (a != b) return false;
  }
  return true;
}

bool UFileUtils::IsExistFileExtension(ConstStr255Param name) {
  return name != nullptr && std::memchr(name + 1, '.', name[0]) != nullptr;
}

OSErr UFileUtils::GetParentFolderSpec(FSSpec& ioSpec) {
  static const Str255 kNoName = {0};
  FSSpec parent;
  const OSErr error = FSMakeFSSpec(ioSpec.vRefNum, ioSpec.parID, kNoName, &parent);
  if (error == noErr) ioSpec = parent;
  return error;
}
