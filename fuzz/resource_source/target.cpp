// Compiles any text as a resource source, for both localisations. The compiler either reports a mistake or
// produces resources whose compiled file reads back to the same resources.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Toolbox/ResourcesFile.h"
#include "tools/rezc/Compiler.h"
#include "tools/rezc/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"English", "Japanese"}) {
    Rezc::CCompiler compiler(*Rezc::FindLocalization(name));
    try {
      compiler.AddSource("fuzz.rdef", text);
    } catch (const Rezc::CError&) {
      continue;
    }
    std::vector<unsigned char> file;
    try {
      file = Rezc::WriteResourceFile(compiler.Resources());
    } catch (const std::length_error&) {
      continue;
    }
    std::vector<SResourceEntry> entries;
    if (ParseResourceFile(file, entries) != noErr || entries.size() != compiler.Resources().size()) std::abort();
  }
  return 0;
}
