/*
 * Reads and writes the text part of a record through a bounded cursor, and edits parameter arrays
 * by row. Each cursor call checks the space left before it touches the buffer and moves the
 * position only on success, so a codec can chain calls and stop at the first false. The edit
 * operations filter rows through Valid and put clones, not the source's own elements, into a
 * destination, so that no element gets two owners.
 */
#include "librarian/import/ParameterMid.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace KZPL {

bool CParameterMid::CFileAccess::GetString(std::string& text) {
  if (GetLeft() == 0) return false;
  // The search is limited to the bytes left. With "AB" and a zero byte at position 0, the text
  // becomes "AB" and the position 3.
  const void* end = std::memchr(mBuffer + mPosition, 0, GetLeft());
  if (end == nullptr) return false;
  const std::size_t length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - (mBuffer + mPosition));
  text.assign(reinterpret_cast<const char*>(mBuffer + mPosition), length);
  mPosition += length + 1;
  return true;
}

// The text should hold no zero byte, because GetString would end it there and take the rest for
// the next text.
bool CParameterMid::CFileAccess::SetString(const std::string& text) {
  if (mReadOnly || text.size() + 1 > GetLeft()) return false;
  std::memcpy(mBuffer + mPosition, text.data(), text.size());
  mBuffer[mPosition + text.size()] = 0;
  mPosition += text.size() + 1;
  return true;
}

bool CParameterMid::CFileAccess::Get4ByteValue(unsigned long& value) {
  if (GetLeft() < 4) return false;
  value = ReadParamSize(mBuffer + mPosition);
  mPosition += 4;
  return true;
}

bool CParameterMid::CFileAccess::Set4ByteValue(unsigned long value) {
  // mReadOnly blocks every write through a cursor made from a const buffer, whose constness the
  // constructor cast away.
  if (mReadOnly || GetLeft() < 4) return false;
  WriteParamSize(mBuffer + mPosition, value);
  mPosition += 4;
  return true;
}

bool CParameterMid::CFileAccess::GetBytes(unsigned char* bytes, std::size_t size) {
  // Comparing with the bytes left, rather than adding size to the position, cannot overflow for a
  // huge size.
  if (size > GetLeft()) return false;
  if (bytes != nullptr && size > 0) std::memcpy(bytes, mBuffer + mPosition, size);
  mPosition += size;
  return true;
}

bool CParameterMid::CFileAccess::SetBytes(const unsigned char* bytes, std::size_t size) {
  if (mReadOnly || size > GetLeft()) return false;
  if (size > 0) std::memcpy(mBuffer + mPosition, bytes, size);
  mPosition += size;
  return true;
}

unsigned long CParameterMid::ReadParamSize(const unsigned char* bytes) {
  // The casts come before the shifts because a byte promotes to int, where a shift by 24 could
  // reach the sign bit. The bytes 00 00 01 02 give 258.
  return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
         (static_cast<unsigned long>(bytes[2]) << 8) | bytes[3];
}

// Stores the low 32 bits; higher bits of a wider unsigned long are lost.
void CParameterMid::WriteParamSize(unsigned char* bytes, unsigned long value) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

bool CParameterMid::ConvertToPrm(CFileAccess& access, CParameter& parameter) {
  // All texts are read before one is stored, so a failure leaves the parameter's memos unchanged,
  // though the cursor has moved past the texts already read.
  std::string texts[CParameter::kMemoCount];
  for (std::string& text : texts) {
    if (!access.GetString(text)) return false;
  }
  for (int m = 0; m < CParameter::kMemoCount; ++m) parameter.SetMemo(m + 1, texts[m]);
  return true;
}

bool CParameterMid::ConvertToFile(const CParameter& parameter, CFileAccess& access) {
  for (int m = 1; m <= CParameter::kMemoCount; ++m) {
    if (!access.SetString(parameter.GetMemo(m))) return false;
  }
  return true;
}

namespace {

// The sign is tested before the cast, which would turn -1 into a huge index.
bool Valid(const CParameterArray& array, int row) { return row >= 0 && static_cast<std::size_t>(row) < array.size(); }

}  // namespace

void CParameterMid::EditInit(CParameterArray& array, const std::vector<int>& rows) {
  for (int row : rows) {
    if (Valid(array, row)) array[static_cast<std::size_t>(row)]->Initialize();
  }
}

void CParameterMid::EditDelete(CParameterArray& array, const std::vector<int>& rows) {
  // The set removes duplicates and sorts. Erasing from the highest row down keeps the lower
  // indexes valid: rows 1, 3, 1 erase 3 and then 1.
  std::set<int> doomed;
  for (int row : rows) {
    if (Valid(array, row)) doomed.insert(row);
  }
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) array.Erase(static_cast<std::size_t>(*it));
}

void CParameterMid::EditReplace(CParameterArray& destination, const CParameterArray& source,
                                const std::vector<int>& rows) {
  // An empty source has nothing to clone and would make the modulo below divide by zero.
  if (source.empty()) return;
  std::size_t next = 0;
  for (int row : rows) {
    if (!Valid(destination, row)) continue;
    std::unique_ptr<CParameter> clone = source[next]->Clone();
    // Advances only for valid rows. Sources A and B over rows 4, 6 and 7 give A, B, A.
    next = (next + 1) % source.size();
    destination.Replace(static_cast<std::size_t>(row), std::move(clone));
  }
}

void CParameterMid::EditExchange(CParameterArray& array, const std::vector<int>& rows) {
  if (rows.empty() || !Valid(array, rows.front()) || !Valid(array, rows.back())) return;
  array.Exchange(static_cast<std::size_t>(rows.front()), static_cast<std::size_t>(rows.back()));
}

int CParameterMid::EditInsert(CParameterArray& destination, const CParameterArray& source, int position) {
  // A position out of range is clamped: -1 inserts at the front, and 99 in an array of 5 appends
  // at 5.
  const std::size_t at = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(destination.size())));
  std::vector<std::unique_ptr<CParameter>> clones;
  clones.reserve(source.size());
  for (const CParameter* parameter : source) clones.push_back(parameter->Clone());
  // The count is taken before the move, after which the vector's size can't be relied on.
  const auto count = static_cast<int>(clones.size());
  destination.Insert(at, std::move(clones));
  return count;
}

void CParameterMid::EditCopy(const CParameterArray& source, CParameterArray& destination,
                             const std::vector<int>& rows) {
  // Clones first: source and destination may be one array.
  std::vector<std::unique_ptr<CParameter>> clones;
  // Clones follow the order of the rows, and a row listed twice is copied twice.
  for (int row : rows) {
    if (Valid(source, row)) clones.push_back(source[static_cast<std::size_t>(row)]->Clone());
  }
  destination.clear();
  destination.Insert(0, std::move(clones));
}

}  // namespace KZPL
