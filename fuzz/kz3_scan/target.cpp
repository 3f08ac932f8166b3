// Feeds arbitrary bytes to the KZ-3 bulk-dump scanner as if they were a whole file.
#include <cstddef>
#include <cstdint>

#include "librarian/import/ConvertKZ3ToKZM.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int images = KZPL::ConvertKZ3ToKZM(data, size, KZPL::dstPatches().data());
  if (images < 0 || images > KZPL::kKZ3PatchCount) __builtin_trap();
  return 0;
}
