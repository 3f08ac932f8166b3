/*
 * Puts texts into double quotes and takes them out again, with optional backslash escapes for
 * quotes and backslashes. Quote escapes first and encloses second; Unquote strips first and
 * unescapes second, so the enclosing quotes are not touched by the escaping. The public overloads
 * differ in the text type and in fixed flags.
 */
#include "Library/KZ/Com/String.h"

#include <string_view>

#include "Library/KZ/Com/StringDetail.h"

namespace KZ {

namespace {

using StringDetail::View;

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash is dropped only before a quote or another backslash; before other characters, or
    // at the end, it stays. Stepping to the second character copies it without testing it as a new
    // escape, so two backslashes and a quote give one backslash and the quote.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      ++i;
    }
    out += text[i];
  }
  return out;
}

std::string Quote(std::string_view text, bool always, bool escape) {
  std::string out = escape ? Escape(text) : std::string(text);
  // Without `always`, a text free of blanks, tabs and line ends stays bare, and so does an empty
  // one.
  if (always || out.find_first_of(" \t\r\n") != std::string::npos) {
    out = '"' + out + '"';
  }
  return out;
}

std::string Unquote(std::string_view text, bool escape) {
  // The two ends are tested independently, so a quote on one side alone is removed too. For a text
  // that is a single quote the second test meets an empty view, hence its check.
  if (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
  }
  if (!text.empty() && text.back() == '"') {
    text.remove_suffix(1);
  }
  return escape ? Unescape(text) : std::string(text);
}

}  // namespace

// ---- Quoting

std::string EscapeQuote(const char* text) { return Escape(View(text)); }

std::string EscapeQuote(const std::string& text) { return Escape(text); }

std::string UnescapeQuote(const char* text) { return Unescape(View(text)); }

std::string UnescapeQuote(const std::string& text) { return Unescape(text); }

std::string QuoteString(const char* text, bool always, bool escape) { return Quote(View(text), always, escape); }

std::string QuoteString(const std::string& text, bool always, bool escape) { return Quote(text, always, escape); }

std::string QuoteStringA(const char* text, bool escape) { return Quote(View(text), true, escape); }

std::string QuoteStringA(const std::string& text, bool escape) { return Quote(text, true, escape); }

std::string UnquoteString(const char* text, bool escape) { return Unquote(View(text), escape); }

std::string UnquoteString(const std::string& text, bool escape) { return Unquote(text, escape); }

}  // namespace KZ
