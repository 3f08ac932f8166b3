// The special folders, found in the places this platform keeps them.
#include <cstdlib>
#include <filesystem>

#include "Platform/Toolbox/FileNames.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/Toolbox/FolderCatalog.h"

namespace fs = std::filesystem;
using namespace FileNames;

namespace {

// The disk or domain is only checked for being acceptable; it does not influence which folder is
// found.
bool IsKnownDisk(SInt16 vRefNum) {
  switch (vRefNum) {
    case kOnSystemDisk:
    case kOnAppropriateDisk:
    case kSystemDomain:
    case kLocalDomain:
    case kUserDomain: return true;
    default: return IsOurVolume(vRefNum);
  }
}

// An empty result means an unknown folder type or no configuration folder, and FindFolderPath
// turns it into fnfErr. A relative TMPDIR is ignored in favour of "/tmp".
fs::path SpecialFolder(OSType folderType) {
  if (folderType == kPreferencesFolderType) return UserConfigurationFolder();
  if (folderType == kTemporaryFolderType) {
    if (const char* temp = std::getenv("TMPDIR"); temp != nullptr && temp[0] == '/') return temp;
    return "/tmp";
  }
  return {};
}

// Does the shared work of FindFolder and FSFindFolder: checks the volume, picks the folder,
// creates it with any missing parents if asked, and resolves it.
OSErr FindFolderPath(SInt16 vRefNum, OSType folderType, Boolean createFolder, fs::path& found) {
  if (!IsKnownDisk(vRefNum)) return nsvErr;
  const fs::path folder = SpecialFolder(folderType);
  if (folder.empty()) return fnfErr;
  if (!IsFolder(folder)) {
    if (!createFolder) return fnfErr;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return ErrorOfErrno(error.value());
  }
  std::error_code error;
  // The catalog keys folders by path text, so links are resolved first; otherwise one folder
  // reached by two routes would get two IDs.
  found = fs::canonical(folder, error);
  return error ? fnfErr : noErr;
}

}  // namespace

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID) {
  if (foundVRefNum == nullptr || foundDirID == nullptr) return paramErr;
  fs::path folder;
  if (const OSErr error = FindFolderPath(vRefNum, folderType, createFolder, folder); error != noErr) return error;
  const SInt32 id = FolderCatalog().IdOf(folder);
  // Both outputs are written only after this last check, so a failed call leaves them untouched.
  if (id == 0) return ioErr;
  *foundVRefNum = kFSSystemVolumeRefNum;
  *foundDirID = id;
  return noErr;
}

OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef) {
  if (foundRef == nullptr) return paramErr;
  fs::path folder;
  if (const OSErr error = FindFolderPath(vRefNum, folderType, createFolder, folder); error != noErr) return error;
  return RefOfPath(folder, *foundRef);
}
