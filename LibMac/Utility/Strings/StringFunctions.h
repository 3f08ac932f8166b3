// Free functions on byte strings: formatting, number and list parsing, case, trimming, replacing, quoting.
// No function knows an encoding: a character is a byte, and bytes from 80H up compare as negative numbers.
#pragma once

#include <string>
#include <utility>
#include <vector>

// printf-style formatting; the result holds at most 509 characters (longer output is cut).
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One integer as scanf's "%li" reads it (decimal, 0x hexadecimal, leading-0 octal); trailing text is
// ignored. A number beyond the signed 32-bit range is held at its nearest end.
bool ParseString(const std::string& text, long& value);
// Two integers as "%li,%li" reads them; true when both were read.
bool ParseString(const std::string& text, long& first, long& second);
bool ParseString(const std::string& text, std::pair<long, long>& pair);
// Appends the bytes of a blank-separated list of hexadecimal digit pairs; always true.
bool ParseString(const std::string& text, std::vector<unsigned char>& bytes);
// Appends the integers of a comma-separated list; false at an empty or non-numeric piece.
bool ParseString(const std::string& text, std::vector<long>& values);
// Appends the trimmed, non-empty items of a comma-separated list; always true.
bool ParseString(const std::string& text, std::vector<std::string>& items);
// As the list form above, then resolves "\c" (comma), "\s" (blank) and "\\" in each item; always true.
bool ParseStringWithEscape(const std::string& text, std::vector<std::string>& items);

std::string ToUpperString(const std::string& text);
std::string ToLowerString(const std::string& text);

// Strips blanks, tabs and line feeds at both ends; false (output untouched) when nothing else is there.
bool TrimString(const std::string& text, std::string& trimmed);

// Replaces every occurrence of `from`; text produced by a replacement is not searched again.
// False when `from` is empty or does not occur (then `result` is the unchanged copy).
bool ReplaceString(const std::string& text, const std::string& from, const std::string& to, std::string& result);

// Finds the first bracketed part at or after `begin`: on success `begin` is the character after its "[",
// `end` its matching "]", inner bracket pairs included.
bool ExtractIndexString(const std::string& text, std::string::const_iterator& begin, std::string::const_iterator& end);

// Escapes embedded double quotes with a backslash; encloses the text in double quotes when it holds
// a blank, tab, CR or LF, or when `always` is set.
std::string QuoteString(const std::string& text, bool always = false);
// The reverse: drops unescaped double quotes and turns backslash-quote into a double quote.
std::string UnquoteString(const std::string& text);
