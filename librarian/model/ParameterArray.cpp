#include "librarian/model/ParameterArray.h"

#include <algorithm>

CParameterArray::CParameterArray(const CParameterArray& other) : std::vector<CParameter*>() { CloneFrom(other); }

CParameterArray& CParameterArray::operator=(const CParameterArray& other) {
  if (this == &other) return *this;
  // Elements of the same class take the other's contents in place; the result is the same deep copy as
  // deleting them all and cloning the other's, without making every patch anew.
  const size_type common = std::min(size(), other.size());
  for (size_type i = 0; i < common; ++i) {
    CParameter*& mine = (*this)[i];
    const CParameter* theirs = other[i];
    if (mine && theirs && mine->Assign(*theirs)) continue;
    delete mine;
    mine = theirs ? theirs->Clone() : nullptr;
  }
  if (size() > other.size()) {
    for (size_type i = other.size(); i < size(); ++i) delete (*this)[i];
    erase(begin() + static_cast<difference_type>(other.size()), end());
  }
  reserve(other.size());
  for (size_type i = size(); i < other.size(); ++i) push_back(other[i] ? other[i]->Clone() : nullptr);
  return *this;
}

CParameterArray::~CParameterArray() { DeleteAll(); }

void CParameterArray::Resize(unsigned long count) {
  const size_type wanted = count;
  if (wanted == size()) return;
  if (wanted < size()) {
    for (size_type i = wanted; i < size(); ++i) delete (*this)[i];
    erase(begin() + static_cast<difference_type>(wanted), end());
    return;
  }
  reserve(wanted);
  while (size() < wanted) {
    CParameter* parameter = NewParameter();
    push_back(parameter);
    parameter->Initialize();
  }
}

void CParameterArray::DeleteAll() {
  for (CParameter* parameter : *this) delete parameter;
  clear();
}

void CParameterArray::CloneFrom(const CParameterArray& other) {
  reserve(other.size());
  for (const CParameter* parameter : other) push_back(parameter ? parameter->Clone() : nullptr);
}
