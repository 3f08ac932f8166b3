#pragma once

// The platform-neutral part of the file-system functions: the kinds of media file known by name, and the
// text rules for folder paths and file names. A null const char* is taken as an empty text.

#include <string>

namespace KZ {

enum EFileType : int {
  FileTypeWave = 0,
  FileTypeAiff = 1,
  FileTypeMp3 = 2,
  FileTypeSmf = 3,
  FileTypeBmp = 4,
  FileTypeJpeg = 5,
  FileTypePng = 6,
  FileTypeGif = 7,
  FileTypeOther = 8
};

// The kind of an extension (".jpg", ".AIFF"), letter case ignored; FileTypeOther for anything unknown.
EFileType ToFileType(const char* extension);
EFileType ToFileType(const std::string& extension);
// The extension written for a kind (".wav"); empty for FileTypeOther and any value outside the kinds.
std::string ToExtensionName(int type);

// The path with the separator appended unless it already ends with it; an empty path gives the separator.
std::string TerminateDirectoryName(const char* path, char separator = '/');
std::string TerminateDirectoryName(const std::string& path, char separator = '/');
// The path without its final separator, if it has one.
std::string UnterminateDirectoryName(const char* path, char separator = '/');
std::string UnterminateDirectoryName(const std::string& path, char separator = '/');

// False for an empty name, a name beginning with ".", or one holding any of  " * / : < > ? \ |
bool IsValidFileName(const char* name);
bool IsValidFileName(const std::string& name);
// The same, with "," and ";" also forbidden.
bool IsValidFileNameX(const char* name);
bool IsValidFileNameX(const std::string& name);

}  // namespace KZ
