#include "Platform/CoreFoundation/CFURL.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "Platform/CoreFoundation/CFStringObject.h"
#include "Platform/CoreFoundation/CFURLObject.h"
#include "Platform/Toolbox/Files.h"

namespace fs = std::filesystem;

namespace {

std::string Normalise(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(path), error);
  // Without a usable current folder the path is kept as it was given.
  if (error) absolute = fs::path(path);
  // This works on the text alone, so ".." is resolved without following symbolic links. It keeps a
  // final slash, which the loop then removes: "/a/./b/../c/" becomes "/a/c/" and then "/a/c".
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// strchr also matches the terminator of its list, so without the test for 0 a NUL byte would pass
// unescaped. "/" is listed to keep the path's separators readable.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("-._~/!$&'()*+,;=:@", c) != nullptr);
}

std::string UrlText(const std::string& path, bool isDirectory) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "file://";
  for (const char c : path) {
    // Where char is signed, a byte from 0x80 up would be negative and index before the start of
    // kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      text.push_back(c);
    } else {
      text += '%';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  // The root already ends in the slash that marks a folder.
  if (isDirectory && path != "/") text += '/';
  return text;
}

}  // namespace

// Members are initialised in their declared order, so `string` must stay declared after `path` and
// `isDirectory`, which its text is built from. The parameter has been moved from by then.
CFOpaqueURL::CFOpaqueURL(std::string absolutePath, bool isFolder)
    : CFObject(kCFTypeIDURL),
      path(std::move(absolutePath)),
      isDirectory(isFolder),
      string(CreateStringFromUtf8(UrlText(path, isDirectory))) {}

// Gives up the reference the constructor obtained by creating the string.
CFOpaqueURL::~CFOpaqueURL() { CFRelease(string); }

// The folder flag is the caller's word and is not compared with the disk.
CFURLRef CreateURLFromPath(const std::string& path, bool isDirectory) {
  if (path.empty()) return nullptr;
  return new CFOpaqueURL(Normalise(path), isDirectory);
}

CFTypeID CFURLGetTypeID() { return kCFTypeIDURL; }

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory) {
  if (pathStyle != kCFURLPOSIXPathStyle || !StringObject(filePath)) return nullptr;
  return CreateURLFromPath(StringToUtf8(filePath), isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) {
  if (!buffer || bufLen <= 0) return nullptr;
  std::string path(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(bufLen));
  // bufLen is an upper limit: "/tmp", a NUL and two more bytes with bufLen 7 give "/tmp". A buffer
  // that starts with NUL gives an empty path and so no URL.
  if (const std::size_t end = path.find('\0'); end != std::string::npos) path.resize(end);
  return CreateURLFromPath(path, isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url || pathStyle != kCFURLPOSIXPathStyle) return nullptr;
  return CreateStringFromUtf8(url->path);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef anURL, Boolean, UInt8* buffer, CFIndex maxBufLen) {
  const CFOpaqueURL* url = URLObject(anURL);
  // The terminator counts, so "/tmp" needs 5 bytes. Negative sizes are turned away before the
  // cast, which would make them huge.
  if (!url || !buffer || maxBufLen <= 0 || url->path.size() + 1 > static_cast<std::size_t>(maxBufLen)) return false;
  std::memcpy(buffer, url->path.c_str(), url->path.size() + 1);
  return true;
}

// The string still belongs to the URL: the caller does not release it, and must retain it to use
// it after the URL is gone.
CFStringRef CFURLGetString(CFURLRef anURL) {
  const CFOpaqueURL* url = URLObject(anURL);
  return url ? url->string : nullptr;
}

Boolean CFURLHasDirectoryPath(CFURLRef anURL) {
  const CFOpaqueURL* url = URLObject(anURL);
  return url && url->isDirectory;
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef anURL, CFStringRef pathComponent,
                                               Boolean isDirectory) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url || !StringObject(pathComponent)) return nullptr;
  const std::string component = StringToUtf8(pathComponent);
  // The root already ends in "/", so adding another would give "//usr". Dots in the component are
  // resolved later: "/a/b" with "../c" gives "/a/c".
  return CreateURLFromPath(url->path == "/" ? "/" + component : url->path + "/" + component, isDirectory);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef anURL) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url || url->path == "/") return nullptr;
  return CreateURLFromPath(fs::path(url->path).parent_path().string(), true);
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef anURL) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url) return nullptr;
  // The root has an empty filename, so its name is given explicitly.
  return CreateStringFromUtf8(url->path == "/" ? "/" : fs::path(url->path).filename().string());
}

CFStringRef CFURLCopyPathExtension(CFURLRef anURL) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url) return nullptr;
  const std::string name = fs::path(url->path).filename().string();
  const std::size_t dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".profile" gives null, while "a.tar.gz"
  // gives "gz".
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return nullptr;
  return CreateStringFromUtf8(name.substr(dot + 1));
}

CFURLRef CFURLCreateCopyDeletingPathExtension(CFAllocatorRef, CFURLRef anURL) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url) return nullptr;
  const fs::path path(url->path);
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  // With nothing to remove the caller still gets a new URL to release, equal to the one passed in.
  if (dot == std::string::npos || dot == 0) return CreateURLFromPath(url->path, url->isDirectory);
  return CreateURLFromPath((path.parent_path() / name.substr(0, dot)).string(), url->isDirectory);
}

Boolean CFURLGetFSRef(CFURLRef anURL, FSRef* fsRef) {
  const CFOpaqueURL* url = URLObject(anURL);
  if (!url || !fsRef) return false;
  // FSPathMakeRef reports this, but it is not used or compared with the URL's own flag.
  Boolean isDirectory = false;
  return FSPathMakeRef(reinterpret_cast<const UInt8*>(url->path.c_str()), fsRef, &isDirectory) == noErr;
}

CFURLRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRef* fsRef) {
  if (!fsRef) return nullptr;
  UInt8 path[4096] = {};
  if (FSRefMakePath(fsRef, path, sizeof path) != noErr) return nullptr;
  std::error_code error;
  // Here the folder flag comes from the disk. The overload with an error code gives false on
  // failure instead of throwing.
  const bool isDirectory = fs::is_directory(reinterpret_cast<const char*>(path), error);
  return CreateURLFromPath(reinterpret_cast<const char*>(path), isDirectory);
}

Boolean CFURLResourceIsReachable(CFURLRef anURL, void*) {
  const CFOpaqueURL* url = URLObject(anURL);
  std::error_code error;
  // A failed check, such as a folder that may not be searched, counts as not reachable and throws
  // nothing.
  return url && fs::exists(url->path, error);
}
