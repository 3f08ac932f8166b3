/*
 * Ties file extensions to media kinds through one table, read in both directions, and applies text
 * rules to folder paths and file names without touching the disk. The const char* forms of the
 * first two groups turn null into empty text and hand on to the std::string forms; the name checks
 * answer false for null.
 */
#include "Library/KZ/Com/FileSystemAbstract.h"

#include <cstring>

#include "Library/KZ/Com/String.h"

namespace KZ {

namespace {

struct SExtension {
  const char* extension;
  EFileType type;
};

// Every extension read, the written one of each kind first.
constexpr SExtension kExtensions[] = {
    {".wav", FileTypeWave},  {".aif", FileTypeAiff}, {".aiff", FileTypeAiff}, {".mp3", FileTypeMp3},
    {".mid", FileTypeSmf},   {".bmp", FileTypeBmp},  {".jpg", FileTypeJpeg},  {".jpe", FileTypeJpeg},
    {".jpeg", FileTypeJpeg}, {".png", FileTypePng},  {".gif", FileTypeGif},
};

constexpr const char* kForbidden = "\"*/:<>?\\|";
constexpr const char* kForbiddenX = "\"*/:<>?\\|,;";

bool IsValidName(const std::string& name, const char* forbidden) {
  if (name.empty() || name.front() == '.') return false;
  // A zero byte cannot stand in a file name, so it is forbidden as well.
  return name.find_first_of(forbidden, 0, std::strlen(forbidden) + 1) == std::string::npos;
}

}  // namespace

EFileType ToFileType(const char* extension) { return ToFileType(std::string(extension ? extension : "")); }

EFileType ToFileType(const std::string& extension) {
  // The table is in lower case and its entries start with the dot, so ".JPG" is found while "jpg"
  // gives FileTypeOther.
  const std::string lower = ToLowerString(extension);
  for (const SExtension& known : kExtensions) {
    if (lower == known.extension) return known.type;
  }
  return FileTypeOther;
}

std::string ToExtensionName(int type) {
  // The first row of a kind wins, so FileTypeJpeg gives ".jpg"; a new spelling must go after the
  // written one.
  for (const SExtension& known : kExtensions) {
    if (known.type == type) return known.extension;
  }
  return std::string();
}

std::string TerminateDirectoryName(const char* path, char separator) {
  return TerminateDirectoryName(std::string(path ? path : ""), separator);
}

std::string TerminateDirectoryName(const std::string& path, char separator) {
  // An empty path has no last character, so it is tested before back().
  if (!path.empty() && path.back() == separator) return path;
  return path + separator;
}

std::string UnterminateDirectoryName(const char* path, char separator) {
  return UnterminateDirectoryName(std::string(path ? path : ""), separator);
}

std::string UnterminateDirectoryName(const std::string& path, char separator) {
  // One separator goes at most: "a//" becomes "a/", and "/" becomes empty.
  if (!path.empty() && path.back() == separator) return path.substr(0, path.size() - 1);
  return path;
}

bool IsValidFileName(const char* name) { return name != nullptr && IsValidName(name, kForbidden); }
bool IsValidFileName(const std::string& name) { return IsValidName(name, kForbidden); }
bool IsValidFileNameX(const char* name) { return name != nullptr && IsValidName(name, kForbiddenX); }
bool IsValidFileNameX(const std::string& name) { return IsValidName(name, kForbiddenX); }

}  // namespace KZ
