#include "Platform/Toolbox/LaunchServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";

}  // namespace

OSStatus LSOpenFSRef(const FSRef* inRef, FSRef* /*outLaunchedRef*/) {
  if (inRef == nullptr) {
    return paramErr;
  }
  std::array<UInt8, 4096> pathBuffer{};
  if (FSRefMakePath(inRef, pathBuffer.data(), pathBuffer.size()) != noErr) {
    return fnfErr;
  }
  const std::string path(reinterpret_cast<const char*>(pathBuffer.data()));
  std::error_code error;
  // The path is absolute, so the opener can never take it for one of its options.
  if (path.empty() || path.front() != '/' || !std::filesystem::exists(path, error)) {
    return fnfErr;
  }
  std::string program(kOpener);
  std::string argument(path);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, kOpener, nullptr, nullptr, argv, environ);
  if (result == ENOENT) {
    return kLSApplicationNotFoundErr;
  }
  if (result != 0) {
    return kLSUnknownErr;
  }
  // The opener may run as long as the application it starts; reap it without holding up the caller.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {}
  }).detach();
  return noErr;
}
