#include "librarian/import/KZ3Importer.h"

#include <fstream>
#include <vector>

#include "librarian/import/ConvertKZ3ToKZM.h"
#include "librarian/import/PatchTail.h"

namespace KZPL {

bool CKZ3Importer::Convert(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return false;
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(0, std::ios::beg);
  if (size <= 0) return false;

  std::vector<unsigned char> buffer(static_cast<std::size_t>(size));
  stream.read(reinterpret_cast<char*>(buffer.data()), size);
  if (stream.gcount() != size) return false;

  KZ3Images& images = dstPatches();
  const int n = ConvertKZ3ToKZM(buffer.data(), buffer.size(), images.data());
  buffer.clear();
  if (n <= 0) return false;

  CConcreteParameterArray<CPatch>& source = mSource.GetParameterArray();
  source.Resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    source.GetPatch(static_cast<std::size_t>(i)).CopyFromBuffer(images.data() + static_cast<std::ptrdiff_t>(kKZMaxImageSize) * i);
  }
  RunPatchTail(source, *mTarget.GetParameterArray(), false);
  return true;
}

}  // namespace KZPL
