// Length-prefixed strings of bytes (byte 0 the length) of a fixed capacity, with the operations the class
// library and the program use: assignment and appending (cut at the capacity), comparison, search, and
// numbers.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Toolbox/MacTypes.h"

class LString {
 public:
  // Negative, zero or positive as text 1 sorts before, with or after text 2.
  using CompareFunc = SInt16 (*)(const void* text1, const void* text2, UInt8 length1, UInt8 length2);

  virtual ~LString() = default;

  UInt8 Length() const { return mString[0]; }
  UInt8 GetMaxLength() const { return mMaxLength; }
  StringPtr TextPtr() { return mString; }
  ConstStringPtr ConstTextPtr() const { return mString; }
  operator StringPtr() { return mString; }
  operator ConstStringPtr() const { return mString; }
  // Characters from 1; index 0 is the length.
  unsigned char& operator[](UInt8 index) { return mString[index]; }
  unsigned char operator[](UInt8 index) const { return mString[index]; }
  std::string_view View() const { return {reinterpret_cast<const char*>(mString + 1), mString[0]}; }
  std::string ToString() const { return std::string(View()); }

  LString& Assign(const void* text, std::size_t length);
  LString& Assign(ConstStringPtr text) { return text ? Assign(text + 1, text[0]) : Assign(nullptr, 0); }
  LString& Assign(std::string_view text) { return Assign(text.data(), text.size()); }
  LString& Assign(const char* text);
  LString& Assign(SInt32 number);
  LString& Append(const void* text, std::size_t length);
  LString& Append(std::string_view text) { return Append(text.data(), text.size()); }
  LString& Append(ConstStringPtr text) { return Append(text + 1, text[0]); }
  LString& Append(char character) { return Append(&character, 1); }
  LString& operator+=(std::string_view text) { return Append(text); }
  LString& operator+=(const LString& text) { return Append(text.View()); }
  LString& operator+=(char character) { return Append(character); }

  // The number the text starts with (an optional sign, then digits); 0 when none.
  explicit operator SInt32() const;

  // Byte-wise / ASCII letters without regard to case; in Japanese text (the QuickDraw text script) the
  // second byte of a double-byte character is compared exactly, since it may look like a letter.
  static SInt16 CompareBytes(const void* text1, const void* text2, UInt8 length1, UInt8 length2);
  static SInt16 CompareIgnoringCase(const void* text1, const void* text2, UInt8 length1, UInt8 length2);

  SInt16 CompareTo(const void* text, UInt8 length, CompareFunc compare = CompareBytes) const;
  SInt16 CompareTo(ConstStringPtr text, CompareFunc compare = CompareBytes) const {
    return CompareTo(text + 1, text[0], compare);
  }
  Boolean BeginsWith(const void* text, UInt8 length, CompareFunc compare = CompareBytes) const;
  Boolean EndsWith(const void* text, UInt8 length, CompareFunc compare = CompareBytes) const;
  Boolean BeginsWith(ConstStringPtr text, CompareFunc compare = CompareBytes) const {
    return BeginsWith(text + 1, text[0], compare);
  }
  Boolean EndsWith(ConstStringPtr text, CompareFunc compare = CompareBytes) const {
    return EndsWith(text + 1, text[0], compare);
  }
  // The position (from 1) of the first occurrence at or after startPos; 0 when none.
  UInt8 Find(const void* text, UInt8 length, UInt8 startPos = 1, CompareFunc compare = CompareBytes) const;
  UInt8 ReverseFind(const void* text, UInt8 length, CompareFunc compare = CompareBytes) const;
  void Remove(UInt8 startPos, UInt8 count);
  void Insert(const void* text, UInt8 length, UInt8 atPos);

  friend bool operator==(const LString& a, const LString& b) { return a.CompareTo(b.ConstTextPtr()) == 0; }
  friend bool operator==(const LString& a, std::string_view b) { return a.View() == b; }
  friend bool operator<(const LString& a, const LString& b) { return a.CompareTo(b.ConstTextPtr()) < 0; }

  // Copies a length-prefixed text into a buffer of the given capacity (cut to it).
  static void CopyPStr(ConstStringPtr source, StringPtr destination, UInt8 maxLength = 255);
  static std::string PToCStr(ConstStringPtr text);
  // A C text into a length-prefixed one (cut to 255 bytes).
  static void CToPStr(const char* text, Str255 outText);

 protected:
  LString(UInt8 maxLength, StringPtr storage) : mString(storage), mMaxLength(maxLength) { mString[0] = 0; }

  StringPtr mString;
  UInt8 mMaxLength;
};

template <UInt8 kMax>
class TString : public LString {
 public:
  TString() : LString(kMax, mStorage) {}
  TString(ConstStringPtr text) : TString() { Assign(text); }
  TString(const char* text) : TString() { Assign(text); }
  TString(std::string_view text) : TString() { Assign(text); }
  explicit TString(SInt32 number) : TString() { Assign(number); }
  TString(const LString& text) : TString() { Assign(text.View()); }
  TString(const TString& text) : TString() { Assign(text.View()); }
  TString& operator=(const TString& text) {
    Assign(text.View());
    return *this;
  }
  TString& operator=(const LString& text) {
    Assign(text.View());
    return *this;
  }
  TString& operator=(ConstStringPtr text) {
    Assign(text);
    return *this;
  }
  TString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

 private:
  unsigned char mStorage[kMax + 1] = {};
};

using LStr255 = TString<255>;
using LStr63 = TString<63>;
using LStr32 = TString<32>;
using LStr31 = TString<31>;
