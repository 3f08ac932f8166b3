// The object behind a CFURLRef, for the other CoreFoundation sources.
#pragma once

#include <string>

#include "Platform/CoreFoundation/CFObject.h"
#include "Platform/CoreFoundation/CFURL.h"

struct CFOpaqueURL : CFObject {
  CFOpaqueURL(std::string absolutePath, bool isFolder);
  ~CFOpaqueURL() override;
  bool Equals(const CFObject& other) const override {
    const auto& url = static_cast<const CFOpaqueURL&>(other);
    return path == url.path && isDirectory == url.isDirectory;
  }

  // Absolute, lexically normal, without a trailing "/" except for the root.
  const std::string path;
  const bool isDirectory;
  // CFURLGetString's text.
  const CFStringRef string;
};

inline const CFOpaqueURL* URLObject(CFURLRef ref) { return CFObjectAs<CFOpaqueURL>(ref, kCFTypeIDURL); }

// A new URL of a UTF-8 path; null for an empty path.
CFURLRef CreateURLFromPath(const std::string& path, bool isDirectory);
