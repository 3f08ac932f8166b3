#pragma once

// Byte-string functions of the foundation library. No function knows an encoding. A null const char* is
// taken as empty text: it gives an empty string, false, or 0.

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

namespace KZ {

enum EStringFormat : int { StringFormatDec = 0, StringFormatHex = 1, StringFormatSignedHex = 2, StringFormatCount = 3 };

enum EStringTruncateZero : int {
  StringTruncateZeroNone = 0,
  StringTruncateZeroText = 1,  // drop trailing zeros of the fraction
  StringTruncateZeroInt = 2,   // a value without fraction gets no decimals
  StringTruncateZero1 = 4,     // ... but keeps one zero after the point
  StringTruncateZeroText1 = StringTruncateZeroText | StringTruncateZero1,
  StringTruncateZeroInt1 = StringTruncateZeroInt | StringTruncateZero1
};

// ---- Numbers from text. The value is stored only on success and only through a non-null pointer.

bool ToLong(const char* text, long* value);
bool ToLong(const std::string& text, long* value);
long ToLong(const char* text);
long ToLong(const std::string& text);

bool ToInt(const char* text, int* value);
bool ToInt(const std::string& text, int* value);
int ToInt(const char* text);
int ToInt(const std::string& text);

bool ToShort(const char* text, short* value);
bool ToShort(const std::string& text, short* value);
short ToShort(const char* text);
short ToShort(const std::string& text);

bool ToDouble(const char* text, double* value);
bool ToDouble(const std::string& text, double* value);
double ToDouble(const char* text);
double ToDouble(const std::string& text);

// ---- Text from numbers. Hexadecimal text of a negative value is its 32-bit two's complement.

std::string ToString(long value, EStringFormat format);
std::string ToString(int value, EStringFormat format);
std::string ToString(short value, EStringFormat format);
std::string ToString(double value, EStringFormat format, int precision, EStringTruncateZero flags);

// ---- Parsing

bool ParseString(const char* text, long& value);
bool ParseString(const std::string& text, long& value);
bool ParseStringD(const char* text, long& value);
bool ParseStringD(const std::string& text, long& value);
bool ParseString(const char* text, long& value0, long& value1);
bool ParseString(const std::string& text, long& value0, long& value1);
bool ParseString(const char* text, std::pair<long, long>& values);
bool ParseString(const std::string& text, std::pair<long, long>& values);
// The following append to the vector; what was read before a failure stays.
bool ParseString(const char* text, std::vector<long>& values);
bool ParseString(const std::string& text, std::vector<long>& values);
bool ParseString(const char* text, std::vector<unsigned char>& values);
bool ParseString(const std::string& text, std::vector<unsigned char>& values);
bool ParseString(const char* text, std::vector<std::string>& values);
bool ParseString(const std::string& text, std::vector<std::string>& values);
bool ParseStringE(const char* text, std::vector<std::string>& values);
bool ParseStringE(const std::string& text, std::vector<std::string>& values);

// ---- Comparing and cutting

int CompareString(const char* a, const char* b);
int CompareString(const std::string& a, const std::string& b);
// Case-blind order in which case only breaks ties.
int CompareStringN(const char* a, const char* b);
int CompareStringN(const std::string& a, const std::string& b);

long Clip(long value, long a, long b);

std::string MidString(const char* text, long index, long count);
std::string MidString(const std::string& text, long index, long count);
std::string LeftString(const char* text, long count);
std::string LeftString(const std::string& text, long count);
std::string RightString(const char* text, long count);
std::string RightString(const std::string& text, long count);

std::string ToLowerString(const char* text);
std::string ToLowerString(const std::string& text);
std::string ToUpperString(const char* text);
std::string ToUpperString(const std::string& text);

// Strips " \t\n" at both ends; false (and out empty) when nothing else is there.
bool TrimString(const char* in, std::string& out);
bool TrimString(const std::string& in, std::string& out);
std::string TrimString(const char* text);
std::string TrimString(const std::string& text);

// ---- Replacing

bool ReplaceString(const char* in, const std::string& oldText, const std::string& newText, std::string& out);
bool ReplaceString(const std::string& in, const std::string& oldText, const std::string& newText, std::string& out);
std::string ReplaceString(const char* in, const std::string& oldText, const std::string& newText);
std::string ReplaceString(const std::string& in, const std::string& oldText, const std::string& newText);

bool ReplaceTextToXml(const char* in, std::string& out);
bool ReplaceTextToXml(const std::string& in, std::string& out);
std::string ReplaceTextToXml(const char* in);
std::string ReplaceTextToXml(const std::string& in);
bool ReplaceXmlToText(const char* in, std::string& out);
bool ReplaceXmlToText(const std::string& in, std::string& out);
std::string ReplaceXmlToText(const char* in);
std::string ReplaceXmlToText(const std::string& in);

std::string ReplaceToCR(const char* text);
std::string ReplaceToCR(const std::string& text);
std::string ReplaceToNL(const char* text);
std::string ReplaceToNL(const std::string& text);
std::string ReplaceToCRLF(const char* text);
std::string ReplaceToCRLF(const std::string& text);

// ---- Quoting

std::string EscapeQuote(const char* text);
std::string EscapeQuote(const std::string& text);
std::string UnescapeQuote(const char* text);
std::string UnescapeQuote(const std::string& text);
std::string QuoteString(const char* text, bool always, bool escape);
std::string QuoteString(const std::string& text, bool always, bool escape);
std::string QuoteStringA(const char* text, bool escape);
std::string QuoteStringA(const std::string& text, bool escape);
std::string UnquoteString(const char* text, bool escape);
std::string UnquoteString(const std::string& text, bool escape);

// ---- Formatting

// Formatted text is cut after this many characters.
constexpr int kFormatStringLimit = 508;

__attribute__((format(printf, 1, 2))) std::string FormatString(const char* format, ...);
std::string FormatStringV(const char* format, va_list arguments);

}  // namespace KZ
