// A small real tree of files, folders and links in a temporary folder, and a snapshot of any tree to
// compare copies with their sources.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/TestSupport.h"

namespace FileTreeTest {

// Every item below a folder by its relative path: "dir", "file:<bytes>" or "link:<target>".
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> items;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), root).string();
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      items[name] = "link:" + fs::read_symlink(it->path()).string();
    } else if (fs::is_directory(status)) {
      items[name] = "dir";
    } else {
      items[name] = "file:" + KZTest::ReadText(it->path());
    }
  }
  return items;
}

inline mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// tree/                      outside/
//   a.txt                      keep.txt
//   sub/b.bin (CR LF, NUL)
//   sub/deeper/c.txt
//   sub/out -> ../../outside   (a link leading out of the tree)
//   sub/a-link -> ../a.txt
//   empty/
class FileTree {
 public:
  FileTree() {
    namespace fs = std::filesystem;
    fs::create_directories(mTree / "sub" / "deeper");
    fs::create_directories(mTree / "empty");
    fs::create_directories(mOutside);
    KZTest::WriteText(mTree / "a.txt", "alpha");
    KZTest::WriteText(mTree / "sub" / "b.bin", std::string("line\r\nnext\n\0end", 15));
    KZTest::WriteText(mTree / "sub" / "deeper" / "c.txt", "gamma");
    KZTest::WriteText(mOutside / "keep.txt", "keep me");
    ::chmod((mOutside / "keep.txt").c_str(), 0600);
    fs::create_directory_symlink("../../outside", mTree / "sub" / "out");
    fs::create_symlink("../a.txt", mTree / "sub" / "a-link");
  }

  const std::filesystem::path& Tree() const { return mTree; }
  const std::filesystem::path& Outside() const { return mOutside; }
  std::filesystem::path operator/(const std::string& name) const { return mRoot / name; }

 private:
  KZTest::TempDir mRoot;
  std::filesystem::path mTree = mRoot / "tree";
  std::filesystem::path mOutside = mRoot / "outside";
};

}  // namespace FileTreeTest
