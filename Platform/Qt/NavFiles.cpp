// Between the dialogs' POSIX paths and the program's file specifications.
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>

#include "Platform/Qt/NavInternal.h"

namespace {

// Converts both ways between POSIX paths and the toolbox's FSRef, FSSpec and descriptor forms.
// Going in, SpecOfPath first asks the file system for an existing item and otherwise builds a
// specification from the parent folder and a name; MakeSpecDesc wraps the result in a descriptor.
// Coming back, PathOfLocation copies the descriptor's data out and goes through an FSRef to a
// path. Failures show as false or an empty string, with no error code passed on.
std::string PathOfRef(const FSRef& ref) {
  std::array<UInt8, 4096> buffer{};
  if (FSRefMakePath(&ref, buffer.data(), buffer.size()) != noErr) {
    return {};
  }
  return reinterpret_cast<const char*>(buffer.data());
}

std::string PathOfSpec(const FSSpec& spec) {
  FSRef ref;
  if (spec.name[0] == 0) {
    // A specification without a name stands for the folder of its ID.
    FSSpec folder;
    const unsigned char empty[1] = {0};
    if (FSMakeFSSpec(spec.vRefNum, spec.parID, empty, &folder) != noErr || FSpMakeFSRef(&folder, &ref) != noErr) {
      return {};
    }
    return PathOfRef(ref);
  }
  if (FSpMakeFSRef(&spec, &ref) == noErr) {
    return PathOfRef(ref);
  }
  // An item that does not exist: its folder.
  FSSpec folder;
  const unsigned char empty[1] = {0};
  if (FSMakeFSSpec(spec.vRefNum, spec.parID, empty, &folder) != noErr || FSpMakeFSRef(&folder, &ref) != noErr) {
    return {};
  }
  return PathOfRef(ref);
}

}  // namespace

namespace QtNav {

bool SpecOfPath(const QString& path, FSSpec& spec) {
  const QByteArray utf8 = path.toUtf8();
  FSRef ref;
  Boolean isFolder = false;
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>(utf8.constData()), &ref, &isFolder) == noErr) {
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) == noErr;
  }
  const QFileInfo info(path);
  const QByteArray folder = info.absolutePath().toUtf8();
  FSRef folderRef;
  FSCatalogInfo catalog;
  // A new item needs an existing parent folder, whose volume and node ID are what the
  // specification stores besides the name.
  if (FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.constData()), &folderRef, &isFolder) != noErr || !isFolder ||
      FSGetCatalogInfo(&folderRef, kFSCatInfoNodeID | kFSCatInfoVolume, &catalog, nullptr, nullptr, nullptr) != noErr) {
    return false;
  }
  // The file system's names are UTF-8; a ":" in a POSIX name is a "/" in the toolbox's.
  QByteArray name = info.fileName().toUtf8();
  std::replace(name.begin(), name.end(), ':', '/');
  // The length is counted in UTF-8 bytes, so 22 characters of three bytes each make 66 and fail. A
  // path ending in a slash has an empty name and fails too.
  if (name.isEmpty() || name.size() > 63) {
    return false;
  }
  Str255 macName;
  macName[0] = static_cast<unsigned char>(name.size());
  std::memcpy(macName + 1, name.constData(), std::size_t(name.size()));
  const OSErr error = FSMakeFSSpec(catalog.volume, SInt32(catalog.nodeID), macName, &spec);
  // With fnfErr the specification is still filled in: the folder was found and only the item is
  // absent, as for a new file to save.
  return error == noErr || error == fnfErr;
}

bool MakeSpecDesc(const QString& path, AEDesc& desc) {
  FSSpec spec;
  return SpecOfPath(path, spec) && AECreateDesc(typeFSS, &spec, sizeof spec, &desc) == noErr;
}

std::string PathOfLocation(const AEDesc* location) {
  if (location == nullptr || location->descriptorType == typeNull) {
    return {};
  }
  // The size must match exactly before the data is copied into the fixed-size structure.
  if (location->descriptorType == typeFSS && AEGetDescDataSize(location) == Size(sizeof(FSSpec))) {
    FSSpec spec;
    AEGetDescData(location, &spec, sizeof spec);
    return PathOfSpec(spec);
  }
  if (location->descriptorType == typeFSRef && AEGetDescDataSize(location) == Size(sizeof(FSRef))) {
    FSRef ref;
    AEGetDescData(location, &ref, sizeof ref);
    return PathOfRef(ref);
  }
  return {};
}

}  // namespace QtNav
