/*
 * Represents application bundles and finds their resources and Info.plist values. A bundle object
 * reads Info.plist once, on construction, and keeps the converted values until it is destroyed, so
 * lookups return references that the bundle owns. The main bundle is cached per folder and lives
 * for the whole run, while CFBundleCreate makes a separate counted object at each call. Resource
 * lookups combine the bundle's folder with the localisation, which is worked out anew each time.
 */
#include "Platform/CoreFoundation/CFBundle.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "Platform/CoreFoundation/CFObject.h"
#include "Platform/CoreFoundation/CFStringObject.h"
#include "Platform/CoreFoundation/CFURLObject.h"
#include "Platform/CoreFoundation/InfoPlist.h"
#include "Platform/Toolbox/Resources.h"

namespace fs = std::filesystem;

struct CFOpaqueBundle : CFObject {
  // When ReadFile yields nothing, the dictionary stays empty and the bundle is still usable for
  // resources.
  explicit CFOpaqueBundle(std::string folder) : CFObject(kCFTypeIDBundle), path(std::move(folder)) {
    if (const auto values = InfoPlist::ReadFile((fs::path(path) / "Info.plist").string())) {
      for (const auto& [key, value] : *values) info.emplace(key, MakeValue(value));
    }
  }
  ~CFOpaqueBundle() override {
    // Gives back the one reference held for each value. The shared booleans are immortal, so
    // releasing them has no effect.
    for (auto& [key, value] : info) CFRelease(value);
  }

  // Returns a reference that the dictionary takes over. The chain covers each alternative in turn,
  // and std::get at the end throws if the value is not a double.
  static CFTypeRef MakeValue(const InfoPlist::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return CreateStringFromUtf8(*text);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? kCFBooleanTrue : kCFBooleanFalse;
    if (const auto* integer = std::get_if<long long>(&value)) {
      const SInt64 number = *integer;
      return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &number);
    }
    const double real = std::get<double>(value);
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &real);
  }

  // The localisation folder this bundle uses.
  std::string Localization() const {
    // Read at every call, so a change of the preferred localisation reaches existing bundles. The
    // "English" fallback is returned without checking that its folder exists.
    const std::string wanted = GetBundleLocalization();
    std::error_code error;
    return fs::is_directory(fs::path(path) / "Resources" / (wanted + ".lproj"), error) ? wanted : "English";
  }

  const std::string path;
  std::map<std::string, CFTypeRef> info;
};

namespace {

// Gives null for a null reference or an object of another type, which the public functions turn
// into a null result.
CFOpaqueBundle* BundleObject(CFBundleRef bundle) {
  return bundle && bundle->Type() == kCFTypeIDBundle ? bundle : nullptr;
}

// Refuses any ".." part, even in "a/../b", which would not leave the folder. Absolute paths are
// refused because joining one to a folder with "/" would replace the folder. An empty string
// passes, as a missing subfolder must.
bool IsInside(const std::string& relative) {
  for (const fs::path& part : fs::path(relative)) {
    if (part == "..") return false;
  }
  return !fs::path(relative).is_absolute();
}

}  // namespace

CFTypeID CFBundleGetTypeID() { return kCFTypeIDBundle; }

CFBundleRef CFBundleGetMainBundle() {
  // One object per bundle folder for the whole run, so that a reference handed out stays valid.
  static auto* bundles = new std::map<std::string, CFOpaqueBundle*>;
  // The path is asked for on every call, so a changed main bundle selects another map entry while
  // the earlier object stays in place.
  const std::string path = GetMainBundlePath();
  if (path.empty()) return nullptr;
  CFOpaqueBundle*& bundle = (*bundles)[path];
  if (!bundle) {
    bundle = new CFOpaqueBundle(path);
    // Callers do not own this reference; immortality makes an extra CFRelease harmless.
    bundle->MakeImmortal();
  }
  return bundle;
}

// The caller owns the result. Two calls for the same folder give two objects, each with its own
// copy of the Info.plist values.
CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL) {
  const CFOpaqueURL* url = URLObject(bundleURL);
  std::error_code error;
  if (!url || !fs::is_directory(url->path, error)) return nullptr;
  return new CFOpaqueBundle(url->path);
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
  const CFOpaqueBundle* object = BundleObject(bundle);
  return object ? CreateURLFromPath(object->path, true) : nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) {
  const CFOpaqueBundle* object = BundleObject(bundle);
  return object ? CreateURLFromPath((fs::path(object->path) / "Resources").string(), true) : nullptr;
}

CFStringRef CFBundleCopyLocalization(CFBundleRef bundle) {
  const CFOpaqueBundle* object = BundleObject(bundle);
  return object ? CreateStringFromUtf8(object->Localization()) : nullptr;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) {
  const CFOpaqueBundle* object = BundleObject(bundle);
  if (!object || !StringObject(resourceName)) return nullptr;
  std::string name = StringToUtf8(resourceName);
  const std::string type = StringToUtf8(resourceType);
  // A null type converts to an empty string and adds no dot: "Icon" with "png" becomes "Icon.png",
  // and "Icon.png" with null stays as it is. Joining first lets the check below cover the type
  // too.
  if (!type.empty()) name += "." + type;
  const std::string subfolder = StringToUtf8(subDirName);
  if (name.empty() || !IsInside(name) || !IsInside(subfolder)) return nullptr;

  const fs::path resources = fs::path(object->path) / "Resources";
  // The localised folder comes first so that it overrides the shared one. With Japanese and
  // subfolder "Images", "Resources/Japanese.lproj/Images/Icon.png" is tried before
  // "Resources/Images/Icon.png".
  for (const fs::path& folder : {resources / (object->Localization() + ".lproj"), resources}) {
    const fs::path candidate = (subfolder.empty() ? folder : folder / subfolder) / name;
    std::error_code error;
    // Folders count as resources too; the second argument tells the URL which kind it names.
    if (fs::exists(candidate, error)) return CreateURLFromPath(candidate.string(), fs::is_directory(candidate, error));
  }
  return nullptr;
}

// The reference is borrowed from the bundle. A caller who needs it after releasing the bundle must
// retain it.
CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
  const CFOpaqueBundle* object = BundleObject(bundle);
  if (!object || !StringObject(key)) return nullptr;
  const auto it = object->info.find(StringToUtf8(key));
  return it == object->info.end() ? nullptr : it->second;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle, CFSTR("CFBundleIdentifier"));
  // The type of a null reference is 0, so this one comparison covers both a missing key and a
  // value that is not a string.
  return CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}
