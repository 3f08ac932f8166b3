// A stand-in for the desktop's opener that records the arguments it was given, for the tests of opening items.
#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace KZTest {

// Writes an executable "xdg-open" into bin (made if missing) that writes its argument count and then each
// argument in brackets, one a line, to log. The log appears whole (by a rename) so a reader never sees it half
// written.
inline void WriteRecordingOpener(const std::filesystem::path& bin, const std::filesystem::path& log) {
  std::filesystem::create_directory(bin);
  const std::filesystem::path opener = bin / "xdg-open";
  WriteText(opener, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"" +
                        log.string() + ".part\"\nmv \"" + log.string() + ".part\" \"" + log.string() + "\"\n");
  ::chmod(opener.c_str(), 0755);
}

}  // namespace KZTest
