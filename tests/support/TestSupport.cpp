/*
 * Supplies the paths of the trees, which are fixed at compile time, along with temporary folders
 * and whole-file transfers. The text calls go through the byte calls, so line ends and encodings
 * pass unchanged, and a file that cannot be opened throws std::runtime_error in both directions.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace KZTest {

std::filesystem::path SourceDir() { return KZ_SOURCE_DIR; }
std::filesystem::path BinaryDir() { return KZ_BINARY_DIR; }
// Resolves the ".." parts without requiring that the folder exists.
std::filesystem::path SharedDir() { return std::filesystem::weakly_canonical(KZ_SHARED_DIR); }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kztest-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so it needs a modifiable string.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  mPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Removing entries needs write permission on the folder, which a test may have taken away. The
  // error code keeps the destructor from throwing.
  std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(mPath, ec);
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path) {
  const auto bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, {text.begin(), text.end()});
}

}  // namespace KZTest
