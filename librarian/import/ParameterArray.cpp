/*
 * Makes the array the sole owner of its elements: copying clones them, and shrinking or
 * destruction deletes them.
 */
#include "librarian/import/ParameterArray.h"

namespace KZPL {

CParameterArray::CParameterArray(const CParameterArray& other) : std::vector<CParameter*>() {
  CloneFrom(other);
}

CParameterArray& CParameterArray::operator=(const CParameterArray& other) {
  if (this != &other) {
    DeleteAll();
    CloneFrom(other);
  }
  return *this;
}

CParameterArray::~CParameterArray() { DeleteAll(); }

void CParameterArray::CloneFrom(const CParameterArray& other) {
  reserve(other.size());
  for (const CParameter* parameter : other) Append(parameter->Clone());
}

void CParameterArray::Append(std::unique_ptr<CParameter> parameter) {
  // The slot is made first: if push_back throws, the unique_ptr still owns the element.
  push_back(nullptr);
  back() = parameter.release();
}

void CParameterArray::DeleteAll() {
  for (CParameter* parameter : *this) delete parameter;
  clear();
}

void CParameterArray::Resize(std::size_t count) {
  if (count == size()) return;
  if (count > size()) {
    reserve(count);
    while (size() < count) Append(NewParameter());
    return;
  }
  // The tail is deleted before resize drops its pointers, since a vector of raw pointers deletes
  // nothing itself.
  for (std::size_t i = count; i < size(); ++i) delete (*this)[i];
  resize(count);
}

}  // namespace KZPL
