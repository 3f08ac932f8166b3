// Owning CoreFoundation references in tests, and their texts.
#pragma once

#include <string>

#include "Platform/CoreFoundation/CoreFoundation.h"

namespace CFTest {

// Takes over a reference from a Create or Copy call and releases it once at the end of the scope.
// Copying is deleted because two holders would release the same reference twice.
template <typename Ref>
class CHolder {
 public:
  explicit CHolder(Ref ref = nullptr) : mRef(ref) {}
  ~CHolder() { CFRelease(mRef); }
  CHolder(const CHolder&) = delete;
  CHolder& operator=(const CHolder&) = delete;
  Ref Get() const { return mRef; }
  explicit operator bool() const { return mRef != nullptr; }

 private:
  Ref mRef;
};

inline std::string Utf8(CFStringRef string) {
  char buffer[2048];
  // A text that does not fit into 2048 bytes with its terminator also reads as "(none)", just like
  // a null one.
  return string && CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "(none)";
}

inline CFStringRef NewString(const std::string& utf8) {
  return CFStringCreateWithCString(kCFAllocatorDefault, utf8.c_str(), kCFStringEncodingUTF8);
}

// The POSIX path of a URL.
inline std::string PathOf(CFURLRef url) {
  if (!url) return "(none)";
  const CHolder<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
  return Utf8(path.Get());
}

}  // namespace CFTest
