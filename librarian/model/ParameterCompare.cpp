// Sort comparison of two parameters by a table column.
#include <string_view>

#include "LibMac/Utility/StringFunctions.h"
#include "librarian/model/Patch.h"

namespace {

constexpr int kColumnNumber = 0;
constexpr int kColumnName = 5;

// Unsigned bytes, lexicographic; on a common prefix the shorter text is smaller.
int CompareBytes(const std::string& a, const std::string& b) {
  const std::basic_string_view<unsigned char> x(reinterpret_cast<const unsigned char*>(a.data()), a.size());
  const std::basic_string_view<unsigned char> y(reinterpret_cast<const unsigned char*>(b.data()), b.size());
  return x.compare(y);
}

}  // namespace

int CParameter::RowResult(int column, unsigned int row, unsigned int otherRow, bool reverse) {
  const int result = row == otherRow ? 0 : (row < otherRow ? -1 : 1);
  return column != kColumnNumber && reverse ? -result : result;
}

int CParameter::CompareTexts(int rowResult, const std::string& mine, const std::string& theirs) {
  if (mine == theirs) return rowResult;
  const int upper = CompareBytes(ToUpperString(mine), ToUpperString(theirs));
  if (upper != 0) return upper < 0 ? -1 : 1;
  return CompareBytes(mine, theirs) < 0 ? -1 : 1;
}

int CParameter::GetDiff(int column, const CParameter* other, unsigned int row, unsigned int otherRow,
                        bool reverse) const {
  const int rowResult = RowResult(column, row, otherRow, reverse);
  if (column == kColumnNumber) return rowResult;
  static const std::string empty;
  const bool isMemo = column >= 1 && column <= MemoCount;
  return CompareTexts(rowResult, isMemo ? GetMemo(column) : empty,
                      isMemo && other ? other->GetMemo(column) : empty);
}

int CPatch::GetDiff(int column, const CParameter* other, unsigned int row, unsigned int otherRow,
                    bool reverse) const {
  if (column != kColumnName) return CParameter::GetDiff(column, other, row, otherRow, reverse);
  const auto* otherPatch = dynamic_cast<const CPatch*>(other);
  return CompareTexts(RowResult(column, row, otherRow, reverse), GetName(),
                      otherPatch ? otherPatch->GetName() : std::string());
}
