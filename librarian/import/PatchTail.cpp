#include "librarian/import/PatchTail.h"

#include <algorithm>
#include <array>
#include <vector>

#include "librarian/import/ConvertKZMToKZ50.h"

namespace KZPL {

void RunPatchTail(const CConcreteParameterArray<CPatch>& source, ::CConcreteParameterArray<::CPatch>& target,
                  bool copyMemos) {
  target.Resize(source.size());
  std::vector<unsigned char> kz50(::CPatch::ImageSize);
  std::vector<unsigned char> kzm;
  for (std::size_t i = 0; i < source.size(); ++i) {
    ::CPatch* patch = target.GetAt(i);
    if (patch == nullptr) continue;
    // The image starts as the initialised patch, so what the mapping leaves keeps the template's bytes.
    std::fill(kz50.begin(), kz50.end(), 0);
    patch->CopyToBuffer(kz50.data());
    const CPatch& older = *source.GetAt(i);
    // Room for the blocks as they are, should one not be at its nominal size.
    kzm.assign(std::max<std::size_t>(static_cast<std::size_t>(older.GetSize()), kKZMaxImageSize), 0);
    older.CopyToBuffer(kzm.data());
    ConvertKZMToKZ50(kzm.data(), kz50.data());
    patch->CopyFromBuffer(kz50.data());
    // A template's memos are no memos of the imported patch.
    if (copyMemos) {
      for (int m = 1; m <= CParameter::kMemoCount; ++m) patch->SetMemo(m, older.GetMemo(m));
    } else {
      patch->ClearMemos();
    }
  }
}

}  // namespace KZPL
