// Shared by the file-system sources of this folder.
#pragma once

#include <string>

#include "Platform/Toolbox/Files.h"

namespace KZ::FileSystemDetail {

inline std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// FSPathMakeRef of the path; with `trace`, a failure writes its diagnostic line.
OSStatus Resolve(const std::string& path, FSRef& outRef, bool& outIsFolder, bool trace);
inline bool Resolves(const std::string& path, bool& outIsFolder) {
  FSRef ref;
  return Resolve(path, ref, outIsFolder, false) == noErr;
}

}  // namespace KZ::FileSystemDetail
