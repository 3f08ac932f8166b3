/*
 * Replaces substrings, XML special characters and line ends. Replace does the substring work, and
 * the two XML conversions run it once for each entry of kEntities, in opposite orders. Line ends
 * have their own single pass. The forms returning bool tell whether anything was replaced and set
 * `out` in either case; the others return the text and drop that answer.
 */
#include "Library/KZ/Com/String.h"

#include <iterator>
#include <string_view>
#include <utility>

#include "Library/KZ/Com/StringDetail.h"

namespace KZ {

namespace {

using StringDetail::View;

bool Replace(std::string_view in, std::string_view oldText, std::string_view newText, std::string& out) {
  // An empty search text would be found at the same position again and again and the loop would
  // not end, so the input is handed back unchanged.
  if (oldText.empty()) {
    out.assign(in);
    return false;
  }
  // The result is built apart from `out` because `in` may be a view of that very string, as in the
  // XML conversions, which replace a text into itself.
  std::string result;
  bool replaced = false;
  std::size_t position = 0;
  for (std::size_t found = in.find(oldText); found != std::string_view::npos; found = in.find(oldText, position)) {
    result.append(in.substr(position, found - position));
    result.append(newText);
    // The search goes on behind the match in the input, so inserted text is not searched again.
    // Replacing "aa" by "b" in "aaa" gives "ba".
    position = found + oldText.size();
    replaced = true;
  }
  result.append(in.substr(position));
  out = std::move(result);
  return replaced;
}

struct SEntity {
  std::string_view character;
  std::string_view entity;
};

// The ampersand goes first into entities and last out of them, so that no entity is taken twice.
constexpr SEntity kEntities[] = {
    {"&", "&amp;"}, {">", "&gt;"}, {"<", "&lt;"}, {"'", "&apos;"}, {"\"", "&quot;"},
};

// With the ampersand first, "<&" becomes "<&amp;" and then "&lt;&amp;". Were it last, the
// ampersand of "&lt;" would itself be replaced.
bool TextToXml(std::string_view in, std::string& out) {
  std::string text(in);
  bool replaced = false;
  for (const SEntity& entity : kEntities) {
    // The call stands left of the || so that it runs for each entry; on the right it would be
    // skipped after the first hit.
    replaced = Replace(text, entity.character, entity.entity, text) || replaced;
  }
  out = std::move(text);
  return replaced;
}

// Knows the five entities of the table; others, such as numeric ones, stay as they are.
bool XmlToText(std::string_view in, std::string& out) {
  std::string text(in);
  bool replaced = false;
  // Going backwards leaves the ampersand for last, so "&amp;lt;" becomes the text "&lt;" and not
  // "<".
  for (auto entity = std::rbegin(kEntities); entity != std::rend(kEntities); ++entity) {
    replaced = Replace(text, entity->entity, entity->character, text) || replaced;
  }
  out = std::move(text);
  return replaced;
}

// Treats CR, LF and CR LF each as one line end: "a\r\nb\rc" with LF gives "a\nb\nc". Text that
// already has the wanted line ends comes back unchanged.
std::string ReplaceLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // The LF of a CR LF pair is skipped here, or it would count as a second line end.
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      out.append(lineEnd);
    } else if (text[i] == '\n') {
      out.append(lineEnd);
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// ---- Replacing

bool ReplaceString(const char* in, const std::string& oldText, const std::string& newText, std::string& out) {
  return Replace(View(in), oldText, newText, out);
}

bool ReplaceString(const std::string& in, const std::string& oldText, const std::string& newText, std::string& out) {
  return Replace(in, oldText, newText, out);
}

std::string ReplaceString(const char* in, const std::string& oldText, const std::string& newText) {
  std::string out;
  Replace(View(in), oldText, newText, out);
  return out;
}

std::string ReplaceString(const std::string& in, const std::string& oldText, const std::string& newText) {
  std::string out;
  Replace(in, oldText, newText, out);
  return out;
}

bool ReplaceTextToXml(const char* in, std::string& out) { return TextToXml(View(in), out); }

bool ReplaceTextToXml(const std::string& in, std::string& out) { return TextToXml(in, out); }

std::string ReplaceTextToXml(const char* in) {
  std::string out;
  TextToXml(View(in), out);
  return out;
}

std::string ReplaceTextToXml(const std::string& in) {
  std::string out;
  TextToXml(in, out);
  return out;
}

bool ReplaceXmlToText(const char* in, std::string& out) { return XmlToText(View(in), out); }

bool ReplaceXmlToText(const std::string& in, std::string& out) { return XmlToText(in, out); }

std::string ReplaceXmlToText(const char* in) {
  std::string out;
  XmlToText(View(in), out);
  return out;
}

std::string ReplaceXmlToText(const std::string& in) {
  std::string out;
  XmlToText(in, out);
  return out;
}

std::string ReplaceToCR(const char* text) { return ReplaceLineEnds(View(text), "\r"); }

std::string ReplaceToCR(const std::string& text) { return ReplaceLineEnds(text, "\r"); }

std::string ReplaceToNL(const char* text) { return ReplaceLineEnds(View(text), "\n"); }

std::string ReplaceToNL(const std::string& text) { return ReplaceLineEnds(text, "\n"); }

std::string ReplaceToCRLF(const char* text) { return ReplaceLineEnds(View(text), "\r\n"); }

std::string ReplaceToCRLF(const std::string& text) { return ReplaceLineEnds(text, "\r\n"); }

}  // namespace KZ
