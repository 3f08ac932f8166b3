// Conversion of one parameter to and from its record body in a library file.
#include <cstring>

#include "librarian/model/ParameterMid.h"

namespace {

// A memo is stored up to its terminating 00H byte, so a 00H inside it would end it early.
size_t StoredMemoSize(const std::string& memo) { return std::min(memo.size(), std::strlen(memo.c_str())); }

}  // namespace

unsigned long CParameterMid::ReadInteger(const unsigned char* bytes) {
  return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
         (static_cast<unsigned long>(bytes[2]) << 8) | static_cast<unsigned long>(bytes[3]);
}

void CParameterMid::WriteInteger(unsigned char* bytes, unsigned long value) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

bool CParameterMid::CFileAccess::Get4ByteValue(long* value) {
  if (GetRemaining() < 4) {
    *value = 0;
    mPosition = mSize;
    return false;
  }
  // File fields are unsigned 32-bit.
  *value = static_cast<long>(ReadInteger(mBuffer + mPosition));
  mPosition += 4;
  return true;
}

bool CParameterMid::CFileAccess::Set4ByteValue(long value) {
  if (GetRemaining() < 4) return false;
  WriteInteger(mBuffer + mPosition, static_cast<unsigned long>(value) & 0xFFFFFFFFul);
  mPosition += 4;
  return true;
}

bool CParameterMid::CFileAccess::GetString(std::string* text) {
  const unsigned char* start = mBuffer + mPosition;
  const void* end = std::memchr(start, 0, GetRemaining());
  const unsigned long length =
      end ? static_cast<unsigned long>(static_cast<const unsigned char*>(end) - start) : GetRemaining();
  text->assign(reinterpret_cast<const char*>(start), length);
  mPosition += length;
  if (mPosition < mSize) ++mPosition;  // the terminating 00H
  return end != nullptr;
}

bool CParameterMid::CFileAccess::SetString(const std::string& text) {
  const size_t length = StoredMemoSize(text);
  if (GetRemaining() < length + 1) return false;
  std::memcpy(mBuffer + mPosition, text.data(), length);
  mBuffer[mPosition + length] = 0;
  mPosition += length + 1;
  return true;
}

bool CParameterMid::CFileAccess::GetBytes(unsigned char* data, unsigned long size) {
  if (GetRemaining() < size) return false;
  if (size > 0) std::memcpy(data, mBuffer + mPosition, size);
  mPosition += size;
  return true;
}

bool CParameterMid::CFileAccess::SetBytes(const unsigned char* data, unsigned long size) {
  if (GetRemaining() < size) return false;
  if (size > 0) std::memcpy(mBuffer + mPosition, data, size);
  mPosition += size;
  return true;
}

bool CParameterMid::ConvertToFile(const CParameter* parameter, unsigned char* body) const {
  CFileAccess out(body, parameter->GetFileFormatSize());
  const auto& types = parameter->GetBlockTypes();
  for (int type = 0; type < parameter->GetBlockTypeCount(); ++type) {
    static const CParameter::BlockList none;
    const auto& blocks = static_cast<size_t>(type) < types.size() ? types[static_cast<size_t>(type)] : none;
    out.Set4ByteValue(static_cast<long>(blocks.size()));
    for (const CBlock& block : blocks) {
      out.Set4ByteValue(static_cast<long>(block.size()));
      out.SetBytes(block.data(), block.size());
    }
  }
  for (int memo = 1; memo <= CParameter::MemoCount; ++memo) out.SetString(parameter->GetMemo(memo));
  return true;
}

namespace {

// Whether a body holds exactly the blocks of the parameter's own layout, each within the body.
bool HasLayoutOf(const CParameter& parameter, CParameterMid::CFileAccess in) {
  for (int type = 0; type < parameter.GetBlockTypeCount(); ++type) {
    long count = 0;
    if (!in.Get4ByteValue(&count) || count != parameter.GetBlockCount(type)) return false;
    for (long block = 0; block < count; ++block) {
      long blockSize = 0;
      if (!in.Get4ByteValue(&blockSize) || blockSize != parameter.GetBlockSize(type) ||
          static_cast<unsigned long>(blockSize) > in.GetRemaining())
        return false;
      in.Skip(static_cast<unsigned long>(blockSize));
    }
  }
  return true;
}

}  // namespace

bool CParameterMid::ConvertToPrm(const unsigned char* body, unsigned long size, CParameter* parameter) const {
  // Only the readers of the cursor are used here.
  CFileAccess in(const_cast<unsigned char*>(body), size);
  // The rest of the system relies on the layout of its own parameters; a record of another layout is refused
  // rather than padded or cut, and leaves the parameter as it was.
  if (!HasLayoutOf(*parameter, in)) return false;
  CParameter::BlockTypeList& types = parameter->GetBlockTypes();
  types.resize(static_cast<size_t>(parameter->GetBlockTypeCount()));
  for (CParameter::BlockList& blocks : types) {
    long count = 0;
    in.Get4ByteValue(&count);
    blocks.resize(static_cast<size_t>(count));
    for (CBlock& block : blocks) {
      long blockSize = 0;
      in.Get4ByteValue(&blockSize);
      block.SetBlock(in.GetCurrent(), static_cast<int>(blockSize), 0, true);
      in.Skip(static_cast<unsigned long>(blockSize));
    }
  }
  for (int memo = 1; memo <= CParameter::MemoCount; ++memo) {
    std::string text;
    in.GetString(&text);
    parameter->SetMemo(memo, text);
  }
  return true;
}
