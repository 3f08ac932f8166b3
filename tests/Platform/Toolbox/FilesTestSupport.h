// Shared by the file layer's tests: length-prefixed names and the way from paths to folder IDs and back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Toolbox/Files.h"
#include "tests/support/PString.h"

namespace FilesTest {

using KZTest::P;
inline std::string Name(const unsigned char* pstring) { return KZTest::Text(pstring); }

inline const UInt8* Bytes(const std::filesystem::path& path) { return reinterpret_cast<const UInt8*>(path.c_str()); }

// The folder ID of an existing folder; 0 when it has none.
inline SInt32 DirIdOf(const std::filesystem::path& folder) {
  FSRef ref;
  if (FSPathMakeRef(Bytes(folder), &ref, nullptr) != noErr) return 0;
  FSCatalogInfo info;
  if (FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr) != noErr) return 0;
  return static_cast<SInt32>(info.nodeID);
}

// The POSIX path of an existing item named by a specification; empty when there is none.
inline std::string PathOf(const FSSpec& spec) {
  FSRef ref;
  if (FSpMakeFSRef(&spec, &ref) != noErr) return {};
  UInt8 path[1024];
  if (FSRefMakePath(&ref, path, sizeof path) != noErr) return {};
  return reinterpret_cast<const char*>(path);
}

inline FSSpec SpecIn(const std::filesystem::path& folder, const std::string& name) {
  FSSpec spec;
  const OSErr error = FSMakeFSSpec(0, DirIdOf(folder), P(name), &spec);
  EXPECT_TRUE(error == noErr || error == fnfErr) << name << ": " << error;
  return spec;
}

}  // namespace FilesTest
