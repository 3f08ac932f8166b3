/*
 * Cuts a path twice with the field splitter: first at the separator, then its last element at the
 * dots. The constructors and the other overloads end in Split(const std::string&), which reads
 * mSeparator, so the separator must be set before it runs. The pieces are joined while still
 * escaped and unescaped as they are stored.
 */
#include "Library/KZ/Com/PathSplitter.h"

#include "Library/KZ/Com/String.h"
#include "Library/KZ/Com/StringField.h"

namespace KZ {

CPathSplitter::CPathSplitter(char separator) : mSeparator(separator) {}

CPathSplitter::CPathSplitter(const char* path, char separator) : mSeparator(separator) { Split(path); }

CPathSplitter::CPathSplitter(const std::string& path, char separator) : mSeparator(separator) { Split(path); }

void CPathSplitter::Split(const char* path) { Split(std::string(path ? path : "")); }

void CPathSplitter::Split(const std::string& path) {
  mDirectory.clear();
  mBaseName.clear();
  mExtension.clear();

  // Quotes and backslashes are escaped first so that the field splitter takes every separator literally.
  const CStringField elements(EscapeQuote(path), mSeparator);
  const int count = elements.GetCount();
  if (count < 1) return;

  std::string directory;
  // The last element is left out; "a/b/c.txt" gives the folder "a/b/".
  for (int i = 0; i < count - 1; ++i) {
    directory += elements.Get(i);
    directory += mSeparator;
  }
  mDirectory = UnescapeQuote(directory);

  const CStringField parts(elements.Get(count - 1), '.');
  const int partCount = parts.GetCount();
  if (partCount < 1) return;
  if (partCount == 1) {
    mBaseName = UnescapeQuote(parts.Get(0));
    return;
  }
  // The inner dots go back into the base name: "a.tar.gz" gives "a.tar" and ".gz".
  std::string base = parts.Get(0);
  for (int i = 1; i < partCount - 1; ++i) {
    base += '.';
    base += parts.Get(i);
  }
  mBaseName = UnescapeQuote(base);
  mExtension = UnescapeQuote(std::string(".") + parts.Get(partCount - 1));
}

void CPathSplitter::Split(const char* path, char separator) {
  mSeparator = separator;
  Split(path);
}

void CPathSplitter::Split(const std::string& path, char separator) {
  mSeparator = separator;
  Split(path);
}

std::string CPathSplitter::GetElementName() const { return mBaseName + mExtension; }

std::string CPathSplitter::GetDirectoryNameX() const {
  if (mDirectory.empty()) return std::string();
  // Split puts a separator after each folder element, so dropping one character is enough.
  return mDirectory.substr(0, mDirectory.size() - 1);
}

}  // namespace KZ
