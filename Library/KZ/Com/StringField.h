#pragma once

#include <string>
#include <vector>

namespace KZ {

// Splits a text into zero-terminated fields at one separator character or at any of several separator
// strings. Double-quoted parts and backslash escapes hide separators; quotes and backslashes stay in the
// fields.
class CStringField {
 public:
  CStringField(const char* text, char separator, bool joinSeparator = false);
  CStringField(const std::string& text, char separator, bool joinSeparator = false);
  CStringField(const char* text, const std::string& separator, bool joinSeparator = false);
  CStringField(const std::string& text, const std::string& separator, bool joinSeparator = false);
  CStringField(const char* text, const std::vector<char>& separators, bool joinSeparator = false);
  CStringField(const std::string& text, const std::vector<char>& separators, bool joinSeparator = false);
  CStringField(const char* text, const std::vector<std::string>& separators, bool joinSeparator = false);
  CStringField(const std::string& text, const std::vector<std::string>& separators, bool joinSeparator = false);

  CStringField(const CStringField& other);
  CStringField& operator=(const CStringField& other);
  CStringField(CStringField&& other) noexcept;
  CStringField& operator=(CStringField&& other) noexcept;
  ~CStringField();

  void Parse(const char* text);
  void Parse(const std::string& text);

  int GetCount() const;
  // Valid until the next Parse or the destruction.
  const char* Get(int index, const char* defaultText = "") const;

 protected:
  void SetSeparator(char separator);
  void SetSeparator(const std::string& separator);
  void SetSeparator(const std::vector<char>& separators);
  void SetSeparator(const std::vector<std::string>& separators);

 private:
  // mSeparator's value meaning that mSeparators applies.
  static constexpr unsigned char kSeparatorList = 255;

  void ParseBytes(const char* text, std::size_t length);
  std::size_t SeparatorLength(std::size_t position) const;
  void Rebase(const CStringField& other);

  std::vector<char> mBuffer;
  std::vector<char*> mFields;
  char mSeparator;
  std::vector<std::string> mSeparators;
  bool mJoinSeparator;
};

}  // namespace KZ
