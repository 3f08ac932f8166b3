/*
 * Loads an icon family from the main bundle and plots it in a pane. LoadBundleIcnsFile drops the
 * current icon, turns the length-prefixed name into a bare resource name and hands it to LoadIcon,
 * which goes from bundle URL to FSRef to icon family handle to IconRef. The result is kept in
 * mIcon, which DrawSelf plots and ReleaseIcon gives back, at the latest in the destructor. Two
 * scope guards free the intermediate objects on each early return.
 */
#include "LibMac/PP/Supports/BundleIconView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/Toolbox/Resources.h"

namespace {

constexpr char kIcnsExtension[] = ".icns";
constexpr std::size_t kIcnsExtensionLength = sizeof(kIcnsExtension) - 1;

bool EndsWithIcns(const std::string& name) {
  if (name.size() < kIcnsExtensionLength) {
    return false;
  }
  // Only the name's characters are lowered, which works because kIcnsExtension is in lower case.
  // The cast is needed because tolower is undefined for negative char values.
  return std::equal(name.end() - kIcnsExtensionLength, name.end(), kIcnsExtension,
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Releases a CoreFoundation object at the end of a scope.
class StCFRelease {
 public:
  explicit StCFRelease(CFTypeRef object) : mObject(object) {}
  ~StCFRelease() {
    if (mObject != nullptr) {
      CFRelease(mObject);
    }
  }
  StCFRelease(const StCFRelease&) = delete;
  StCFRelease& operator=(const StCFRelease&) = delete;

 private:
  CFTypeRef mObject;
};

// Disposes of a handle at the end of a scope.
class StHandleDisposer {
 public:
  StHandleDisposer() = default;
  ~StHandleDisposer() {
    if (mHandle != nullptr) {
      DisposeHandle(mHandle);
    }
  }
  StHandleDisposer(const StHandleDisposer&) = delete;
  StHandleDisposer& operator=(const StHandleDisposer&) = delete;
  Handle* Address() { return &mHandle; }
  Handle Get() const { return mHandle; }

 private:
  Handle mHandle = nullptr;
};

// The icon read from the bundle's resource file name.icns; null when any step fails.
IconRef LoadIcon(const std::string& name) {
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (bundle == nullptr) {
    return nullptr;
  }
  CFStringRef resourceName =
      CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(name.data()),
                              static_cast<CFIndex>(name.size()), CFStringGetSystemEncoding(), false);
  if (resourceName == nullptr) {
    return nullptr;
  }
  const StCFRelease releaseName(resourceName);
  CFURLRef url = CFBundleCopyResourceURL(bundle, resourceName, CFSTR("icns"), nullptr);
  if (url == nullptr) {
    return nullptr;
  }
  const StCFRelease releaseURL(url);
  FSRef ref;
  if (!CFURLGetFSRef(url, &ref)) {
    return nullptr;
  }
  StHandleDisposer family;
  if (ReadIconFromFSRef(&ref, family.Address()) != noErr || family.Get() == nullptr) {
    return nullptr;
  }
  // The icon family is passed as a plain pointer into the relocatable block, so the handle stays
  // locked until the call returns.
  HLock(family.Get());
  IconRef icon = nullptr;
  const OSErr error = GetIconRefFromIconFamilyPtr(*family.Get(), GetHandleSize(family.Get()), &icon);
  HUnlock(family.Get());
  return error == noErr ? icon : nullptr;
}

}  // namespace

CBundleIconView::CBundleIconView() = default;

CBundleIconView::CBundleIconView(const SPaneInfo& paneInfo) : LPane(paneInfo) {}

CBundleIconView::CBundleIconView(LStream* stream) : LPane(stream) {}

CBundleIconView::~CBundleIconView() { ReleaseIcon(); }

Boolean CBundleIconView::LoadBundleIcnsFile(ConstStringPtr name, Boolean refresh) {
  ReleaseIcon();
  if (name == nullptr || name[0] == 0) {
    return false;
  }
  std::string resourceName(reinterpret_cast<const char*>(name + 1), name[0]);
  // The type "icns" is passed to the bundle lookup separately, so the ending must go: "App.ICNS"
  // has 8 characters and is cut to "App". A bare ".icns" becomes empty and loads nothing.
  if (EndsWithIcns(resourceName)) {
    resourceName.resize(resourceName.size() - kIcnsExtensionLength);
  }
  Boolean loaded = false;
  if (!resourceName.empty()) {
    // An exception ends here as a failed load, so a requested refresh still happens and clears the
    // former icon from the pane.
    try {
      mIcon = LoadIcon(resourceName);
      loaded = mIcon != nullptr;
    } catch (...) {
      mIcon = nullptr;
    }
  }
  if (refresh) {
    Refresh();
  }
  return loaded;
}

void CBundleIconView::ReleaseIcon() {
  if (mIcon != nullptr) {
    ReleaseIconRef(mIcon);
    mIcon = nullptr;
  }
}

void CBundleIconView::DrawSelf() {
  Rect frame;
  if (mIcon != nullptr && CalcLocalFrameRect(frame)) {
    PlotIconRef(&frame, kAlignAbsoluteCenter, kTransformNone, kIconServicesNormalUsageFlag, mIcon);
  }
}
