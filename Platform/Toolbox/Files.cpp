// Specifications, references and their paths.
#include "Platform/Toolbox/Files.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Toolbox/FileNames.h"
#include "Platform/Toolbox/FolderCatalog.h"

namespace fs = std::filesystem;
using namespace FileNames;

namespace {

// Where a partial path walk stands: a folder, or above the root, where the volume is the only item.
struct Place {
  bool aboveRoot = false;
  fs::path folder;
};

// Only fsRtParID starts above the root; other IDs, 0 for the current folder among them, must lead
// to an existing folder.
OSErr StartPlace(SInt32 dirID, Place& place) {
  if (dirID == fsRtParID) {
    place.aboveRoot = true;
    return noErr;
  }
  return FolderOfId(dirID, place.folder);
}

OSErr GoUp(Place& place) {
  if (place.aboveRoot) return dirNFErr;
  if (place.folder == place.folder.root_path()) {
    // One step above the root is still a place, since the volume's name can follow; a second step
    // up fails.
    place.aboveRoot = true;
  } else {
    place.folder = place.folder.parent_path();
  }
  return noErr;
}

OSErr GoDown(Place& place, const std::string& macName) {
  if (place.aboveRoot) {
    if (macName != kVolumeName) return nsvErr;
    place.aboveRoot = false;
    place.folder = "/";
    return noErr;
  }
  const std::string name = ToPosixName(reinterpret_cast<const unsigned char*>(macName.data()), macName.size());
  if (!IsUsablePosixName(name)) return bdNamErr;
  std::error_code error;
  // Links are resolved at each step, so a later step up leaves the real folder. If "l" in /a links
  // to /b/c, the path ":l::" from /a ends in /b, not in /a.
  const fs::path next = fs::canonical(place.folder / name, error);
  if (error || !IsFolder(next)) return dirNFErr;
  place.folder = next;
  return noErr;
}

// A partial path's parts: "" for each step up. A leading ":" makes the path relative; a path with a
// ":" elsewhere starts with the volume's name; a trailing ":" only marks a folder.
std::vector<std::string> SplitPartialPath(const std::string& path, bool& fromRoot) {
  // "Root:a" starts at the volume, while "Root" alone is just a name in the starting folder.
  fromRoot = !path.empty() && path.front() != ':' && path.find(':') != std::string::npos;
  const std::string rest = !path.empty() && path.front() == ':' ? path.substr(1) : path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = rest.find(':', start);
    parts.push_back(rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Drops one empty part only. "Root:a:" gives "Root" and "a"; "::" loses its leading colon,
  // splits into two empty parts and keeps one, a single step up. An empty path and ":" give no
  // parts at all.
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

// The caller must have checked that the name fits; nothing is checked here.
void SetName(FSSpec& spec, const std::string& name) {
  spec.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(spec.name + 1, name.data(), name.size());
}

// UTF-8 to UTF-16, at most 255 units; a byte that is no part of a valid sequence stands for itself.
HFSUniStr255 ToUniName(const std::string& text) {
  HFSUniStr255 name;
  std::size_t i = 0;
  while (i < text.size() && name.length < 255) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // Keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
    UInt32 code = lead & (0x7F >> (extra > 0 ? extra + 1 : 0));
    // A sequence cut off by the end of the text is invalid, which also keeps the loop below from
    // reading past it.
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      code = lead;
      // Only the first byte is consumed, so the bytes after it are tried again as starts of their
      // own.
      i += 1;
    } else {
      i += static_cast<std::size_t>(extra) + 1;
    }
    if (code >= 0x10000) {
      // A pair needs two free units; stopping here keeps a surrogate from being stored without its
      // partner.
      if (name.length > 253) break;
      code -= 0x10000;
      // 0x1F600 less 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
      name.unicode[name.length++] = static_cast<UniChar>(0xD800 + (code >> 10));
      name.unicode[name.length++] = static_cast<UniChar>(0xDC00 + (code & 0x3FF));
    } else {
      name.unicode[name.length++] = static_cast<UniChar>(code);
    }
  }
  return name;
}

}  // namespace

bool operator==(const FSSpec& a, const FSSpec& b) {
  // Limited to the array, because the length byte may be larger than the name can be.
  const std::size_t length = std::min<std::size_t>(a.name[0], sizeof a.name - 1);
  return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, length) == 0;
}

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec) {
  if (spec == nullptr) return paramErr;
  if (!IsOurVolume(vRefNum)) return nsvErr;
  // A null name acts like an empty one: no parts, so the result is the starting folder itself.
  const std::string path =
      fileName == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(fileName + 1), fileName[0]);
  bool fromRoot = false;
  std::vector<std::string> parts = SplitPartialPath(path, fromRoot);
  Place place;
  place.aboveRoot = fromRoot;
  if (!fromRoot) {
    if (const OSErr error = StartPlace(dirID, place); error != noErr) return error;
  }
  std::optional<std::string> leaf;
  // The last part is set aside because it may be missing or a plain file, while the parts before
  // it must be folders. If the last part is a step up, there is no leaf and the folder reached is
  // the result.
  if (!parts.empty() && !parts.back().empty()) {
    leaf = parts.back();
    parts.pop_back();
  }
  for (const std::string& part : parts) {
    if (OSErr error = part.empty() ? GoUp(place) : GoDown(place, part); error != noErr) return error;
  }
  if (!leaf) {
    if (place.aboveRoot) return bdNamErr;
    // The folder is described by its parent's ID and its own name, not by its own ID and an empty
    // name.
    return SpecOfFolder(place.folder, *spec);
  }
  if (place.aboveRoot) {
    if (*leaf != kVolumeName) return nsvErr;
    return SpecOfFolder("/", *spec);
  }
  const std::string name = ToPosixName(reinterpret_cast<const unsigned char*>(leaf->data()), leaf->size());
  // Bytes are swapped one for one, so the length of the Mac-style name holds for both forms.
  if (!IsUsablePosixName(name) || leaf->size() > sizeof spec->name - 1) return bdNamErr;
  FSSpec made;
  made.vRefNum = kFSSystemVolumeRefNum;
  made.parID = FolderCatalog().IdOf(place.folder);
  SetName(made, *leaf);
  *spec = made;
  // With fnfErr the specification is filled in all the same, so the caller can go on to create the
  // item with it.
  return Exists(place.folder / name) ? noErr : fnfErr;
}

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef) {
  if (source == nullptr || newRef == nullptr) return paramErr;
  fs::path path;
  if (const OSErr error = PathOfSpec(*source, path); error != noErr) return error;
  if (!Exists(path)) return fnfErr;
  return RefOfPath(path, *newRef);
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
  if (ref == nullptr) return paramErr;
  fs::path path;
  if (const OSErr error = PathOfRef(*ref, path); error != noErr) return error;
  // The root has no containing folder, so fsRtParID marks it and its name comes from kVolumeName
  // instead of the reference.
  const bool isRoot = ref->parID == fsRtParID;
  const bool isFolder = IsFolder(path);
  const std::string macName = isRoot
                                  ? std::string(kVolumeName)
                                  : ToMacName(std::string(reinterpret_cast<const char*>(ref->name + 1), ref->name[0]));

  if (catalogInfo != nullptr) {
    // Fields that were not asked for, or do not apply, keep the defaults of a new FSCatalogInfo; a
    // node ID is given for folders only, a data size for other items only.
    FSCatalogInfo info;
    if (whichInfo & kFSCatInfoNodeFlags) info.nodeFlags = isFolder ? kFSNodeIsDirectoryMask : 0;
    if (whichInfo & kFSCatInfoVolume) info.volume = kFSSystemVolumeRefNum;
    if (whichInfo & kFSCatInfoParentDirID) info.parentDirID = static_cast<UInt32>(ref->parID);
    if ((whichInfo & kFSCatInfoNodeID) && isFolder) info.nodeID = static_cast<UInt32>(IdOfFolder(path));
    if ((whichInfo & kFSCatInfoDataSizes) && !isFolder) {
      struct stat status {};
      // stat follows links, in step with IsFolder, so a link to a file reports the size of its
      // target.
      if (::stat(path.c_str(), &status) == 0) info.dataLogicalSize = static_cast<UInt64>(status.st_size);
    }
    *catalogInfo = info;
  }
  if (outName != nullptr) *outName = ToUniName(macName);
  if (fsSpec != nullptr) {
    // Comes after the catalog information and the Unicode name, so those are already filled in
    // when a name too long for a specification fails here.
    if (macName.size() > sizeof fsSpec->name - 1) return bdNamErr;
    FSSpec spec;
    spec.vRefNum = kFSSystemVolumeRefNum;
    spec.parID = ref->parID;
    SetName(spec, macName);
    *fsSpec = spec;
  }
  if (parentRef != nullptr) {
    *parentRef = FSRef();
    if (!isRoot) {
      // The parent's ID is turned back into a path and made into a reference of its own; this
      // fails if the folder has gone.
      const fs::path folder = FolderCatalog().PathOf(ref->parID);
      if (const OSErr error = RefOfPath(folder, *parentRef); error != noErr) return error;
    }
  }
  return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
  if (ref == nullptr || path == nullptr || maxPathSize == 0) return paramErr;
  fs::path item;
  if (const OSErr error = PathOfRef(*ref, item); error != noErr) return error;
  const std::string text = item.string();
  // The closing NUL counts: a path of 9 bytes needs a buffer of 10. Nothing is written when it
  // does not fit.
  if (text.size() + 1 > maxPathSize) return pathTooLongErr;
  std::memcpy(path, text.c_str(), text.size() + 1);
  return noErr;
}

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  if (path == nullptr || ref == nullptr) return paramErr;
  const fs::path item(reinterpret_cast<const char*>(path));
  // A relative path is taken from the current folder, and the item must exist.
  if (const OSErr error = RefOfPath(item, *ref); error != noErr) return error;
  if (isDirectory != nullptr) *isDirectory = IsFolder(item);
  return noErr;
}
