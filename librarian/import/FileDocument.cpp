#include "librarian/import/FileDocument.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Zub/FrameWork/ZubError.h"
#include "librarian/import/DocumentHeader.h"
#include "librarian/import/ParameterMid.h"
#include "librarian/import/PatchMid.h"
#include "librarian/model/MessageCodes.h"

namespace KZPL {
namespace {

// A record is 43 blocks of a few hundred bytes and four memo texts; a larger stated length is a cut record,
// refused before any memory is taken for it.
constexpr unsigned long kMaxRecordLength = 1ul << 20;

// Reads exactly length bytes. The body grows as bytes arrive, so a stated length far beyond the end of
// the file costs no more memory than the file holds; false also when memory runs out.
bool ReadBody(std::istream& stream, unsigned long length, std::vector<unsigned char>& body) {
  constexpr std::size_t kChunk = 64 * 1024;
  body.clear();
  try {
    while (body.size() < length) {
      const std::size_t part = std::min<std::size_t>(kChunk, length - body.size());
      const std::size_t at = body.size();
      body.resize(at + part);
      stream.read(reinterpret_cast<char*>(body.data() + at), static_cast<std::streamsize>(part));
      if (static_cast<std::size_t>(stream.gcount()) != part) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

const char CFileDocument::sHeaderStringKZ4[33] = "KZMLibrarianFile0000KZ4         ";
const char CFileDocument::sHeaderStringKZM[33] = "KZMLibrarianFile0000KZM         ";

unsigned long CFileDocument::GetParamSize(const unsigned char* bytes) { return CParameterMid::ReadParamSize(bytes); }

unsigned long CFileDocument::ReadParamSize(std::istream& stream) {
  unsigned char bytes[4] = {};
  stream.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  return stream.gcount() == sizeof bytes ? GetParamSize(bytes) : 0;
}

bool CFileDocument::ReadDocument(std::istream& stream, bool* isKZ4) {
  GetParameterArray().clear();
  CDocumentHeader header;
  stream.read(reinterpret_cast<char*>(header.GetData()), CDocumentHeader::kSize);
  if (isKZ4 != nullptr) *isKZ4 = false;
  if (stream.gcount() != CDocumentHeader::kSize) {
    HandleErrorA(MessageNotLoaded);
    return false;
  }
  CDomain::EConvertMode mode = CDomain::kConvertKeep;
  if (std::memcmp(header.GetData(), sHeaderStringKZ4, CDocumentHeader::kSignatureSize) == 0) {
    if (isKZ4 != nullptr) *isKZ4 = true;
    mode = CDomain::kConvertKZ4ToKZMax;
  } else if (std::memcmp(header.GetData(), sHeaderStringKZM, CDocumentHeader::kSignatureSize) != 0) {
    HandleErrorA(MessageNotLoaded);
    return false;
  }
  return ReadPatch(stream, header.GetParamCount(0), mode);
}

bool CFileDocument::ReadPatch(std::istream& stream, unsigned long count, CDomain::EConvertMode mode) {
  CConcreteParameterArray<CPatch>& array = GetParameterArray();
  array.clear();
  std::vector<unsigned char> body;
  for (unsigned long i = 0; i < count; ++i) {
    unsigned char lengthBytes[4] = {};
    stream.read(reinterpret_cast<char*>(lengthBytes), sizeof lengthBytes);
    const unsigned long length = GetParamSize(lengthBytes);
    if (stream.gcount() != sizeof lengthBytes || length == 0) {
      HandleErrorA(MessageBadType);
      return false;
    }
    auto patch = std::make_unique<CPatch>();
    if (length > kMaxRecordLength || !ReadBody(stream, length, body) ||
        !CPatchMid::ConvertToPrm(body.data(), body.size(), *patch)) {
      HandleErrorA(MessageNotLoaded);
      return false;
    }
    array.push_back(std::move(patch));
  }
  if (mode != CDomain::kConvertKeep) Domain().ConvertToEach(array, mode);
  return true;
}

}  // namespace KZPL
