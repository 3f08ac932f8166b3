// Folder IDs that stay the same across runs of the program.
//
// A location kept as volume, folder ID and name (a remembered dialog folder in the preference file) must
// find its folder again on the next start, so each folder is given its ID once and the pair is kept in a
// small catalog file in the user's configuration folder. Records are only ever appended, under a file
// lock, so that two running programs never hand out the same ID for different folders.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "Platform/Toolbox/MacTypes.h"

class CFolderCatalog {
 public:
  // The catalog file in `configurationFolder`; an empty folder keeps the IDs for this run only.
  explicit CFolderCatalog(std::filesystem::path configurationFolder);
  CFolderCatalog(const CFolderCatalog&) = delete;
  CFolderCatalog& operator=(const CFolderCatalog&) = delete;

  // The ID of a folder, given by its absolute path without symbolic links ("/" is the volume's root,
  // fsRtDirID); a folder seen for the first time receives the next free ID. Never 0.
  SInt32 IdOf(const std::filesystem::path& folder);
  // The folder of an ID, empty when the ID was never given. The folder may have gone since.
  std::filesystem::path PathOf(SInt32 id);

  const std::filesystem::path& File() const { return mFile; }

  static constexpr const char* kFileName = "KZ-500 Librarian Folders";
  static constexpr SInt32 kFirstId = 100;

 private:
  void Remember(SInt32 id, const std::string& path);
  void MergeRecords(const std::string& records);
  void Reload();
  SInt32 NextId() const;
  SInt32 Allocate(const std::string& path);

  std::filesystem::path mFile;
  std::mutex mMutex;
  std::map<SInt32, std::string> mPaths;
  std::map<std::string, SInt32> mIds;
};

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
// Empty when neither can be found.
std::filesystem::path UserConfigurationFolder();

// The process-wide catalog, over the user's configuration folder as it is at first use.
CFolderCatalog& FolderCatalog();
