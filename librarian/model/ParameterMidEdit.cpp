// The edit primitives of the patch tables. Rows outside the array they refer to are skipped, and an
// operation whose source is its own destination works on a copy of it.
#include <algorithm>
#include <memory>

#include "librarian/model/ParameterMid.h"

namespace {

bool IsRow(const CParameterArray& array, int row) { return row >= 0 && static_cast<size_t>(row) < array.size(); }

std::unique_ptr<CParameter> CloneOf(const CParameter* parameter) { return parameter ? parameter->Clone() : nullptr; }

// The clones to take from source, made before destination changes when both are the same array.
std::vector<std::unique_ptr<CParameter>> ClonesOf(const CParameterArray& source) {
  std::vector<std::unique_ptr<CParameter>> clones;
  clones.reserve(source.size());
  for (const CParameter* parameter : source) clones.emplace_back(CloneOf(parameter));
  return clones;
}

}  // namespace

void CParameterMid::EditCopy(CParameterArray& source, CParameterArray& destination,
                             const std::vector<int>& rows) const {
  std::vector<std::unique_ptr<CParameter>> clones;
  clones.reserve(rows.size());
  for (int row : rows)
    if (IsRow(source, row)) clones.emplace_back(CloneOf(source[static_cast<size_t>(row)]));
  destination.Resize(0);
  destination.Insert(0, std::move(clones));
}

void CParameterMid::EditDelete(CParameterArray& array, const std::vector<int>& rows) const {
  // The rows are emptied first, so that each keeps its index until all of them are gone.
  for (int row : rows)
    if (IsRow(array, row)) array.Replace(static_cast<size_t>(row), nullptr);
  array.EraseEmpty();
}

int CParameterMid::EditInsert(CParameterArray& destination, CParameterArray& source, int position) const {
  auto clones = ClonesOf(source);
  const auto at = static_cast<size_t>(std::clamp<long>(position, 0, static_cast<long>(destination.size())));
  const auto count = static_cast<int>(clones.size());
  destination.Insert(at, std::move(clones));
  return count;
}

void CParameterMid::EditReplace(CParameterArray& destination, CParameterArray& source,
                                const std::vector<int>& rows) const {
  if (source.empty() || rows.empty()) return;
  const auto clones = &destination == &source ? ClonesOf(source) : std::vector<std::unique_ptr<CParameter>>();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsRow(destination, rows[i])) continue;
    const size_t from = i % source.size();
    destination.Replace(static_cast<size_t>(rows[i]), CloneOf(clones.empty() ? source[from] : clones[from].get()));
  }
}

void CParameterMid::EditExchange(CParameterArray& array, const std::vector<int>& rows) const {
  // An empty list has nothing to exchange.
  if (rows.empty() || !IsRow(array, rows.front()) || !IsRow(array, rows.back())) return;
  array.Exchange(static_cast<size_t>(rows.front()), static_cast<size_t>(rows.back()));
}

void CParameterMid::EditInit(CParameterArray& array, const std::vector<int>& rows) const {
  for (int row : rows)
    if (IsRow(array, row) && array[static_cast<size_t>(row)]) array[static_cast<size_t>(row)]->Initialize();
}
