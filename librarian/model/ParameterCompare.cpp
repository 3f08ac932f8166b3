// Sort comparison of two parameters by a table column.
#include <string_view>

#include "LibMac/Utility/Strings/StringFunctions.h"
#include "librarian/model/Patch.h"

namespace {

constexpr int kColumnNumber = 0;
constexpr int kColumnName = 5;

// Unsigned bytes, lexicographic; on a common prefix the shorter text is smaller.
int CompareBytes(const std::string& a, const std::string& b) {
  // The view is built with the string's explicit size, so a 00H byte is compared like the others
  // and does not end the text.
  const std::basic_string_view<unsigned char> x(reinterpret_cast<const unsigned char*>(a.data()), a.size());
  const std::basic_string_view<unsigned char> y(reinterpret_cast<const unsigned char*>(b.data()), b.size());
  return x.compare(y);
}

}  // namespace

int CParameter::RowResult(int column, unsigned int row, unsigned int otherRow, bool reverse) {
  const int result = row == otherRow ? 0 : (row < otherRow ? -1 : 1);
  // Row 2 against row 5 gives -1, or 1 when a column other than the number column is reversed. The
  // number column ignores the flag.
  return column != kColumnNumber && reverse ? -result : result;
}

CParameter::SSortKey CParameter::MakeSortKey(const std::string& text) { return {text, ToUpperString(text)}; }

CParameter::SSortKey CParameter::GetSortKey(int column) const {
  // A column that is no memo yields an empty key, so two such keys tie and the rows decide.
  return column >= 1 && column <= MemoCount ? MakeSortKey(GetMemo(column)) : SSortKey{};
}

// Equal texts fall back to the rows; otherwise the capitals decide, then the bytes themselves.
int CParameter::CompareSortKeys(int column, const SSortKey& mine, const SSortKey& theirs, unsigned int row,
                                unsigned int otherRow, bool reverse) {
  const int rowResult = RowResult(column, row, otherRow, reverse);
  // Equality is tested on the original text, so "Abc" and "abc" do not tie here. The reverse flag
  // affects just the row result, not the text results below.
  if (column == kColumnNumber || mine.text == theirs.text) return rowResult;
  const int upper = CompareBytes(mine.upper, theirs.upper);
  if (upper != 0) return upper < 0 ? -1 : 1;
  // Reached with equal capitals but different texts, so the result is never 0: "Abc" against "abc"
  // gives -1, as 41H is below 61H.
  return CompareBytes(mine.text, theirs.text) < 0 ? -1 : 1;
}

int CParameter::GetDiff(int column, const CParameter* other, unsigned int row, unsigned int otherRow,
                        bool reverse) const {
  if (column == kColumnNumber) return RowResult(column, row, otherRow, reverse);
  // A missing other parameter counts as empty text, so a non-empty text sorts after it.
  return CompareSortKeys(column, GetSortKey(column), other != nullptr ? other->GetSortKey(column) : SSortKey{}, row,
                         otherRow, reverse);
}

CParameter::SSortKey CPatch::GetSortKey(int column) const {
  return column == kColumnName ? MakeSortKey(GetName()) : CParameter::GetSortKey(column);
}
