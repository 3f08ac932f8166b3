// Shared by the file layer's tests: length-prefixed names and the way from paths to folder IDs and back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Toolbox/Files.h"

namespace FilesTest {

class P {
 public:
  P(std::string_view text) {  // NOLINT: implicit on purpose, the tests pass plain texts
    mBytes[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(mBytes + 1, text.data(), mBytes[0]);
  }
  operator const unsigned char*() const { return mBytes; }

 private:
  unsigned char mBytes[256] = {};
};

inline std::string Name(const unsigned char* pstring) {
  return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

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
