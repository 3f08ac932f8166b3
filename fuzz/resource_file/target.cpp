// Reads any bytes as a compiled resource file. The reader must stay inside the bytes, and whatever it reads
// must come back the same after the compiler's writer has written it again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "Platform/Toolbox/ResourcesFile.h"
#include "tools/rezc/ResourceFileWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  std::vector<SResourceEntry> entries;
  if (ParseResourceFile(bytes, entries) != noErr) return 0;

  std::vector<Rezc::SCompiledResource> resources;
  for (const SResourceEntry& entry : entries) {
    resources.push_back(
        {entry.type, entry.id, entry.name, std::vector<unsigned char>(entry.data.begin(), entry.data.end())});
  }
  std::vector<unsigned char> rewritten;
  try {
    rewritten = Rezc::WriteResourceFile(resources);
  } catch (const std::length_error&) {
    return 0;  // more than the layout's offsets can address when written without sharing
  }
  std::vector<SResourceEntry> again;
  if (ParseResourceFile(rewritten, again) != noErr || again.size() != entries.size()) std::abort();
  // The writer orders by type and ID; compare as sets of (type, ID, name, data) in that order.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries[a].type != entries[b].type ? entries[a].type < entries[b].type : entries[a].id < entries[b].id;
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SResourceEntry& before = entries[order[i]];
    const SResourceEntry& after = again[i];
    if (before.type != after.type || before.id != after.id || before.name != after.name || before.data != after.data) {
      std::abort();
    }
  }
  return 0;
}
