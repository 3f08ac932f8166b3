// Whole file-system objects on POSIX paths: listing a folder, deleting and copying files and folders with
// everything in them, and the parameters of mounted volumes. Links are never followed: a link is an item of
// its own, deleted or copied as a link.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

namespace KZ {

struct SDirectoryItem {
  std::string name;
  bool isFolder = false;  // false for a link, whatever it points to
};

// The direct items of a folder, in listing order.
std::error_code GetDirectoryItems(const std::filesystem::path& folder, std::vector<SDirectoryItem>& outItems);

// Deletes a file, a link, or a folder with everything in it.
std::error_code DeleteObjects(const std::filesystem::path& item);

// Copies a file, link or folder to `destination` (whose folder must exist), replacing what is there. The
// copy is made under a temporary name beside the destination first, so a failed copy leaves the old
// destination as it was. Refused (std::errc::invalid_argument) when source and destination are the same
// item or one lies inside the other.
std::error_code CopyObject(const std::filesystem::path& source, const std::filesystem::path& destination);

struct SVolumeParameters {
  std::string root;  // the folder the volume is mounted on
  std::string name;  // its last path element, the file manager's volume name for "/"
  UInt64 totalBytes = 0;
  UInt64 freeBytes = 0;  // what an ordinary user may still write
};

// The volume that holds an existing path.
std::error_code GetVolumeParameters(const std::filesystem::path& path, SVolumeParameters& outParameters);
// Every mounted volume once, in mount order, sizes included (also those of size 0).
std::vector<SVolumeParameters> GetMountedVolumes();

}  // namespace KZ
