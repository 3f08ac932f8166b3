// Between the File Manager's view (volume, folder ID, Mac-style name) and POSIX paths; used only by the
// file calls of Files.h.
#pragma once

#include <filesystem>
#include <string>

#include "Platform/Toolbox/Files.h"

namespace FileNames {

// The name of the one volume, the file system's root, in full Mac-style paths ("Root:home:me:file").
inline constexpr const char* kVolumeName = "Root";

// A Mac-style name and the POSIX name it stands for: ":" and "/" trade places.
std::string ToPosixName(const unsigned char* bytes, std::size_t length);
std::string ToMacName(const std::string& posixName);
// A name that names an item inside a folder: not empty, no "/", no NUL, not "." or "..".
bool IsUsablePosixName(const std::string& name);

bool IsOurVolume(SInt16 vRefNum);
bool Exists(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);

// The folder of an ID (0: the current folder), which must exist: dirNFErr otherwise.
OSErr FolderOfId(SInt32 dirID, std::filesystem::path& folder);
// The ID of an existing folder (any spelling of its path).
SInt32 IdOfFolder(const std::filesystem::path& folder);

// The POSIX path a specification or reference names.
OSErr PathOfSpec(const FSSpec& spec, std::filesystem::path& path);
OSErr PathOfRef(const FSRef& ref, std::filesystem::path& path);
// The specification of an existing folder, and the reference of an existing item.
OSErr SpecOfFolder(const std::filesystem::path& folder, FSSpec& spec);
OSErr RefOfPath(const std::filesystem::path& path, FSRef& ref);

OSErr ErrorOfErrno(int error);

}  // namespace FileNames
