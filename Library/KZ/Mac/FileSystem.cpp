#include "Library/KZ/Mac/FileSystem.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace KZ {

namespace {

std::string& ModuleDirectoryName() {
  static std::string name;
  return name;
}

std::filesystem::path BundleOf(const std::filesystem::path& executable) {
  for (std::filesystem::path folder = executable.parent_path(); folder.has_relative_path();
       folder = folder.parent_path()) {
    if (folder.extension() == ".app") return folder;
  }
  return executable.parent_path();
}

// Waits for the opener in the background so that it leaves no zombie behind.
void Reap(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

const std::string& GetModuleDirectoryNameX() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.is_absolute()) ModuleDirectoryName() = BundleOf(executable).parent_path().string();
  return ModuleDirectoryName();
}

OSStatus OpenByShell(const char* path) { return OpenByShell(std::string(path ? path : "")); }

OSStatus OpenByShell(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return fnfErr;

  std::string opener = "xdg-open";
  // A leading "-" would make the opener take the path for an option.
  std::string argument = path.front() == '-' ? "./" + path : path;
  std::vector<char*> argv{opener.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return kOpenerNotFoundErr;
  Reap(pid);
  return noErr;
}

}  // namespace KZ
