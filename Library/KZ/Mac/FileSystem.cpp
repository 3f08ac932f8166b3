// Module paths, opening items, references and resolved names.
#include "Library/KZ/Mac/FileSystem.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "Library/KZ/Mac/FileSystemInternal.h"
#include "Library/KZ/Mac/Trace.h"
#include "Platform/CoreFoundation/CFBundle.h"

// Locates the application's own bundle, converts between path texts, FSRef and FSSpec, and hands
// items to the desktop's opener. The const char* overloads pass their text through Text and leave
// the work to the std::string ones. Bundle lookups keep their results in four static strings and
// return references to them, so a later successful call changes the text an earlier caller still
// refers to; copy it to keep it. Conversions to a path all end in ToPathName for an FSRef, except
// in GetSpecialFolderName, which has its own fixed buffer.
extern char** environ;

namespace KZ {

using FileSystemDetail::Text;

namespace {

std::string& ModuleDirectoryName() {
  static std::string name;
  return name;
}

std::string& ModuleFileName() {
  static std::string name;
  return name;
}

// Kept apart from ModuleDirectoryName, so that a lookup by identifier does not overwrite the text
// found through the running executable.
std::string& BundleDirectoryName() {
  static std::string name;
  return name;
}

std::string& BundleFileName() {
  static std::string name;
  return name;
}

// Walks up from the executable's folder, so the innermost bundle wins.
// /opt/Foo.app/Contents/MacOS/foo passes MacOS and Contents and gives /opt/Foo.app; /usr/bin/foo
// meets no bundle before the root ends the loop and gives /usr/bin.
std::filesystem::path BundleOf(const std::filesystem::path& executable) {
  for (std::filesystem::path folder = executable.parent_path(); folder.has_relative_path();
       folder = folder.parent_path()) {
    if (folder.extension() == ".app") return folder;
  }
  return executable.parent_path();
}

// The bundle around the running executable; false when the executable cannot be found.
bool ExecutableBundle(std::filesystem::path& outBundle) {
  std::error_code error;
  // The kernel keeps this link to the running program, so the answer depends neither on argv[0]
  // nor on the current folder.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !executable.is_absolute()) return false;
  outBundle = BundleOf(executable);
  return true;
}

// The folder of the bundle with that identifier; only the main bundle is known.
bool BundleWithIdentifier(const std::string& bundleID, std::string& outPath) {
  const CFBundleRef bundle = CFBundleGetMainBundle();
  if (bundle == nullptr || bundleID.empty()) return false;
  // The bundle and its identifier come from Get functions and are not ours to release; what the
  // Create and Copy calls below return is.
  const CFStringRef identifier = CFBundleGetIdentifier(bundle);
  const CFStringRef wanted = CFStringCreateWithCString(kCFAllocatorDefault, bundleID.c_str(), kCFStringEncodingUTF8);
  const bool same = identifier != nullptr && wanted != nullptr && CFEqual(identifier, wanted);
  CFRelease(wanted);
  if (!same) return false;
  const CFURLRef url = CFBundleCopyBundleURL(bundle);
  if (url == nullptr) return false;
  std::vector<UInt8> buffer(4096);
  // The argument true resolves the URL against its base, which makes the path absolute. A path
  // that does not fit the 4096 bytes fails here, with outPath untouched.
  const bool made = CFURLGetFileSystemRepresentation(url, true, buffer.data(), static_cast<CFIndex>(buffer.size()));
  CFRelease(url);
  if (!made) return false;
  outPath = reinterpret_cast<const char*>(buffer.data());
  return true;
}

// Waits for the opener in the background so that it leaves no zombie behind.
void Reap(pid_t pid) {
  // Detached because OpenByShell returns at once; pid is captured by value since the caller's
  // frame is gone by the time the opener ends.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other error ends it. The
    // opener's exit status is dropped.
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
  }).detach();
}

}  // namespace

namespace FileSystemDetail {

// outIsFolder is set on success only. Callers for whom a missing item is an ordinary answer pass
// trace as false.
OSStatus Resolve(const std::string& path, FSRef& outRef, bool& outIsFolder, bool trace) {
  Boolean isFolder = false;
  const OSStatus error = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &outRef, &isFolder);
  if (error != noErr) {
    if (trace) TRACE("FSPathMakeRef() failed: error=%d, path=%s \n", static_cast<int>(error), path.c_str());
    return error;
  }
  outIsFolder = isFolder != 0;
  return noErr;
}

}  // namespace FileSystemDetail

// ---- Module paths

const std::string& GetModuleDirectoryNameX() {
  std::filesystem::path bundle;
  // /opt/Foo.app gives /opt. Without a bundle the executable's folder stands in for it, so
  // /usr/bin/foo gives /usr.
  if (ExecutableBundle(bundle)) ModuleDirectoryName() = bundle.parent_path().string();
  return ModuleDirectoryName();
}

const std::string& GetModuleFileNameA() {
  std::filesystem::path bundle;
  if (ExecutableBundle(bundle)) ModuleFileName() = bundle.string();
  return ModuleFileName();
}

const std::string& GetModuleDirectoryName(const char* bundleID) { return GetModuleDirectoryName(Text(bundleID)); }

const std::string& GetModuleDirectoryName(const std::string& bundleID) {
  std::string bundle;
  // For an identifier other than the main bundle's, the text of the last successful lookup is
  // returned, or an empty one if there was none.
  if (BundleWithIdentifier(bundleID, bundle))
    BundleDirectoryName() = std::filesystem::path(bundle).parent_path().string();
  return BundleDirectoryName();
}

const std::string& GetModuleFileNameA(const char* bundleID) { return GetModuleFileNameA(Text(bundleID)); }

const std::string& GetModuleFileNameA(const std::string& bundleID) {
  std::string bundle;
  if (BundleWithIdentifier(bundleID, bundle)) BundleFileName() = bundle;
  return BundleFileName();
}

std::string GetTemporaryDirectoryName() {
  FSRef folder;
  std::string path;
  // The order matters: folder holds a reference only after FSFindFolder succeeded, and path is
  // filled only by ToPathName.
  if (FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &folder) == noErr &&
      ToPathName(folder, path) == noErr && !path.empty()) {
    return path;
  }
  return GetModuleDirectoryNameX();
}

std::string GetSpecialFolderName(SInt16 vRefNum, OSType folderType) {
  SInt16 foundVRefNum = 0;
  SInt32 foundDirID = 0;
  // FindFolder answers with a volume and a directory ID, which become a specification, then a
  // reference, then a path. The buffer does not grow as in ToPathName: a path beyond 1024 bytes
  // gives an empty result.
  if (FindFolder(vRefNum, folderType, kCreateFolder, &foundVRefNum, &foundDirID) != noErr) return std::string();
  static const Str255 kNoName = {0};
  FSSpec spec;
  FSRef ref;
  UInt8 path[1024];
  if (FSMakeFSSpec(foundVRefNum, foundDirID, kNoName, &spec) != noErr || FSpMakeFSRef(&spec, &ref) != noErr ||
      FSRefMakePath(&ref, path, sizeof path) != noErr) {
    return std::string();
  }
  return reinterpret_cast<const char*>(path);
}

// ---- Opening items

OSStatus OpenByShell(const char* path) { return OpenByShell(Text(path)); }

OSStatus OpenByShell(const std::string& path) {
  struct stat info {};
  // Checked beforehand because the opener's own failure is not reported back. stat follows links,
  // so a link to a missing file gives fnfErr too.
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return fnfErr;

  std::string opener = "xdg-open";
  // A leading "-" would make the opener take the path for an option.
  std::string argument = path.front() == '-' ? "./" + path : path;
  // The argument list needs writable, null-terminated texts, hence the two local strings; the
  // closing nullptr marks its end.
  std::vector<char*> argv{opener.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error itself instead of setting errno. Passing
  // environ lets the opener see the desktop session's variables.
  if (::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return kOpenerNotFoundErr;
  Reap(pid);
  return noErr;
}

// ---- Names, references and specifications

std::string ToAbsoluteName(const char* path) { return ToAbsoluteName(Text(path)); }

std::string ToAbsoluteName(const std::string& path) {
  if (path.empty()) return path;
  // Given no buffer, realpath allocates the result, which must go back through free. It fails when
  // any element of the path is missing, so a file yet to be made keeps its name as given, even a
  // relative one.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string name(resolved);
  std::free(resolved);
  return name;
}

bool IsFileValid(const char* path) { return IsFileValid(Text(path)); }

bool IsFileValid(const std::string& path) {
  bool isFolder = false;
  // Whatever resolves and is no folder counts as a file. For a path that names nothing both this
  // and IsDirectoryValid are false, so one is not the opposite of the other.
  return FileSystemDetail::Resolves(path, isFolder) && !isFolder;
}

bool IsDirectoryValid(const char* path) { return IsDirectoryValid(Text(path)); }

bool IsDirectoryValid(const std::string& path) {
  bool isFolder = false;
  return FileSystemDetail::Resolves(path, isFolder) && isFolder;
}

OSStatus ToFSRef(const char* path, FSRef& outRef) { return ToFSRef(Text(path), outRef); }

OSStatus ToFSRef(const std::string& path, FSRef& outRef) {
  // The error goes to the caller as it is, without the diagnostic line that Resolve can write.
  return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &outRef, nullptr);
}

OSStatus ToFSSpec(const char* path, FSSpec& outSpec) { return ToFSSpec(Text(path), outSpec); }

OSStatus ToFSSpec(const std::string& path, FSSpec& outSpec) {
  FSRef ref;
  // The way leads through a reference, so the item must exist, although a specification as such
  // could also describe a missing one.
  if (const OSStatus error = ToFSRef(path, ref); error != noErr) return error;
  return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &outSpec, nullptr);
}

OSStatus ToPathName(const FSRef& ref, std::string& outPath) {
  // Far beyond any path the system can open; only guards the growing buffer.
  constexpr std::size_t kLongestPath = 1 << 20;
  outPath.clear();
  std::vector<UInt8> buffer(1024);
  OSStatus error = FSRefMakePath(&ref, buffer.data(), static_cast<UInt32>(buffer.size()));
  // The buffer grows fourfold from 1024 bytes to 4096, 16384, 65536, 262144 and 1048576; at that
  // last size the loop ends whatever the answer.
  while (error == pathTooLongErr && buffer.size() < kLongestPath) {
    buffer.resize(buffer.size() * 4);
    error = FSRefMakePath(&ref, buffer.data(), static_cast<UInt32>(buffer.size()));
  }
  if (error == pathTooLongErr) {
    TRACE("CFURLCopyFileSystemPath() failed. \n");
    return error;
  }
  // Failures other than a too long path are reduced to -1, so the caller learns the exact code
  // only for pathTooLongErr.
  if (error != noErr) {
    TRACE("FURLCreateFromFSRef() failed. \n");
    return -1;
  }
  outPath = reinterpret_cast<const char*>(buffer.data());
  return noErr;
}

OSStatus FSRefGetPath(const FSRef& ref, std::string& outPath) { return ToPathName(ref, outPath); }

OSStatus ToPathName(const FSSpec& spec, std::string& outPath) {
  // Emptied here as well, because the early return below never reaches the overload that would do
  // it. That return passes on the error of FSpMakeFSRef unchanged, not as -1.
  outPath.clear();
  FSRef ref;
  if (const OSErr error = FSpMakeFSRef(&spec, &ref); error != noErr) return error;
  return ToPathName(ref, outPath);
}

OSStatus FSSpecGetPath(const FSSpec& spec, std::string& outPath) { return ToPathName(spec, outPath); }

}  // namespace KZ
