// The specification of a file by its POSIX path, for the tests that hand files to the toolbox's file calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Toolbox/Files.h"
#include "tests/support/PString.h"

namespace KZTest {

// Through the folder's persistent ID; the file itself need not exist yet.
inline FSSpec SpecOf(const std::filesystem::path& file) {
  FSRef folder;
  EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(file.parent_path().c_str()), &folder, nullptr), noErr);
  FSCatalogInfo info;
  EXPECT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
  FSSpec spec;
  const OSErr error = FSMakeFSSpec(0, static_cast<SInt32>(info.nodeID), P(file.filename().string()), &spec);
  EXPECT_TRUE(error == noErr || error == fnfErr) << error;
  return spec;
}

}  // namespace KZTest
