// The list behind the MIDI inputs and the MIDI outputs: named elements kept by value, looked up by name or identity.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CZubTextOut;

template <class TElement>
class TZubMidiList : public std::vector<TElement> {
 public:
  // The first element of exactly that name, or null.
  TElement* Find(const std::string& name) {
    for (TElement& element : *this) {
      if (element.mName == name) return &element;
    }
    return nullptr;
  }
  const TElement* Find(const std::string& name) const { return const_cast<TZubMidiList*>(this)->Find(name); }

  // The position of that very object, or -1.
  long FindIndex(const TElement& element) const {
    for (std::size_t i = 0; i < this->size(); ++i) {
      if (&(*this)[i] == &element) return static_cast<long>(i);
    }
    return -1;
  }

  void Initialize() { this->clear(); }

  void Dump(CZubTextOut& out) const {
    for (const TElement& element : *this) element.Dump(out);
  }
};
