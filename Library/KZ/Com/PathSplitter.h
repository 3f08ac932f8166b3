#pragma once

// A path cut into its folder, base name and extension at one separator character.

#include <string>

namespace KZ {

class CPathSplitter {
 public:
  explicit CPathSplitter(char separator = '/');
  CPathSplitter(const char* path, char separator);
  CPathSplitter(const std::string& path, char separator);

  // Empties the parts, then fills them from the path; a null path is an empty one.
  void Split(const char* path);
  void Split(const std::string& path);
  void Split(const char* path, char separator);
  void Split(const std::string& path, char separator);

  // The path up to and including its last separator; empty when it has none.
  const std::string& GetDirectoryName() const { return mDirectory; }
  // The last element without its extension.
  const std::string& GetBaseName() const { return mBaseName; }
  // "." and what follows the last "." of the last element; empty when the element has no ".".
  const std::string& GetExtension() const { return mExtension; }
  char GetSeparator() const { return mSeparator; }

  // Base name and extension.
  std::string GetElementName() const;
  // The folder without its final separator; empty when there is no folder.
  std::string GetDirectoryNameX() const;

 private:
  std::string mDirectory;
  std::string mBaseName;
  std::string mExtension;
  char mSeparator;
};

}  // namespace KZ
