// The owner of an interface description file's reference: windows and menus made from it. This platform
// has no such files, so every open fails and the reference stays null; what is made from a closed
// reference is null too.
#pragma once

#include <string>

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/WindowLayer/Menus.h"
#include "Platform/WindowLayer/Windows.h"

struct OpaqueIBNibRef;
using IBNibRef = OpaqueIBNibRef*;

class CNib {
 public:
  // The name OpenDefault opens; empty.
  static const std::string sDefaultNibName;

  // OpenDefault.
  CNib();
  explicit CNib(CFStringRef name);
  CNib(CFBundleRef bundle, CFStringRef name);
  // Close.
  ~CNib();
  CNib(const CNib&) = delete;
  CNib& operator=(const CNib&) = delete;

  // Each closes the current reference first; true when the new one opened.
  bool Open(CFStringRef name);
  bool Open(CFBundleRef bundle, CFStringRef name);
  // False when sDefaultNibName is empty; otherwise Open with that name.
  bool OpenDefault();
  // Disposes of the reference: the result of that, 0 when there was none.
  OSStatus Close();

  IBNibRef GetNibRef() const { return mNibRef; }
  bool IsOpen() const { return mNibRef != nullptr; }

  // Null (false) when closed or when the object cannot be made.
  WindowRef CreateWindow(CFStringRef name) const;
  MenuRef CreateMenuBar(CFStringRef name) const;
  MenuRef CreateMenu(CFStringRef name) const;
  bool CreateAndSetMenuBar(CFStringRef name) const;

 private:
  IBNibRef mNibRef = nullptr;
};
