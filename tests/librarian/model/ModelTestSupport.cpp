/*
 * Builds patches and library file bytes for the tests, and reads patches back in a form that
 * compares easily. A patch starts as a raw image with a blank-padded name, which is copied into an
 * initialised object. File bytes are built from the inside out: blocks and memos form a body, and
 * a body with its length forms a record.
 */
#include "tests/librarian/model/ModelTestSupport.h"

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "librarian/model/Domain.h"
#include "librarian/model/InitialFileDocument.h"

namespace ModelTest {

namespace {
void Unload() {
  // Reading a file that is not there clears the loaded flag.
  InitialFileDocument().ReadInitialFile("/nonexistent/InitialData.mql");
}
}  // namespace

CNoTemplate::CNoTemplate() { Unload(); }

CNoTemplate::~CNoTemplate() { Unload(); }

std::unique_ptr<CPatch> MakePatch(const std::string& name, unsigned char fill, const std::vector<std::string>& memos) {
  auto patch = std::make_unique<CPatch>();
  patch->Initialize();
  const Bytes image = PatchImage(name, fill);
  patch->CopyFromBuffer(image.data());
  // Memos are numbered from 1, so memos[0] becomes memo 1.
  for (size_t i = 0; i < memos.size(); ++i) patch->SetMemo(static_cast<int>(i) + 1, memos[i]);
  return patch;
}

void Fill(CParameterArray& array, const std::vector<std::string>& names) {
  array.Resize(0);
  for (const std::string& name : names) array.push_back(MakePatch(name));
}

std::vector<std::string> Names(const CParameterArray& array) {
  std::vector<std::string> names;
  for (const CParameter* parameter : array) {
    const auto* patch = dynamic_cast<const CPatch*>(parameter);
    std::string name = patch ? patch->GetName() : std::string("<none>");
    // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole name
    // is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

Bytes Image(const CParameter& parameter) {
  Bytes image(parameter.GetFileFormatSize());  // more than the blocks need
  parameter.CopyToBuffer(image.data());
  // The buffer is cut to the sum of the block sizes, so that no unused tail enters a comparison.
  size_t size = 0;
  for (const auto& blocks : parameter.GetBlockTypes())
    for (const CBlock& block : blocks) size += block.size();
  image.resize(size);
  return image;
}

void Append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

void Append32(Bytes& bytes, unsigned long value) {
  // The high byte goes first: 0x01020304 gives 01 02 03 04. Bits above the low 32 are dropped.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

Bytes Header(unsigned long count) {
  const std::string signature = "MQLLibrarianFile0001            ";
  Bytes bytes(signature.begin(), signature.end());
  Append32(bytes, count);
  bytes.resize(160, 0);
  return bytes;
}

Bytes Body(const std::vector<Bytes>& blocks, const std::vector<std::string>& memos) {
  Bytes body;
  Append32(body, blocks.size());
  for (const Bytes& block : blocks) {
    Append32(body, block.size());
    Append(body, block);
  }
  for (const std::string& memo : memos) {
    body.insert(body.end(), memo.begin(), memo.end());
    body.push_back(0);
  }
  return body;
}

Bytes Record(const Bytes& body) {
  Bytes record;
  // The length counts the body alone, without its own four bytes.
  Append32(record, body.size());
  Append(record, body);
  return record;
}

Bytes PatchImage(const std::string& name, unsigned char fill) {
  Bytes image(CPatch::ImageSize, fill);
  // A name longer than NameSize is cut, and a shorter one is filled with blanks.
  for (size_t i = 0; i < CPatch::NameSize; ++i) image[i] = i < name.size() ? static_cast<unsigned char>(name[i]) : ' ';
  return image;
}

}  // namespace ModelTest
