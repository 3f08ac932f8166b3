// Where the application bundle lies and which of its localisations the program uses.
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "Platform/Toolbox/Resources.h"
#include "Platform/Toolbox/ResourcesInternal.h"
#include "Platform/Toolbox/Script.h"

#if __has_include("Resources/BuildTreeBundle.h")
#include "Resources/BuildTreeBundle.h"
#endif

namespace fs = std::filesystem;

namespace {

// Overrides for the bundle and its localisation; an empty string means that none is set.
struct SBundleSettings {
  std::string bundlePath;
  std::string localization;
};

SBundleSettings& Settings() {
  static SBundleSettings settings;
  return settings;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::string BundleAroundExecutable() {
  std::error_code error;
  // On Linux this link names the running executable, so the working directory does not matter.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Goes up one folder at a time and stops at the root, which has no relative part. For
  // /opt/X.app/bin/x it tries bin, then X.app.
  for (fs::path folder = executable.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    if (folder.extension() == ".app") return folder.string();
  }
  return {};
}

std::string BuildTreeBundle() {
#ifdef KZ_BUILD_TREE_APP_BUNDLE
  if (IsFolder(KZ_BUILD_TREE_APP_BUNDLE)) return KZ_BUILD_TREE_APP_BUNDLE;
#endif
  return {};
}

}  // namespace

std::string GetMainBundlePath() {
  // An override is returned without checking that the folder exists.
  if (!Settings().bundlePath.empty()) return Settings().bundlePath;
  std::string path = BundleAroundExecutable();
  return path.empty() ? BuildTreeBundle() : path;
}

void SetMainBundlePath(const std::string& path) {
  Settings().bundlePath = path;
  // What was loaded came from the former bundle; the next lookup reads the new one.
  ForgetLoadedResources();
}

std::string GetLocaleLocalization() { return IsJapaneseLocale() ? "Japanese" : "English"; }

std::string GetBundleLocalization() {
  const std::string wanted = Settings().localization.empty() ? GetLocaleLocalization() : Settings().localization;
  const std::string bundle = GetMainBundlePath();
  // English is the last resort, so its folder is not checked; without a bundle there is nothing to
  // check.
  if (wanted == "English" || bundle.empty()) return wanted;
  if (IsFolder(fs::path(bundle) / "Resources" / (wanted + ".lproj"))) return wanted;
  return "English";
}

void SetBundleLocalization(const std::string& localization) {
  Settings().localization = localization;
  ForgetLoadedResources();
}
