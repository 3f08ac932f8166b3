/*
 * Splits a text into fields at separators, leaving alone those inside double quotes. The text is
 * copied into a buffer owned by the object, a zero is written over each separator found, and the
 * fields are pointers into that buffer, so Get hands out C strings without copying. Separators
 * must be set before Parse, as the constructors do; changing them later does not split the present
 * text again. Quotes and backslashes stay in the fields as written.
 */
#include "Library/KZ/Com/StringField.h"

#include <cstring>
#include <utility>

namespace KZ {

CStringField::CStringField(const char* text, char separator, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separator);
  Parse(text);
}

CStringField::CStringField(const std::string& text, char separator, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separator);
  Parse(text);
}

CStringField::CStringField(const char* text, const std::string& separator, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separator);
  Parse(text);
}

CStringField::CStringField(const std::string& text, const std::string& separator, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separator);
  Parse(text);
}

CStringField::CStringField(const char* text, const std::vector<char>& separators, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separators);
  Parse(text);
}

CStringField::CStringField(const std::string& text, const std::vector<char>& separators, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separators);
  Parse(text);
}

CStringField::CStringField(const char* text, const std::vector<std::string>& separators, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separators);
  Parse(text);
}

CStringField::CStringField(const std::string& text, const std::vector<std::string>& separators, bool joinSeparator)
    : mSeparator(0), mJoinSeparator(joinSeparator) {
  SetSeparator(separators);
  Parse(text);
}

// The field pointers point into the buffer, so a copy must point into its own.
CStringField::CStringField(const CStringField& other)
    : mBuffer(other.mBuffer),
      mSeparator(other.mSeparator),
      mSeparators(other.mSeparators),
      mJoinSeparator(other.mJoinSeparator) {
  Rebase(other);
}

CStringField& CStringField::operator=(const CStringField& other) {
  if (this != &other) {
    // The copy is completed before this object changes, so a failed allocation leaves the old
    // fields intact.
    CStringField copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// A moved vector keeps its storage, so the moved pointers stay valid.
CStringField::CStringField(CStringField&& other) noexcept = default;
CStringField& CStringField::operator=(CStringField&& other) noexcept = default;

CStringField::~CStringField() = default;

void CStringField::Rebase(const CStringField& other) {
  mFields.clear();
  mFields.reserve(other.mFields.size());
  for (char* field : other.mFields) {
    // Carries over the offset of each field, which fits because mBuffer is already a copy of the
    // same bytes.
    mFields.push_back(mBuffer.data() + (field - other.mBuffer.data()));
  }
}

void CStringField::SetSeparator(char separator) {
  if (static_cast<unsigned char>(separator) == kSeparatorList) {
    // The byte FFH is the marker of a separator list, so it can only be one through the list.
    SetSeparator(std::string(1, separator));
    return;
  }
  mSeparator = separator;
  mSeparators.clear();
}

// The whole string is one separator: "; " matches only both bytes together, whereas a vector of
// char makes each byte a separator of its own.
void CStringField::SetSeparator(const std::string& separator) { SetSeparator(std::vector<std::string>{separator}); }

void CStringField::SetSeparator(const std::vector<char>& separators) {
  std::vector<std::string> strings;
  strings.reserve(separators.size());
  for (const char separator : separators) {
    strings.emplace_back(1, separator);
  }
  SetSeparator(strings);
}

void CStringField::SetSeparator(const std::vector<std::string>& separators) {
  mSeparator = static_cast<char>(kSeparatorList);
  mSeparators = separators;
}

void CStringField::Parse(const char* text) {
  if (text == nullptr) {
    ParseBytes("", 0);
  } else {
    ParseBytes(text, std::strlen(text));
  }
}

void CStringField::Parse(const std::string& text) { ParseBytes(text.data(), text.size()); }

// Returns the number of separator bytes at this position, or 0 for none. The buffer must already
// hold its closing zero, or the subtraction below would wrap around.
std::size_t CStringField::SeparatorLength(std::size_t position) const {
  const std::size_t length = mBuffer.size() - 1;  // without the closing zero
  if (position >= length) {
    return 0;
  }
  // Compared as unsigned because char may be signed, and byte FFH would then read as -1 instead of
  // 255.
  if (static_cast<unsigned char>(mSeparator) != kSeparatorList) {
    return mBuffer[position] == mSeparator ? 1 : 0;
  }
  // The first match in list order wins, so "->" has to stand before "-" to be found. Empty entries
  // are passed over so that those after them still get their turn.
  for (const std::string& separator : mSeparators) {
    if (!separator.empty() && separator.size() <= length - position &&
        std::memcmp(mBuffer.data() + position, separator.data(), separator.size()) == 0) {
      return separator.size();
    }
  }
  return 0;
}

// With ',' the text a,"b,c",d gives three fields: a, then "b,c" with its quotes, then d. Pointers
// obtained from Get earlier are no longer valid afterwards.
void CStringField::ParseBytes(const char* text, std::size_t length) {
  mBuffer.assign(text, text + length);
  // Ends the last field. It must come before any field pointer is taken, since growing the buffer
  // can move it.
  mBuffer.push_back('\0');
  mFields.clear();
  mFields.push_back(mBuffer.data());

  const auto isEscaped = [this, length](std::size_t at) {
    return mBuffer[at] == '\\' && at + 1 < length && (mBuffer[at + 1] == '"' || mBuffer[at + 1] == '\\');
  };

  std::size_t position = 0;
  while (position < length) {
    // Where the separator test falls, and whether that byte is taken already.
    bool consumed = true;
    if (mBuffer[position] == '"') {
      ++position;
      // Without a closing quote this runs to the end, and the rest of the text belongs to the
      // current field.
      while (position < length && mBuffer[position] != '"') {
        position += isEscaped(position) ? 2 : 1;
      }
      if (position < length) {
        ++position;
      }
      // The byte after the closing quote has not been looked at yet: it may open a quote itself.
      consumed = false;
    } else if (isEscaped(position)) {
      // Steps over the backslash, so the escaped quote behind it is taken as an ordinary byte and
      // opens nothing.
      ++position;
    }

    std::size_t separatorLength = SeparatorLength(position);
    if (separatorLength == 0) {
      if (consumed) {
        ++position;
      }
      continue;
    }
    // One zero is enough for a longer separator too: with "::" the text a::b becomes a, zero, ':',
    // b, and the next field starts at offset 3.
    mBuffer[position] = '\0';
    position += separatorLength;
    // Joining turns a run of separators into one: "a,,b" gives two fields instead of three. A
    // separator at the very start still leaves an empty first field.
    while (mJoinSeparator && (separatorLength = SeparatorLength(position)) != 0) {
      position += separatorLength;
    }
    // After a separator at the end of the text this points at the closing zero, which adds an
    // empty last field.
    mFields.push_back(mBuffer.data() + position);
  }
}

// At least 1 after any Parse, since empty text still gives one empty field.
int CStringField::GetCount() const { return static_cast<int>(mFields.size()); }

const char* CStringField::Get(int index, const char* defaultText) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mFields.size()) {
    return defaultText;
  }
  return mFields[static_cast<std::size_t>(index)];
}

}  // namespace KZ
