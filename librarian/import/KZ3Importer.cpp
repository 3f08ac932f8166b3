#include "librarian/import/KZ3Importer.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "Library/KZ/Com/StreamReading.h"
#include "librarian/import/ConvertKZ3ToKZM.h"
#include "librarian/import/PatchTail.h"

namespace KZPL {

namespace {

// A bulk dump holds the unit's patches as System Exclusive, well below this; more is no dump of the unit's.
constexpr std::size_t kMaxDumpSize = std::size_t(16) << 20;

}  // namespace

bool CKZ3Importer::Convert(const std::string& path) {
  // A folder or a pipe tells no true size; only a regular file is a dump.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream stream(path, std::ios::binary);
  std::vector<unsigned char> buffer;
  if (!stream || !KZ::ReadWholeStream(stream, kMaxDumpSize, buffer) || buffer.empty()) return false;

  try {
    KZ3Images& images = dstPatches();
    const int n = ConvertKZ3ToKZM(buffer.data(), buffer.size(), images.data());
    buffer = {};
    if (n <= 0) return false;

    CConcreteParameterArray<CPatch>& source = mSource.GetParameterArray();
    source.Resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      source.GetAt(static_cast<std::size_t>(i))
          ->CopyFromBuffer(images.data() + static_cast<std::ptrdiff_t>(kKZMaxImageSize) * i);
    }
    RunPatchTail(source, *mTarget.GetParameterArray(), false);
    return true;
  } catch (const std::bad_alloc&) {
    mSource.GetParameterArray().Resize(0);
    mTarget.GetParameterArray()->Resize(0);
    return false;
  }
}

}  // namespace KZPL
