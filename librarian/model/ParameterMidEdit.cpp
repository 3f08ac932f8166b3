// The edit primitives of the patch tables. Rows outside the array they refer to are skipped, and an
// operation whose source is its own destination works on a copy of it.
#include <algorithm>
#include <memory>

#include "librarian/model/ParameterMid.h"

namespace {

bool IsRow(const CParameterArray& array, int row) { return row >= 0 && static_cast<size_t>(row) < array.size(); }

CParameter* CloneOf(const CParameter* parameter) { return parameter ? parameter->Clone() : nullptr; }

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
  destination.reserve(clones.size());
  for (auto& clone : clones) destination.push_back(clone.release());
}

void CParameterMid::EditDelete(CParameterArray& array, const std::vector<int>& rows) const {
  for (int row : rows) {
    if (!IsRow(array, row)) continue;
    CParameter*& slot = array[static_cast<size_t>(row)];
    delete slot;
    slot = nullptr;
  }
  for (size_t i = array.size(); i-- > 0;)
    if (array[i] == nullptr) array.erase(array.begin() + static_cast<std::ptrdiff_t>(i));
}

int CParameterMid::EditInsert(CParameterArray& destination, CParameterArray& source, int position) const {
  auto clones = ClonesOf(source);
  const auto at = static_cast<std::ptrdiff_t>(std::clamp<long>(position, 0, static_cast<long>(destination.size())));
  destination.insert(destination.begin() + at, clones.size(), nullptr);
  for (size_t i = 0; i < clones.size(); ++i) destination[static_cast<size_t>(at) + i] = clones[i].release();
  return static_cast<int>(clones.size());
}

void CParameterMid::EditReplace(CParameterArray& destination, CParameterArray& source,
                                const std::vector<int>& rows) const {
  if (source.empty() || rows.empty()) return;
  const auto clones = &destination == &source ? ClonesOf(source) : std::vector<std::unique_ptr<CParameter>>();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsRow(destination, rows[i])) continue;
    const size_t from = i % source.size();
    CParameter* replacement = clones.empty() ? CloneOf(source[from]) : CloneOf(clones[from].get());
    CParameter*& slot = destination[static_cast<size_t>(rows[i])];
    delete slot;
    slot = replacement;
  }
}

void CParameterMid::EditExchange(CParameterArray& array, const std::vector<int>& rows) const {
  // An empty list has nothing to exchange.
  if (rows.empty() || !IsRow(array, rows.front()) || !IsRow(array, rows.back())) return;
  std::swap(array[static_cast<size_t>(rows.front())], array[static_cast<size_t>(rows.back())]);
}

void CParameterMid::EditInit(CParameterArray& array, const std::vector<int>& rows) const {
  for (int row : rows)
    if (IsRow(array, row) && array[static_cast<size_t>(row)]) array[static_cast<size_t>(row)]->Initialize();
}
