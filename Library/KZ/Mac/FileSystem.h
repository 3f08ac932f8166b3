// File-system functions of the foundation library on POSIX paths (UTF-8).
//
// A path "resolves" when FSPathMakeRef accepts it. Results are true on success; a null const char* is taken
// as an empty path (which resolves to nothing). Failures write a diagnostic line through TRACE.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Library/KZ/Com/FileSystemAbstract.h"
#include "Library/KZ/Com/PathSplitter.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/Toolbox/MacTypes.h"

namespace KZ {

// No application could be started to open an item.
constexpr OSStatus kOpenerNotFoundErr = -10814;

// ---- Names and validity

// The path with every link and "." or ".." resolved; the path unchanged when that fails.
std::string ToAbsoluteName(const char* path);
std::string ToAbsoluteName(const std::string& path);

bool IsFileValid(const char* path);
bool IsFileValid(const std::string& path);
bool IsDirectoryValid(const char* path);
bool IsDirectoryValid(const std::string& path);

// ---- Removing, renaming, copying, making folders

// Deletes a file; false for a folder.
bool RemoveFile(const char* path);
bool RemoveFile(const std::string& path);
// Deletes a folder with everything in it; false for a file. Links inside are removed, never followed; a
// path that is itself a link to a folder loses the link only.
bool RemoveDirectoryX(const char* path);
bool RemoveDirectoryX(const std::string& path);

bool Rename(const char* from, const char* to);
bool Rename(const std::string& from, const std::string& to);

// Byte copy through file streams. False when either file cannot be opened, when writing fails, and when
// both paths name the same file (which is left as it was).
bool CopyFileR(const char* source, const char* destination);
bool CopyFileR(const std::string& source, const std::string& destination);
// Copies a file / a folder with its contents under the destination's name into the destination's folder,
// which must exist, replacing what is there. The old destination is replaced only once the copy is whole.
// Links are copied as links. False when source and destination are the same item or one lies inside the
// other. With allowAll the copy is opened to everybody (AllowAccessAll).
bool CopyFileX(const char* source, const char* destination, bool allowAll = false);
bool CopyFileX(const std::string& source, const std::string& destination, bool allowAll = false);
bool CopyDirectory(const char* source, const char* destination, bool allowAll = false);
bool CopyDirectory(const std::string& source, const std::string& destination, bool allowAll = false);

// True when the folder exists or was made, with every missing parent; with allowAll each folder made gets
// the modes of AllowAccessAll.
bool MakeDirectory(const char* path, bool allowAll = false);
bool MakeDirectory(const std::string& path, bool allowAll = false);

// Read and write for everybody: 0777 for folders, 0666 for files, recursively through a folder's contents
// (links inside are left alone). False when the path names nothing or a mode cannot be set.
bool AllowAccessAll(const char* path);
bool AllowAccessAll(const std::string& path);

// ---- Specifications and references

OSStatus ToFSRef(const char* path, FSRef& outRef);
OSStatus ToFSRef(const std::string& path, FSRef& outRef);
OSStatus ToFSSpec(const char* path, FSSpec& outSpec);
OSStatus ToFSSpec(const std::string& path, FSSpec& outSpec);
// The POSIX path of an existing item: noErr; -1 when the reference names nothing; else the error of the
// conversion. outPath is emptied first.
OSStatus ToPathName(const FSRef& ref, std::string& outPath);
OSStatus FSRefGetPath(const FSRef& ref, std::string& outPath);
OSStatus ToPathName(const FSSpec& spec, std::string& outPath);
OSStatus FSSpecGetPath(const FSSpec& spec, std::string& outPath);

// Opens the item with the desktop's default application and returns at once: noErr once the opener is
// started, fnfErr when the path names nothing, kOpenerNotFoundErr when no opener could be started.
// The path travels as one argument of the opener, never through a shell.
OSStatus OpenByShell(const char* path);
OSStatus OpenByShell(const std::string& path);

// Ejects the volume of a folder when the volume says it is ejectable; false otherwise.
bool PrepareEject(const char* path);
bool PrepareEject(const std::string& path);

// ---- File kinds and sizes

// The Finder creator and type of a file; false for a folder or a path that names nothing.
bool GetFileCreatorType(const char* path, OSType& outCreator, OSType& outType);
bool GetFileCreatorType(const std::string& path, OSType& outCreator, OSType& outType);
// By the Mac file type when it is a known one, else by the extension; FileTypeOther for a folder or a path
// that names nothing.
EFileType GetFileType(const char* path);
EFileType GetFileType(const std::string& path);

// Logical / allocated bytes of the data fork, plus the resource fork's (there is none here) when asked.
bool GetFileSize(const char* path, SInt64& outSize, bool withResourceFork = true);
bool GetFileSize(const std::string& path, SInt64& outSize, bool withResourceFork = true);
bool GetFileSizeOnDisk(const char* path, SInt64& outSize, bool withResourceFork = true);
bool GetFileSizeOnDisk(const std::string& path, SInt64& outSize, bool withResourceFork = true);

// ---- Volumes and folders

// Total and free bytes of the volume holding the path (an absolute path; its longest existing beginning
// counts).
bool GetDriveCapacity(const char* path, UInt64& outTotal, UInt64& outFree);
bool GetDriveCapacity(const std::string& path, UInt64& outTotal, UInt64& outFree);
// The mounted volumes of nonzero size as (root folder path, volume name), in mount order.
std::vector<std::pair<std::string, std::string>> GetDriveNames();
// Appends the full paths of a folder's direct items: folders to outFolders, everything else (links
// included) to outFiles, in listing order. False when the path is no folder or cannot be listed.
bool ScanDirectory(const char* path, std::vector<std::string>& outFolders, std::vector<std::string>& outFiles);
bool ScanDirectory(const std::string& path, std::vector<std::string>& outFolders, std::vector<std::string>& outFiles);

// The user's temporary folder (made when missing); GetModuleDirectoryNameX() when there is none.
std::string GetTemporaryDirectoryName();
// The path of a special folder (FindFolder's volume and folder type, made when missing); empty on failure.
std::string GetSpecialFolderName(SInt16 vRefNum, OSType folderType);

// The folder that holds the application bundle / the bundle itself: the nearest folder named "*.app"
// around the running executable, else the executable's own folder. The texts are the process's own and
// are replaced at each call; when the executable cannot be found they keep their former content.
const std::string& GetModuleDirectoryNameX();
const std::string& GetModuleFileNameA();
// The same for the bundle of that identifier (the main bundle is the only one known).
const std::string& GetModuleDirectoryName(const char* bundleID);
const std::string& GetModuleDirectoryName(const std::string& bundleID);
const std::string& GetModuleFileNameA(const char* bundleID);
const std::string& GetModuleFileNameA(const std::string& bundleID);

}  // namespace KZ
