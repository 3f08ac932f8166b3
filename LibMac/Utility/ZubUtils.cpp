// The application-side file utilities: the bundle's folder, the running process, opening a file with its
// default application and the Info.plist texts.
#include "LibMac/Utility/ZubUtils.h"

#include "Library/KZ/Mac/FileSystem.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/Toolbox/LaunchServices.h"

namespace {

// The longest Info.plist text handed out, in bytes of the system encoding.
constexpr CFIndex kPropertyBufferSize = 128;

// The volume and folder that hold the main bundle.
OSErr BundleFolder(FSVolumeRefNum& outVolume, SInt32& outFolder) {
  const CFBundleRef bundle = CFBundleGetMainBundle();
  if (bundle == nullptr) return fnfErr;
  const CFURLRef url = CFBundleCopyBundleURL(bundle);
  if (url == nullptr) return fnfErr;
  FSRef ref;
  const bool found = CFURLGetFSRef(url, &ref);
  CFRelease(url);
  if (!found) return fnfErr;
  FSCatalogInfo info;
  if (const OSErr error =
          FSGetCatalogInfo(&ref, kFSCatInfoVolume | kFSCatInfoParentDirID, &info, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  outVolume = info.volume;
  outFolder = static_cast<SInt32>(info.parentDirID);
  return noErr;
}

}  // namespace

OSErr UFileUtils::GetFolderSpec(ConstStr255Param name, FSSpec& outSpec) {
  // Whatever goes wrong, the caller is left with a specification that names nothing.
  outSpec = FSSpec();
  FSVolumeRefNum volume = 0;
  SInt32 folder = 0;
  if (const OSErr error = BundleFolder(volume, folder); error != noErr) return error;
  return FSMakeFSSpec(volume, folder, name, &outSpec);
}

OSStatus UFileUtils::SendFinderOpenAE(const FSSpec& spec) {
  FSRef ref;
  if (const OSErr error = FSpMakeFSRef(&spec, &ref); error != noErr) return error;
  return LSOpenFSRef(&ref, nullptr);
}

std::string UFileUtils::GetAppProperty(CFStringRef key) {
  const CFBundleRef bundle = CFBundleGetMainBundle();
  if (bundle == nullptr || key == nullptr) return std::string();
  const CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle, key);
  if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) return std::string();
  char text[kPropertyBufferSize];
  if (!CFStringGetCString(static_cast<CFStringRef>(value), text, sizeof text, CFStringGetSystemEncoding())) {
    return std::string();
  }
  return text;
}

std::string UFileUtils::GetAppProperty(const char* key) {
  if (key == nullptr) return std::string();
  const CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
  if (name == nullptr) return std::string();
  std::string text = GetAppProperty(name);
  CFRelease(name);
  return text;
}

OSErr UFileUtils::GetCurrentProcessSpec(FSSpec& outSpec) {
  const std::string& bundle = KZ::GetModuleFileNameA();
  if (bundle.empty()) return fnfErr;
  return static_cast<OSErr>(KZ::ToFSSpec(bundle, outSpec));
}
