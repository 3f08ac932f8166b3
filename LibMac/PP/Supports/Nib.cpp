/*
 * Holds one reference to an interface file: the Open methods acquire it, the Create methods make
 * windows and menus from it, and Close or the destructor gives it up. The service calls are local
 * functions that report failure here, so opening yields no reference and the makers return null or
 * false.
 */
#include "LibMac/PP/Supports/Nib.h"

#include "Platform/CoreFoundation/CFString.h"

namespace {

// The calls of the interface file service. No such files exist on this platform: opening reports that the
// file cannot be found, and nothing is ever made from a reference.
constexpr OSStatus kCantFindNibFile = -10960;
constexpr OSStatus kObjectNotFound = -10962;

// The out parameter is set to null even though the call fails, so callers never read an undefined
// reference.
OSStatus CreateNibReference(CFStringRef /*name*/, IBNibRef* outNibRef) {
  *outNibRef = nullptr;
  return kCantFindNibFile;
}

OSStatus CreateNibReferenceWithCFBundle(CFBundleRef /*bundle*/, CFStringRef /*name*/, IBNibRef* outNibRef) {
  *outNibRef = nullptr;
  return kCantFindNibFile;
}

// Nothing is ever opened, so there is nothing to release and disposal succeeds.
OSStatus DisposeNibReference(IBNibRef /*nibRef*/) { return noErr; }

OSStatus CreateWindowFromNib(IBNibRef /*nibRef*/, CFStringRef /*name*/, WindowRef* outWindow) {
  *outWindow = nullptr;
  return kObjectNotFound;
}

OSStatus CreateMenuBarFromNib(IBNibRef /*nibRef*/, CFStringRef /*name*/, MenuRef* outMenuBar) {
  *outMenuBar = nullptr;
  return kObjectNotFound;
}

OSStatus CreateMenuFromNib(IBNibRef /*nibRef*/, CFStringRef /*name*/, MenuRef* outMenu) {
  *outMenu = nullptr;
  return kObjectNotFound;
}

OSStatus SetMenuBarFromNib(IBNibRef /*nibRef*/, CFStringRef /*name*/) { return kObjectNotFound; }

}  // namespace

const std::string CNib::sDefaultNibName;

CNib::CNib() { OpenDefault(); }

CNib::CNib(CFStringRef name) { Open(name); }

CNib::CNib(CFBundleRef bundle, CFStringRef name) { Open(bundle, name); }

CNib::~CNib() { Close(); }

// The former reference is closed first, so a failed open leaves none instead of the old one.
bool CNib::Open(CFStringRef name) {
  Close();
  IBNibRef nibRef = nullptr;
  if (name != nullptr && CreateNibReference(name, &nibRef) == noErr) {
    // Stored only on success; the result is then read from the member.
    mNibRef = nibRef;
  }
  return mNibRef != nullptr;
}

bool CNib::Open(CFBundleRef bundle, CFStringRef name) {
  Close();
  IBNibRef nibRef = nullptr;
  if (bundle != nullptr && name != nullptr && CreateNibReferenceWithCFBundle(bundle, name, &nibRef) == noErr) {
    mNibRef = nibRef;
  }
  return mNibRef != nullptr;
}

// Without a default name, or when the string cannot be made, this returns before Open runs, so a
// reference already held stays open.
bool CNib::OpenDefault() {
  if (sDefaultNibName.empty()) {
    return false;
  }
  CFStringRef name =
      CFStringCreateWithCString(kCFAllocatorDefault, sDefaultNibName.c_str(), CFStringGetSystemEncoding());
  if (name == nullptr) {
    return false;
  }
  const bool opened = Open(name);
  // The string came from a Create function, so it is owned here and is released whether or not the
  // open succeeded.
  CFRelease(name);
  return opened;
}

// Calling this with nothing open returns noErr. The reference is forgotten even when disposal
// reports an error, so it cannot be disposed of twice.
OSStatus CNib::Close() {
  if (mNibRef == nullptr) {
    return noErr;
  }
  const OSStatus result = DisposeNibReference(mNibRef);
  mNibRef = nullptr;
  return result;
}

// The reference is tested first, so the service is not called without one; both failures give
// null.
WindowRef CNib::CreateWindow(CFStringRef name) const {
  WindowRef window = nullptr;
  if (mNibRef == nullptr || CreateWindowFromNib(mNibRef, name, &window) != noErr) {
    return nullptr;
  }
  return window;
}

MenuRef CNib::CreateMenuBar(CFStringRef name) const {
  MenuRef menuBar = nullptr;
  if (mNibRef == nullptr || CreateMenuBarFromNib(mNibRef, name, &menuBar) != noErr) {
    return nullptr;
  }
  return menuBar;
}

MenuRef CNib::CreateMenu(CFStringRef name) const {
  MenuRef menu = nullptr;
  if (mNibRef == nullptr || CreateMenuFromNib(mNibRef, name, &menu) != noErr) {
    return nullptr;
  }
  return menu;
}

bool CNib::CreateAndSetMenuBar(CFStringRef name) const {
  return mNibRef != nullptr && SetMenuBarFromNib(mNibRef, name) == noErr;
}
