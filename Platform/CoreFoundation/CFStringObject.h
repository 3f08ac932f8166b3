// The object behind a CFStringRef, for the other CoreFoundation sources.
#pragma once

#include <optional>
#include <string>

#include "Platform/CoreFoundation/CFObject.h"
#include "Platform/CoreFoundation/CFString.h"

struct CFOpaqueString : CFObject {
  explicit CFOpaqueString(std::u16string text) : CFObject(kCFTypeIDString), chars(std::move(text)) {}
  bool Equals(const CFObject& other) const override { return chars == static_cast<const CFOpaqueString&>(other).chars; }

  const std::u16string chars;
  // The bytes the string was made from, when they were a zero-terminated text, for CFStringGetCStringPtr.
  std::optional<std::string> original;
  CFStringEncoding originalEncoding = kCFStringEncodingInvalidId;
};

inline const CFOpaqueString* StringObject(CFStringRef ref) { return CFObjectAs<CFOpaqueString>(ref, kCFTypeIDString); }

// A new string of UTF-8 text (invalid bytes become U+FFFD).
CFStringRef CreateStringFromUtf8(const std::string& text);
// The UTF-8 text of a string; empty for null.
std::string StringToUtf8(CFStringRef string);
