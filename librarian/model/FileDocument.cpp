#include "librarian/model/FileDocument.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "Library/KZ/Mac/FileReplacer.h"
#include "Zub/FrameWork/ZubError.h"
#include "librarian/model/DocumentHeader.h"
#include "librarian/model/MessageCodes.h"
#include "librarian/model/ParameterMid.h"

namespace {

constexpr int kPatchType = 1;
// File streams pass writes of 1 KB or more straight to the system and read in small pieces; records go
// through buffers of at least this size instead.
constexpr size_t kChunkSize = 1 << 18;
// A record is a patch image and four memos; far more than any memo typed or imported counts as a record cut
// short, refused before its buffer is made.
constexpr unsigned long kMaxRecordSize = 16ul << 20;

// Bytes between the stream's position and its end; none when the stream cannot tell, as a pipe cannot.
std::optional<unsigned long> RemainingBytes(std::ifstream& stream) {
  const std::streampos here = stream.tellg();
  if (here < 0) {
    stream.clear();
    return std::nullopt;
  }
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  stream.seekg(here);
  if (end < 0 || !stream) {
    stream.clear();
    stream.seekg(here);
    return std::nullopt;
  }
  return end > here ? static_cast<unsigned long>(end - here) : 0;
}

// The unread bytes of a stream, taken in large pieces: a record is decoded where it lies in the window. A
// stream that cannot tell its size is read as its bytes come, so the window never outgrows what it held.
class CReadWindow {
 public:
  CReadWindow(std::ifstream& stream, std::optional<unsigned long> remaining) : mStream(stream), mRemaining(remaining) {}

  // Whether the stream and the window together may still give size bytes.
  bool MayHold(size_t size) const { return !mRemaining || size <= *mRemaining + (mEnd - mBegin); }

  // The next size bytes, or null when the stream cannot give them.
  const unsigned char* Take(size_t size) {
    if (mEnd - mBegin < size && !Fill(size)) return nullptr;
    const unsigned char* bytes = mBytes.get() + mBegin;
    mBegin += size;
    return bytes;
  }

 private:
  bool Fill(size_t size) {
    const size_t kept = mEnd - mBegin;
    if (!MayHold(size)) return false;
    if (mBegin > 0 && kept > 0) std::memmove(mBytes.get(), mBytes.get() + mBegin, kept);
    mBegin = 0;
    mEnd = kept;
    while (mEnd < size) {
      if (mEnd == mCapacity && !Grow(size)) return false;
      size_t wanted = mCapacity - mEnd;
      if (mRemaining) wanted = std::min<unsigned long>(wanted, *mRemaining);
      if (wanted == 0 || mAtEnd) return false;
      mStream.read(reinterpret_cast<char*>(mBytes.get() + mEnd), static_cast<std::streamsize>(wanted));
      const auto got = static_cast<size_t>(mStream.gcount());
      mEnd += got;
      if (mRemaining) *mRemaining -= got;
      if (got < wanted) mAtEnd = true;
    }
    return true;
  }

  // A stream of known size holds what is asked for, so the window takes it at once; otherwise it doubles.
  bool Grow(size_t size) {
    const size_t kept = mEnd - mBegin;
    size_t capacity = std::max(kChunkSize, std::min(size, 2 * mCapacity));
    if (mRemaining) capacity = std::max<size_t>(size, std::min<unsigned long>(kChunkSize, kept + *mRemaining));
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[capacity]);
    if (!bytes) return false;
    if (kept > 0) std::memcpy(bytes.get(), mBytes.get() + mBegin, kept);
    mBytes = std::move(bytes);
    mCapacity = capacity;
    return true;
  }

  std::ifstream& mStream;
  std::optional<unsigned long> mRemaining;
  bool mAtEnd = false;
  // Not cleared when made: every byte handed out was read first.
  std::unique_ptr<unsigned char[]> mBytes;
  size_t mCapacity = 0;
  size_t mBegin = 0;
  size_t mEnd = 0;
};

}  // namespace

const char CFileDocument::sHeaderString[33] = "MQLLibrarianFile0001            ";

unsigned long CFileDocument::GetInteger(const unsigned char* bytes) { return CParameterMid::ReadInteger(bytes); }

unsigned long CFileDocument::ReadInteger(std::ifstream& stream) {
  unsigned char bytes[4];
  if (!stream.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
  return GetInteger(bytes);
}

bool CFileDocument::WriteInteger(std::ofstream& stream, unsigned long value) {
  unsigned char bytes[4];
  CParameterMid::WriteInteger(bytes, value);
  stream.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return stream.good();
}

bool CFileDocument::ReadDocument(const std::string& path) {
  std::ifstream stream(path, std::ios::in | std::ios::binary);
  CDocumentHeader header;
  if (stream.is_open()) stream.read(reinterpret_cast<char*>(header.GetBytes()), CDocumentHeader::HeaderSize);
  // A folder opens as a stream, but its first read fails: no file could be read there.
  if (!stream.is_open() || stream.bad()) {
    HandleErrorA(MessageNotLoaded);
    return false;
  }
  if (stream.gcount() != CDocumentHeader::HeaderSize ||
      std::memcmp(header.GetBytes(), sHeaderString, CDocumentHeader::SignatureSize) != 0) {
    HandleErrorA(MessageBadType);
    return false;
  }
  // The former patches go; their storage is taken over by the new ones.
  CConcreteParameterArray<CPatch> former;
  former.SwapElements(*GetParameterArray());
  try {
    return ReadParameter(stream, kPatchType, header.GetParamCount(kPatchType), former);
  } catch (const std::bad_alloc&) {
    HandleErrorA(MessageNotLoaded);
    return false;
  }
}

bool CFileDocument::ReadParameter(std::ifstream& stream, int type, unsigned long count) {
  CConcreteParameterArray<CPatch> none;
  return ReadParameter(stream, type, count, none);
}

bool CFileDocument::ReadParameter(std::ifstream& stream, int type, unsigned long count, CParameterArray& spare) {
  CConcreteParameterArray<CPatch>& patches = *GetParameterArray();
  size_t spareUsed = 0;
  CReadWindow window(stream, RemainingBytes(stream));
  const CParameterMid mid;
  for (unsigned long i = 0; i < count; ++i) {
    const unsigned char* sizeBytes = window.Take(4);
    const unsigned long size = sizeBytes ? GetInteger(sizeBytes) : 0;
    if (size == 0) {
      HandleErrorA(MessageBadType);
      return false;
    }
    // A size beyond the end of the file is a short record; it is refused before its buffer is made.
    const unsigned char* body = size <= kMaxRecordSize && window.MayHold(size) ? window.Take(size) : nullptr;
    if (body == nullptr) {
      HandleErrorA(MessageNotLoaded);
      return false;
    }
    if (type != kPatchType) continue;
    std::unique_ptr<CParameter> patch;
    while (!patch && spareUsed < spare.size()) {
      // A spare of another class is left to the spare array, which deletes it.
      if (dynamic_cast<CPatch*>(spare[spareUsed])) patch = spare.Release(spareUsed);
      ++spareUsed;
    }
    if (!patch) patch = std::make_unique<CPatch>();
    if (!mid.ConvertToPrm(body, size, patch.get())) {
      HandleErrorA(MessageBadType);
      return false;
    }
    patches.push_back(std::move(patch));
  }
  return true;
}

bool CFileDocument::WriteParameter(std::ofstream& stream, int /*type*/) {
  std::vector<unsigned char> chunk;
  chunk.reserve(kChunkSize);
  const auto flush = [&stream, &chunk] {
    stream.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    chunk.clear();
    return stream.good();
  };
  const CParameterMid mid;
  for (const CParameter* parameter : *GetParameterArray()) {
    if (parameter == nullptr) continue;
    const unsigned long size = parameter->GetFileFormatSize();
    const size_t at = chunk.size();
    chunk.resize(at + 4 + size);
    CParameterMid::WriteInteger(chunk.data() + at, size);
    mid.ConvertToFile(parameter, chunk.data() + at + 4);
    if (chunk.size() >= kChunkSize && !flush()) return false;
  }
  return flush();
}

bool CFileDocument::WriteDocument(const std::string& path) {
  KZ::CFileReplacer writer(path);
  bool written = writer.Open();
  if (written) {
    CDocumentHeader header;
    std::memcpy(header.GetBytes(), sHeaderString, CDocumentHeader::SignatureSize);
    unsigned long count = 0;
    for (const CParameter* parameter : *GetParameterArray()) count += parameter != nullptr;
    header.SetParamCount(kPatchType, count);
    std::ofstream& stream = writer.GetStream();
    stream.write(reinterpret_cast<const char*>(header.GetBytes()), CDocumentHeader::HeaderSize);
    written = stream.good() && WriteParameter(stream, kPatchType) && writer.Commit();
  }
  if (!written) {
    // The writer has removed its new file; a former file at path is untouched unless it was written in place.
    HandleErrorA(MessageNotSaved);
    return false;
  }
  return true;
}
