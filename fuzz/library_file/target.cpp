// Reads arbitrary bytes as a library file; whatever is accepted must write back and read again unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "librarian/model/FileDocument.h"
#include "librarian/model/ParameterMid.h"

namespace {

// A folder of its own for the files of one run, removed at exit.
class CFolder {
 public:
  CFolder() : mPath((std::filesystem::temp_directory_path() / "kz-fuzz-library-XXXXXX").string()) {
    if (::mkdtemp(mPath.data()) == nullptr) std::abort();
  }
  ~CFolder() {
    std::error_code error;
    std::filesystem::remove_all(mPath, error);
  }
  CFolder(const CFolder&) = delete;
  CFolder& operator=(const CFolder&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

const std::string& Folder() {
  static const CFolder folder;
  return folder.Path();
}

bool SameLists(const CConcreteParameterArray<CPatch>& a, const CConcreteParameterArray<CPatch>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const CPatch* x = a.GetAt(i);
    const CPatch* y = b.GetAt(i);
    if (x == nullptr || y == nullptr || x->GetBlockTypes() != y->GetBlockTypes()) return false;
    for (int memo = 1; memo <= CParameter::MemoCount; ++memo)
      if (x->GetMemo(memo) != y->GetMemo(memo)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The record decoder on its own, with the input as one record body.
  {
    CPatch patch;
    CParameterMid().ConvertToPrm(data, size, &patch);
  }

  const std::string input = Folder() + "/input.mql";
  const std::string output = Folder() + "/output.mql";
  {
    std::ofstream file(input, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CFileDocument document;
  const bool read = document.ReadDocument(input);
  for (const CParameter* parameter : *document.GetParameterArray()) {
    // Whatever is read has the patch layout.
    if (parameter->GetBlockTypes().size() != 1 || parameter->GetBlockTypes()[0].size() != 1 ||
        parameter->GetBlockTypes()[0][0].size() != CPatch::ImageSize)
      std::abort();
  }
  if (read) {
    if (!document.WriteDocument(output)) std::abort();
    CFileDocument again;
    if (!again.ReadDocument(output) || !SameLists(*document.GetParameterArray(), *again.GetParameterArray()))
      std::abort();
  }
  ::unlink(input.c_str());
  ::unlink(output.c_str());
  return 0;
}
