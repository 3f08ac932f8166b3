// File Manager and Folder Manager calls over the POSIX file system.
//
// There is one volume, the file system's root. Every folder has a folder ID that stays the same across runs
// (kept in a small catalog in the user's configuration folder), so a location stored as volume, folder ID
// and name finds its folder again. Names are Mac-style: a ":" in a name stands for a "/" in the POSIX name
// and the other way round, and ":" separates the parts of a partial path (":Script:InitialData.mql").
// Names are bytes in the system encoding, which is UTF-8 here. Files carry no creator or type: the calls
// accept them and ignore them.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

using ScriptCode = SInt16;
using FSIORefNum = SInt16;
using FSVolumeRefNum = SInt16;

enum : ScriptCode { smSystemScript = -1, smCurrentScript = -2, smRoman = 0 };

// The one volume, and the folder IDs every volume has.
enum : FSVolumeRefNum { kFSSystemVolumeRefNum = -100 };
enum : SInt32 { fsRtParID = 1, fsRtDirID = 2 };

// Volumes and domains that FindFolder accepts.
enum : SInt16 {
  kOnSystemDisk = -32768,
  kOnAppropriateDisk = -32767,
  kSystemDomain = -32766,
  kLocalDomain = -32765,
  kUserDomain = -32763,
};

// Folder types: the preferences folder is the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config); the temporary folder is $TMPDIR, else /tmp.
constexpr OSType kPreferencesFolderType = FourCC("pref");
constexpr OSType kTemporaryFolderType = FourCC("temp");
constexpr Boolean kCreateFolder = true;
constexpr Boolean kDontCreateFolder = false;

// Open permissions and positioning modes.
enum : SInt8 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3, fsRdWrShPerm = 4 };
enum : SInt16 { fsAtMark = 0, fsFromStart = 1, fsFromLEOF = 2, fsFromMark = 3 };

// A file or folder that may not exist yet: its volume, the ID of the folder that holds it and its name.
struct FSSpec {
  SInt16 vRefNum = 0;
  SInt32 parID = 0;
  Str63 name = {};
};
// Same volume, folder and name (the bytes within the name's length).
bool operator==(const FSSpec& a, const FSSpec& b);

// An existing file or folder. Its contents belong to this layer; clients only pass it around.
struct FSRef {
  SInt16 vRefNum = 0;
  SInt32 parID = 0;
  Str255 name = {};  // the POSIX name of the item, length-prefixed
};

struct HFSUniStr255 {
  UInt16 length = 0;
  UniChar unicode[255] = {};
};

using FSCatalogInfoBitmap = UInt32;
enum : FSCatalogInfoBitmap {
  kFSCatInfoNone = 0x00000000,
  kFSCatInfoVolume = 0x00000002,
  kFSCatInfoParentDirID = 0x00000004,
  kFSCatInfoNodeID = 0x00000008,
  kFSCatInfoNodeFlags = 0x00000010,
  kFSCatInfoDataSizes = 0x00004000,
};
enum : UInt16 { kFSNodeIsDirectoryMask = 0x0010 };

// The part of the catalog information this layer knows. Files have no node ID here (0).
struct FSCatalogInfo {
  UInt16 nodeFlags = 0;
  FSVolumeRefNum volume = 0;
  UInt32 parentDirID = 0;
  UInt32 nodeID = 0;
  UInt64 dataLogicalSize = 0;
};

struct FInfo {
  OSType fdType = 0;
  OSType fdCreator = 0;
  UInt16 fdFlags = 0;
  Point fdLocation{};
  SInt16 fdFldr = 0;
};

// Folder Manager.
OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID);
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);

// Specifications and references. FSMakeFSSpec takes a name or a partial path relative to the folder
// dirID (0: the current folder), or an empty name for that folder itself; noErr when the item exists,
// fnfErr when only its folder does (the specification is still made).
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);
OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
// The POSIX path (UTF-8, zero-terminated) of an existing item, and back.
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);

// Files and folders by specification.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr FSpDirCreate(const FSSpec* spec, ScriptCode scriptTag, SInt32* createdDirID);
OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, FSIORefNum* refNum);
OSErr FSpDelete(const FSSpec* spec);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info);

// Open files by reference number. Counts, lengths and positions are 32-bit.
OSErr FSRead(FSIORefNum refNum, SInt32* count, void* buffer);
OSErr FSWrite(FSIORefNum refNum, SInt32* count, const void* buffer);
OSErr GetEOF(FSIORefNum refNum, SInt32* logEOF);
OSErr SetEOF(FSIORefNum refNum, SInt32 logEOF);
OSErr GetFPos(FSIORefNum refNum, SInt32* filePos);
OSErr SetFPos(FSIORefNum refNum, SInt16 posMode, SInt32 posOffset);
OSErr FSClose(FSIORefNum refNum);
