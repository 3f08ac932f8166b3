#include "librarian/model/ParameterArray.h"

#include <algorithm>

CParameterArray& CParameterArray::operator=(const CParameterArray& other) {
  if (this == &other) return *this;
  // Elements of the same class take the other's contents in place; the result is the same deep copy as
  // deleting them all and cloning the other's, without making every patch anew.
  const size_type common = std::min(size(), other.size());
  for (size_type i = 0; i < common; ++i) {
    CParameter* const mine = (*this)[i];
    const CParameter* const theirs = other[i];
    if (mine && theirs && mine->Assign(*theirs)) continue;
    Replace(i, theirs ? theirs->Clone() : nullptr);
  }
  if (size() > other.size()) Erase(other.size(), size());
  reserve(other.size());
  for (size_type i = size(); i < other.size(); ++i) push_back(other[i] ? other[i]->Clone() : nullptr);
  return *this;
}
