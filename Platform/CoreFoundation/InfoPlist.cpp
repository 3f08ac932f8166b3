/*
 * A property list is read in one forward pass, with a cursor that the parser's methods share and
 * advance. Document expects a plist tag and then a dict; Dictionary takes each key with Text and
 * hands the tag after it to Element, which calls Dictionary or Array again for nested containers.
 * Those inner calls get no destination: their contents are walked just to find where they end. A
 * structural error at any depth fails the whole parse, so no partial map is returned.
 */
#include "Platform/CoreFoundation/InfoPlist.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/Unicode/UTF8.h"

namespace InfoPlist {

namespace {

// Attributes are dropped: <plist version="1.0"> has the name "plist".
struct STag {
  std::string name;
  bool closing = false;
  bool empty = false;  // <true/>
};

class CParser {
 public:
  explicit CParser(const std::string& text) : mText(text) {}

  // Reading stops at the end of the top dictionary, so what follows it is not examined. An empty
  // <dict/> gives an empty map, not null.
  std::optional<Values> Document() {
    STag tag;
    if (!NextTag(tag) || tag.name != "plist" || tag.closing) return std::nullopt;
    if (!NextTag(tag) || tag.name != "dict" || tag.closing) return std::nullopt;
    Values values;
    if (!Dictionary(tag, &values)) return std::nullopt;
    return values;
  }

 private:
  // Skips text, declarations and comments up to the next element tag.
  bool NextTag(STag& tag) {
    while (true) {
      const std::size_t open = mText.find('<', mAt);
      if (open == std::string::npos) return false;
      // Comments are handled before the search for '>', since they may contain one, as in <!-- a >
      // b -->.
      if (mText.compare(open, 4, "<!--") == 0) {
        // The search starts after the opening four characters so that their dashes cannot serve as
        // the end.
        const std::size_t end = mText.find("-->", open + 4);
        if (end == std::string::npos) return false;
        mAt = end + 3;
        continue;
      }
      const std::size_t close = mText.find('>', open);
      if (close == std::string::npos) return false;
      mAt = close + 1;
      if (mText[open + 1] == '?' || mText[open + 1] == '!') continue;
      std::string body = mText.substr(open + 1, close - open - 1);
      tag = STag{};
      if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.erase(0, 1);
      }
      if (!body.empty() && body.back() == '/') {
        tag.empty = true;
        body.pop_back();
      }
      // This also drops the space left from a tag such as <true />.
      tag.name = body.substr(0, body.find_first_of(" \t\r\n"));
      return true;
    }
  }

  // The character data up to the closing tag of `name`, with its entities decoded.
  bool Text(const std::string& name, std::string& out) {
    // The '>' is left off so that a closing tag with white space before it is found too; NextTag
    // then checks the full name.
    const std::string closing = "</" + name;
    const std::size_t end = mText.find(closing, mAt);
    if (end == std::string::npos) return false;
    out = Decode(mText.substr(mAt, end - mAt));
    // The cursor is left on the closing tag, for NextTag below to consume.
    mAt = end;
    STag tag;
    return NextTag(tag) && tag.closing && tag.name == name;
  }

  // Decoded output is not scanned again, so "&amp;lt;" gives "&lt;" and not "<". Unknown entities,
  // and an '&' with no ';' after it, are kept as written.
  static std::string Decode(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out.push_back(raw[i]);
        continue;
      }
      const std::size_t semicolon = raw.find(';', i);
      if (semicolon == std::string::npos) {
        out.push_back(raw[i]);
        continue;
      }
      const std::string entity = raw.substr(i + 1, semicolon - i - 1);
      if (entity == "amp")
        out += '&';
      else if (entity == "lt")
        out += '<';
      else if (entity == "gt")
        out += '>';
      else if (entity == "quot")
        out += '"';
      else if (entity == "apos")
        out += '\'';
      else if (!entity.empty() && entity[0] == '#')
        AppendCharacter(out, CodePoint(entity.substr(1)));
      else
        out += "&" + entity + ";";
      i = semicolon;
    }
    return out;
  }

  // Takes what follows the '#': "x41" and "65" both give 65. Text without digits gives 0 and an
  // overflow gives the largest value, both of which AppendCharacter replaces.
  static unsigned long CodePoint(const std::string& number) {
    const bool hex = !number.empty() && (number[0] == 'x' || number[0] == 'X');
    return std::strtoul(number.c_str() + (hex ? 1 : 0), nullptr, hex ? 16 : 10);
  }

  // A character reference to NUL or past Unicode's range is no character.
  static void AppendCharacter(std::string& out, unsigned long c) {
    Unicode::AppendUTF8(c == 0 || c > 0x10FFFF ? char32_t(0xFFFD) : char32_t(c), out);
  }

  // A value whose opening tag was just read; `out` is null for values that are read over.
  bool Element(const STag& tag, std::optional<Value>* out) {
    // A closing tag here means a key without a value.
    if (tag.closing) return false;
    // `out` stays unset, so the key of a nested container does not enter the map.
    if (tag.name == "dict") return Dictionary(tag, nullptr);
    if (tag.name == "array") return Array(tag);
    if (tag.name == "true" || tag.name == "false") {
      if (out) *out = tag.name == "true";
      // The long form <true></true> is accepted as well.
      if (tag.empty) return true;
      STag end;
      return NextTag(end) && end.closing && end.name == tag.name;
    }
    std::string text;
    // The text is consumed even for values that are not kept, to move the cursor past them. An
    // empty <string/> is stored as "" and an empty <integer/> as 0.
    if (!tag.empty && !Text(tag.name, text)) return false;
    if (!out) return true;
    // Other element names, such as date or data, leave `out` unset, and the key is left out
    // without an error.
    if (tag.name == "string") {
      *out = text;
    } else if (tag.name == "integer") {
      *out = std::strtoll(text.c_str(), nullptr, 10);
    } else if (tag.name == "real") {
      *out = std::strtod(text.c_str(), nullptr);
    }
    return true;
  }

  // `values` is null for a nested dictionary, which must still be well formed. Running out of text
  // before </dict> is a failure.
  bool Dictionary(const STag& open, Values* values) {
    if (open.empty) return true;
    STag tag;
    while (NextTag(tag)) {
      if (tag.closing) return tag.name == "dict";
      if (tag.name != "key") return false;
      std::string key;
      if (!tag.empty && !Text("key", key)) return false;
      STag valueTag;
      if (!NextTag(valueTag)) return false;
      std::optional<Value> value;
      if (!Element(valueTag, values ? &value : nullptr)) return false;
      // A repeated key takes the later value, unless that one is of a kind that is not kept.
      if (values && value) (*values)[key] = *value;
    }
    return false;
  }

  // Inner arrays are read by recursion, so the first </array> seen at this level is the array's
  // own.
  bool Array(const STag& open) {
    if (open.empty) return true;
    STag tag;
    while (NextTag(tag)) {
      if (tag.closing) return tag.name == "array";
      if (!Element(tag, nullptr)) return false;
    }
    return false;
  }

  // Held by reference, so the text must outlive the parser; Parse's temporary parser ends before
  // its argument does.
  const std::string& mText;
  // Offset of the next unread character.
  std::size_t mAt = 0;
};

}  // namespace

std::optional<Values> Parse(const std::string& text) { return CParser(text).Document(); }

// A file that cannot be opened and one that cannot be parsed both give null, so callers cannot
// tell them apart.
std::optional<Values> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // With parentheses instead of braces this would declare a function.
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return Parse(text);
}

}  // namespace InfoPlist
