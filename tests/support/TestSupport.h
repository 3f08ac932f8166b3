// Helpers shared by the test binaries: where the trees lie, temporary folders, whole-file reads and writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace KZTest {

std::filesystem::path SourceDir();
std::filesystem::path BinaryDir();
// ../shared beside the source tree (public test data).
std::filesystem::path SharedDir();

// A fresh folder under the system's temporary folder, removed with everything in it at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return mPath; }
  std::filesystem::path operator/(const std::string& name) const { return mPath / name; }

 private:
  std::filesystem::path mPath;
};

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace KZTest
