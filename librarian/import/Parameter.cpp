/*
 * Keeps the four memo texts behind a bounds-checked number and ranks two parameters for sorting,
 * by the chosen text first and by row number where the texts do not decide.
 */
#include "librarian/import/Parameter.h"

#include <algorithm>

#include "LibMac/Utility/Strings/StringFunctions.h"

namespace KZPL {
namespace {

// Unsigned bytes, lexicographic; a prefix is the smaller text.
int CompareBytes(const std::string& a, const std::string& b) {
  const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Plain char may be signed, which would put bytes from 0x80 up before the ASCII letters.
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
  if (less) return -1;
  return a == b ? 0 : 1;
}

}  // namespace

void CParameter::Initialize() {
  for (std::string& memo : mMemos) memo.clear();
}

const std::string& CParameter::GetMemo(int memo) const {
  // Static, so that the reference returned for a number outside 1 to 4 stays valid after the call.
  static const std::string empty;
  return memo >= 1 && memo <= kMemoCount ? mMemos[static_cast<std::size_t>(memo - 1)] : empty;
}

void CParameter::SetMemo(int memo, const std::string& text) {
  if (memo >= 1 && memo <= kMemoCount) mMemos[static_cast<std::size_t>(memo - 1)] = text;
}

int CParameter::GetFileFormatSize() const {
  int size = kMemoCount;
  for (const std::string& memo : mMemos) size += static_cast<int>(memo.size());
  return size;
}

int CParameter::GetDiff(int column, const CParameter* other, unsigned int thisRow, unsigned int otherRow,
                        bool descending) const {
  int rowOrder = thisRow < otherRow ? -1 : (thisRow > otherRow ? 1 : 0);
  if (descending) rowOrder = -rowOrder;
  if (other == nullptr) return rowOrder;

  std::string mine;
  std::string theirs;
  if (column == 1) {
    mine = GetName();
    theirs = other->GetName();
  } else if (column >= 2 && column <= 5) {
    mine = GetMemo(column - 1);
    theirs = other->GetMemo(column - 1);
  } else {
    return rowOrder;
  }
  if (mine == theirs) return rowOrder;
  // The upper-case forms decide first. Where they are equal the raw bytes do, so "abc" comes after
  // "ABC" and only identical texts are left to the row order.
  const int upper = CompareBytes(ToUpperString(mine), ToUpperString(theirs));
  return upper != 0 ? upper : CompareBytes(mine, theirs);
}

}  // namespace KZPL
