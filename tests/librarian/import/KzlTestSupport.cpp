/*
 * Builds .kzl file images in memory for the import tests: a header, then one length-prefixed
 * record per patch, with each body coming from the library's own encoder.
 */
#include "tests/librarian/import/KzlTestSupport.h"

#include "librarian/import/DocumentHeader.h"
#include "librarian/import/PatchMid.h"
#include "librarian/model/Domain.h"

namespace ImportTest {

Bytes Be32(unsigned long value) {
  return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
          static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

Bytes KzlHeader(const std::string& signature, unsigned long count) {
  KZPL::CDocumentHeader header;
  // A signature over 32 bytes is cut, so it stays within its own field.
  std::copy(signature.begin(), signature.begin() + std::min<std::size_t>(signature.size(), 32), header.GetData());
  header.SetParamCount(0, count);
  header.SetParamCount(1, 7);  // other types are not read
  return Bytes(header.GetData(), header.GetData() + KZPL::CDocumentHeader::kSize);
}

// The length leaves out its own four bytes: a 3-byte body gives 00 00 00 03, then the body.
Bytes KzlRecord(const Bytes& body) { return Concat({Be32(body.size()), body}); }

Bytes KzlBody(const KZPL::CPatch& patch) {
  Bytes body;
  KZPL::CPatchMid::ConvertToFile(patch, body);
  return body;
}

Bytes KzlFile(const std::string& signature, const std::vector<const KZPL::CPatch*>& patches) {
  Bytes file = KzlHeader(signature, patches.size());
  for (const KZPL::CPatch* patch : patches) file = Concat({file, KzlRecord(KzlBody(*patch))});
  return file;
}

}  // namespace ImportTest
