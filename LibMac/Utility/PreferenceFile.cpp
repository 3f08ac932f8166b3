// The preference file: read whole at start, written back whole at exit.
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "LibMac/Utility/FileUtils.h"
#include "LibMac/Utility/Preference.h"
#include "Library/KZ/Mac/FileReplacer.h"

namespace {

// The program writes a few kilobytes; a file far larger is no preference file and is not taken into memory.
constexpr SInt32 kMaxFileSize = SInt32(16) << 20;

}  // namespace

void UPreference::CleanUp() {
  if (!sDataH) return;
  sDataH.reset();
  sDataSize = 0;
  sTagPos = 0;
  sParamPos = 0;
  sCurrPos = 0;
}

OSErr UPreference::LoadFile(const unsigned char* name, short vRefNum) {
  SInt16 folderVRefNum = 0;
  SInt32 folderID = 0;
  OSErr error = FindFolder(vRefNum, kPreferencesFolderType, kDontCreateFolder, &folderVRefNum, &folderID);
  if (error != noErr) return error;
  FSSpec spec;
  error = FSMakeFSSpec(folderVRefNum, folderID, name, &spec);
  if (error != noErr) return error;
  return LoadFile(spec);
}

OSErr UPreference::LoadFile(const FSSpec& spec) {
  FSIORefNum refNum = 0;
  if (FSpOpenDF(&spec, fsRdPerm, &refNum) != noErr) return -1;
  SInt32 size = 0;
  std::vector<char> text;
  bool ok = GetEOF(refNum, &size) == noErr && size <= kMaxFileSize;
  if (ok) {
    try {
      text.resize(static_cast<std::size_t>(size));
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (ok && size > 0) {
    SInt32 count = size;
    ok = FSRead(refNum, &count, text.data()) == noErr && count == size;
  }
  FSClose(refNum);
  if (!ok) return -1;
  sDataH = std::move(text);
  sDataSize = size;
  return noErr;
}

OSErr UPreference::SaveFile(const unsigned char* name, unsigned long creator, unsigned long type) {
  SInt16 folderVRefNum = 0;
  SInt32 folderID = 0;
  OSErr error = FindFolder(kOnSystemDisk, kPreferencesFolderType, kDontCreateFolder, &folderVRefNum, &folderID);
  if (error != noErr) return error;
  FSSpec spec;
  error = FSMakeFSSpec(folderVRefNum, folderID, name, &spec);
  if (error != noErr && error != fnfErr) return error;
  return SaveFile(spec, creator, type);
}

OSErr UPreference::SaveFile(const FSSpec& spec, unsigned long, unsigned long) {
  SInt16 folderVRefNum = 0;
  SInt32 folderID = 0;
  if (FindFolder(kOnSystemDisk, kPreferencesFolderType, kDontCreateFolder, &folderVRefNum, &folderID) != noErr) {
    return noErr;
  }
  // Files carry no creator or type here. The former file stays whole until the new one is: a crash or a full
  // disk at quit costs the settings of this run, not all of them.
  std::string path;
  UFileUtils::GetFullPathString(spec, path, true);
  if (path.empty()) return -1;
  KZ::CFileReplacer file(path);
  if (!file.Open()) return -1;
  if (sDataH && sDataSize > 0) file.GetStream().write(sDataH->data(), sDataSize);
  return file.Commit() ? noErr : -1;
}

StPreference::StPreference(const unsigned char* fileName, unsigned long creator, unsigned long type)
    : mCreator(creator), mType(type) {
  if (fileName != nullptr) std::memcpy(mFileName, fileName, std::size_t(fileName[0]) + 1);
  UPreference::LoadFile(mFileName, kOnSystemDisk);
}

StPreference::StPreference(const FSSpec& spec, unsigned long creator, unsigned long type)
    : mFileSpec(spec), mCreator(creator), mType(type) {
  UPreference::LoadFile(mFileSpec);
}

StPreference::~StPreference() {
  if (mFileName[0] != 0) {
    UPreference::SaveFile(mFileName, mCreator, mType);
  } else {
    UPreference::SaveFile(mFileSpec, mCreator, mType);
  }
  UPreference::CleanUp();
}
