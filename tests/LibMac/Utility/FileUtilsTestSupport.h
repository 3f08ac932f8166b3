// Shared by the file utilities' tests: length-prefixed names from text and specifications of real folders.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Library/KZ/Mac/FileSystem.h"
#include "Platform/Toolbox/Files.h"
#include "tests/support/PString.h"

namespace FileUtilsTest {

using PName = KZTest::P;

inline std::string NameOf(const FSSpec& spec) { return KZTest::Text(spec.name); }

// The folder ID of an existing folder.
inline SInt32 FolderId(const std::filesystem::path& folder) {
  FSRef ref;
  FSCatalogInfo info;
  EXPECT_EQ(KZ::ToFSRef(folder.string(), ref), noErr) << folder;
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr) << folder;
  return static_cast<SInt32>(info.nodeID);
}

// A specification made by hand: the name is taken as it stands, even where FSMakeFSSpec would refuse it.
inline FSSpec SpecIn(SInt32 folderId, std::string_view name) {
  FSSpec spec;
  spec.vRefNum = kFSSystemVolumeRefNum;
  spec.parID = folderId;
  spec.name[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), sizeof spec.name - 1));
  std::memcpy(spec.name + 1, name.data(), spec.name[0]);
  return spec;
}

}  // namespace FileUtilsTest
