/*
 * Compiles resource sources by recursive descent, writing big-endian bytes as it reads tokens.
 * AddSource makes a new CResourceParser for each resource over one shared lexer, so each parser
 * starts where the previous one stopped. Resource reads the header, then Items walks the body
 * through Object, List and Value, which can nest. Lengths and counts are first written as zeros
 * and patched once known. Localised alternatives are all parsed, but only the chosen one reaches
 * the output. A mistake leaves AddSource as a CError, and resources finished before it stay in the
 * compiler.
 */
#include "tools/rezc/Compiler.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>

#include "tools/rezc/Error.h"
#include "tools/rezc/Lexer.h"
#include "tools/rezc/TextEncoder.h"

namespace Rezc {

namespace {

// Packs the first character into the highest byte, so that Put with width 4 writes the text in
// reading order: "objd" is 6F626A64H. The array size of 5 includes the closing zero and makes a
// literal of another length fail to compile. The casts through uint8_t prevent sign extension.
constexpr std::uint32_t Code(const char (&text)[5]) {
  return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
         (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// The view stream's framing: version, object, begin and end of sub-panes, end of stream.
constexpr std::uint32_t kStreamType = Code("PPob");
constexpr std::int64_t kStreamVersion = 2;
constexpr std::uint32_t kObjectTag = Code("objd");
constexpr std::uint32_t kBeginTag = Code("begs");
constexpr std::uint32_t kEndSubTag = Code("ends");
constexpr std::uint32_t kEndStreamTag = Code("end.");

// The one table behind FindLocalization and KnownTags. Adding a row makes its tag valid in
// sources, and a value that has only tagged literals then needs one for the new row too. The
// vector is static and constant, so pointers to its entries stay valid.
const std::vector<SLocalization>& Localizations() {
  static const std::vector<SLocalization> localizations{
      {"English", "en", "MACINTOSH"},
      {"Japanese", "ja", "CP932"},
  };
  return localizations;
}

using Bytes = std::vector<unsigned char>;

// Writes the highest byte first and drops bits above the width; callers check ranges beforehand.
// Negative values come out in two's complement: -2 in two bytes is FF FE.
void Put(Bytes& out, std::uint64_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// Where the body being compiled stands: a view stream holds objects, everything else values.
enum class EPlace { Stream, Values };

// Compiles a single resource. It holds the lexer and the localisation by reference, so both must
// outlive it, and its position in the source is the lexer's own.
class CResourceParser {
 public:
  CResourceParser(CLexer& lexer, const SLocalization& localization) : mIn(lexer), mLocalization(localization) {}

  SCompiledResource Resource() {
    Expect("resource");
    SCompiledResource resource;
    resource.type = static_cast<std::uint32_t>(FourCharCode("a resource type"));
    resource.id = static_cast<std::int16_t>(Integer(-32768, 32767, "a resource ID"));
    // The name takes no tagged alternatives, yet its text is converted to the localisation's
    // encoding like other strings.
    if (mIn.Peek().kind == EToken::String) resource.name = Text(mIn.Next(), 255, "a resource name");
    const bool stream = resource.type == kStreamType;
    // Must be set before Items runs, because an align in the body measures this vector.
    mBody = &resource.data;
    // Only a view stream is framed: the version goes before its items and the end tag after them.
    // Other types hold nothing but their values.
    if (stream) Put(resource.data, kStreamVersion, 2);
    ExpectPunct("{");
    Items(resource.data, stream ? EPlace::Stream : EPlace::Values);
    if (stream) Put(resource.data, kEndStreamTag, 4);
    return resource;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { Fail(mIn.Peek().line, message); }
  [[noreturn]] void Fail(int line, const std::string& message) const { throw CError(mIn.FileName(), line, message); }

  bool IsPunct(const char* text, std::size_t ahead = 0) const {
    const SToken& token = mIn.Peek(ahead);
    return token.kind == EToken::Punct && token.text == text;
  }
  void ExpectPunct(const char* text) {
    if (!IsPunct(text)) Fail(std::string("expected '") + text + "'");
    mIn.Next();
  }
  void Expect(const char* word) {
    // The token is taken before it is tested, so the message needs the token's own line; the
    // one-argument Fail would report the line of the token after it.
    const SToken token = mIn.Next();
    if (token.kind != EToken::Word || token.text != word) Fail(token.line, std::string("expected '") + word + "'");
  }

  // A character code is accepted as a number too, under the same range check: 'A' counts as 65.
  std::int64_t Integer(std::int64_t low, std::int64_t high, const char* what) {
    const SToken token = mIn.Next();
    if (token.kind != EToken::Number && token.kind != EToken::CharCode)
      Fail(token.line, std::string("expected ") + what);
    if (token.number < low || token.number > high) {
      Fail(token.line, std::string(what) + " out of range " + std::to_string(low) + ".." + std::to_string(high));
    }
    return token.number;
  }

  std::int64_t FourCharCode(const char* what) {
    const SToken token = mIn.Next();
    // The lexer lets through codes of one to four characters, so the length is tested here; blanks
    // inside the quotes count towards the four.
    if (token.kind != EToken::CharCode || token.text.size() != 4) {
      Fail(token.line, std::string("expected ") + what + ", four characters in single quotes");
    }
    return token.number;
  }

  // The string's bytes in the localisation's encoding, at most `limit` of them.
  std::string Text(const SToken& token, std::size_t limit, const char* what) {
    if (token.kind != EToken::String) Fail(token.line, std::string("expected ") + what + " in double quotes");
    std::string bytes;
    for (const SStringPiece& piece : token.pieces) {
      // Bytes given as \x go out unchanged, whatever the encoding; only the ordinary pieces are
      // converted.
      if (piece.raw) {
        bytes += piece.bytes;
        continue;
      }
      const std::optional<std::string> encoded = EncodeText(piece.bytes, mLocalization.encoding);
      if (!encoded) {
        Fail(token.line, "\"" + piece.bytes + "\" cannot be written in " + mLocalization.encoding + " (" +
                             mLocalization.name + ")");
      }
      bytes += *encoded;
    }
    // The limit applies to the encoded bytes, not to characters or to the UTF-8 source: a kana of
    // three bytes in UTF-8 counts as two in CP932.
    if (bytes.size() > limit) {
      Fail(token.line, std::string(what) + " of " + std::to_string(bytes.size()) + " bytes is longer than " +
                           std::to_string(limit));
    }
    return bytes;
  }

  // A literal and its localised alternatives: an untagged literal for every localisation, then tagged ones
  // (ja:...) that replace it in theirs; without an untagged one, each localisation needs its own.
  template <typename T>
  T Localised(const std::function<T()>& literal) {
    // Remembered before anything is read, so that a missing value is reported where its
    // alternatives begin.
    const int line = mIn.Peek().line;
    std::optional<T> common;
    std::optional<T> own;
    // A word alone does not prove a tag, since true and false are words as well; the colon after
    // it decides.
    if (!(mIn.Peek().kind == EToken::Word && IsPunct(":", 1))) common = literal();
    while (mIn.Peek().kind == EToken::Word && IsPunct(":", 1)) {
      const SToken tag = mIn.Next();
      mIn.Next();
      const std::vector<std::string>& tags = KnownTags();
      if (std::find(tags.begin(), tags.end(), tag.text) == tags.end()) {
        Fail(tag.line, "unknown localisation tag '" + tag.text + "'");
      }
      // Each alternative is parsed even when it belongs to another localisation, both to move past
      // its tokens and to report mistakes in it. If a tag occurs twice, the later literal wins.
      T alternative = literal();
      if (tag.text == mLocalization.tag) own = std::move(alternative);
    }
    // With "Yes" ja:"Hai" the Japanese build takes "Hai" and the English one "Yes". With ja:"Hai"
    // alone the English build fails.
    if (own) return std::move(*own);
    if (!common) Fail(line, "no value for the localisation " + mLocalization.name);
    return std::move(*common);
  }

  std::int64_t LocalisedInteger(std::int64_t low, std::int64_t high, const char* what) {
    return Localised<std::int64_t>([&] { return Integer(low, high, what); });
  }

  // The chosen string's token: only that one is converted, so the others need not have codes in this
  // localisation's encoding.
  SToken LocalisedString(const char* what) {
    return Localised<SToken>([&] {
      SToken token = mIn.Next();
      if (token.kind != EToken::String) Fail(token.line, std::string("expected ") + what + " in double quotes");
      return token;
    });
  }

  std::string LocalisedText(std::size_t limit, const char* what) { return Text(LocalisedString(what), limit, what); }

  // {a, b, ...} of `count` values, each written with `width` bytes.
  void Tuple(Bytes& out, int count, int width, std::int64_t low, std::int64_t high, const char* what) {
    // The whole tuple is one literal, so a tag stands before the brace and not before a single
    // number. The numbers are collected first and written afterwards, which keeps tuples of other
    // localisations out of the output.
    const std::vector<std::int64_t> values = Localised<std::vector<std::int64_t>>([&] {
      std::vector<std::int64_t> parsed;
      ExpectPunct("{");
      for (int i = 0; i < count; ++i) {
        if (i > 0) ExpectPunct(",");
        parsed.push_back(Integer(low, high, what));
      }
      ExpectPunct("}");
      return parsed;
    });
    for (const std::int64_t value : values) Put(out, static_cast<std::uint64_t>(value), width);
  }

  // Turns a drawn row into a number, leftmost character in the highest bit. Blanks only group the
  // digits: "X....... .......X" with width 2 gives 8001H. The digits must fill the width exactly;
  // short rows are not padded.
  void Bits(Bytes& out, const SToken& token, int width) {
    std::string bits;
    for (const SStringPiece& piece : token.pieces) {
      if (piece.raw) Fail(token.line, "\\x in a bit row");
      for (const char c : piece.bytes) {
        if (c == ' ') continue;
        if (c == '.' || c == '0')
          bits += '0';
        else if (c == 'X' || c == 'x' || c == '#' || c == '1')
          bits += '1';
        else
          Fail(token.line, std::string("a bit row holds . or 0 and X, # or 1, not '") + c + "'");
      }
    }
    if (bits.size() != static_cast<std::size_t>(width * 8)) {
      Fail(token.line, "a bit row of " + std::to_string(width * 8) + " bits has " + std::to_string(bits.size()));
    }
    std::uint64_t value = 0;
    for (const char bit : bits) value = (value << 1) | (bit == '1');
    Put(out, value, width);
  }

  // Blanks are removed before the digits are paired, so "1 23 4" gives the bytes 12 34. An empty
  // string adds nothing.
  void Hex(Bytes& out, const SToken& token) {
    std::string digits;
    for (const SStringPiece& piece : token.pieces) {
      if (piece.raw) Fail(token.line, "\\x in hex bytes");
      for (const char c : piece.bytes) {
        if (c == ' ' || c == '\t') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) Fail(token.line, "hex bytes hold hex digits and blanks");
        digits += c;
      }
    }
    if (digits.size() % 2) Fail(token.line, "hex bytes need an even number of digits");
    for (std::size_t i = 0; i < digits.size(); i += 2)
      out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }

  // Writes a length byte and the text, optionally inside a fixed field given as [size]. The size
  // includes the length byte, which is why the text may have one byte less; without a field the
  // limit is 255, the most that the length byte can hold.
  void PascalString(Bytes& out) {
    std::size_t field = 0;
    if (IsPunct("[")) {
      mIn.Next();
      field = static_cast<std::size_t>(Integer(2, 256, "a field size"));
      ExpectPunct("]");
    }
    const std::string text = LocalisedText(field ? field - 1 : 255, "a string");
    out.push_back(static_cast<unsigned char>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    // The length byte and the text are already in place, so only the rest is added: in a field of
    // 32, a text of 5 bytes gets 26 zeros.
    if (field) out.resize(out.size() + field - 1 - text.size(), 0);
  }

  // One typed value; false when the word names none.
  bool Value(Bytes& out, const std::string& word) {
    // The integer ranges join the signed and unsigned ones, so both -1 and 255 are accepted here
    // and both are written as FF.
    if (word == "byte") {
      Put(out, static_cast<std::uint64_t>(LocalisedInteger(-128, 255, "a byte")), 1);
    } else if (word == "short") {
      Put(out, static_cast<std::uint64_t>(LocalisedInteger(-32768, 65535, "a short")), 2);
    } else if (word == "long") {
      Put(out, static_cast<std::uint64_t>(LocalisedInteger(-2147483648LL, 4294967295LL, "a long")), 4);
    } else if (word == "ostype") {
      Put(out, static_cast<std::uint64_t>(Localised<std::int64_t>([&] { return FourCharCode("an OSType"); })), 4);
    } else if (word == "bool") {
      const bool value = Localised<bool>([&] {
        const SToken token = mIn.Next();
        if (token.kind == EToken::Word && (token.text == "true" || token.text == "false")) return token.text == "true";
        if (token.kind == EToken::Number && (token.number == 0 || token.number == 1)) return token.number == 1;
        Fail(token.line, "expected true or false");
      });
      Put(out, value ? 1 : 0, 1);
    } else if (word == "rect") {
      Tuple(out, 4, 2, -32768, 32767, "a coordinate (top, left, bottom, right)");
    } else if (word == "point") {
      Tuple(out, 2, 2, -32768, 32767, "a coordinate (v, h)");
    } else if (word == "rgb") {
      Tuple(out, 3, 2, 0, 65535, "a colour component (red, green, blue)");
    } else if (word == "pstring") {
      PascalString(out);
    } else if (word == "cstring") {
      // The token is kept so that the zero check can name its line. The check runs on the encoded
      // bytes and therefore also finds a zero written as \x00.
      const SToken token = LocalisedString("a string");
      const std::string text = Text(token, 65535, "a string");
      if (text.find('\0') != std::string::npos) Fail(token.line, "a zero-terminated string holds no \\0");
      out.insert(out.end(), text.begin(), text.end());
      out.push_back(0);
    } else if (word == "text") {
      // Nothing marks the end of this text: neither a length nor a closing zero is written.
      const std::string text = LocalisedText(65535, "a text");
      out.insert(out.end(), text.begin(), text.end());
    } else if (word == "hex") {
      // Hex bytes and bit rows are read straight from the lexer, so they take no tagged
      // alternatives.
      const SToken token = mIn.Next();
      if (token.kind != EToken::String) Fail(token.line, "expected hex bytes in double quotes");
      Hex(out, token);
    } else if (word == "bits16" || word == "bits32") {
      const SToken token = mIn.Next();
      if (token.kind != EToken::String) Fail(token.line, "expected a bit row in double quotes");
      Bits(out, token, word == "bits16" ? 2 : 4);
    } else if (word == "align") {
      // Counts from the start of the resource, including any stream framing, not from the
      // enclosing object or list. The loop ends because out is the same vector that mBody points
      // to. At 13 bytes, a boundary of 4 adds three zeros.
      const auto boundary = static_cast<std::size_t>(Integer(1, 256, "an alignment"));
      while (mBody->size() % boundary) out.push_back(0);
    } else if (word == "fill") {
      const auto count = static_cast<std::size_t>(Integer(0, 65536, "a byte count"));
      // The fill byte is optional. Items start with a word, so a number at this point can only be
      // the fill byte.
      const auto byte = mIn.Peek().kind == EToken::Number ? Integer(-128, 255, "a fill byte") : 0;
      out.insert(out.end(), count, static_cast<unsigned char>(byte));
    } else {
      return false;
    }
    return true;
  }

  // Items up to the closing brace, which is taken.
  void Items(Bytes& out, EPlace place) {
    // True only directly after an object on this level. It is cleared after a subpanes block, so
    // one object cannot have two of them; nested calls keep their own flag.
    bool afterObject = false;
    while (!IsPunct("}")) {
      const SToken token = mIn.Next();
      if (token.kind == EToken::End) Fail(token.line, "missing '}'");
      if (token.kind != EToken::Word) Fail(token.line, "expected a value type, found '" + token.text + "'");
      const std::string& word = token.text;
      if (word == "object" || word == "subpanes") {
        // Object bodies are compiled as Values, so objects nest through subpanes and not directly
        // inside each other's data.
        if (place != EPlace::Stream) Fail(token.line, "'" + word + "' belongs in a 'PPob' stream, outside object data");
        if (word == "object") {
          Object(out);
          afterObject = true;
        } else {
          if (!afterObject) Fail(token.line, "'subpanes' follows the object they belong to");
          Put(out, kBeginTag, 4);
          ExpectPunct("{");
          Items(out, EPlace::Stream);
          Put(out, kEndSubTag, 4);
          afterObject = false;
        }
        continue;
      }
      if (place == EPlace::Stream) Fail(token.line, "values belong inside an object of the stream");
      if (word == "list") {
        List(out);
      } else if (word == "item") {
        Fail(token.line, "'item' belongs in a list");
      } else if (!Value(out, word)) {
        Fail(token.line, "unknown value type '" + word + "'");
      }
    }
    mIn.Next();
  }

  // Writes the object tag, a four-byte length, the class ID and the object's data. Sub-panes are
  // written by Items after this returns and are not part of the length.
  void Object(Bytes& out) {
    const std::uint32_t classID = static_cast<std::uint32_t>(FourCharCode("a class ID"));
    ExpectPunct("{");
    Put(out, kObjectTag, 4);
    // An index and not a pointer, since the vector may reallocate while the data is appended.
    const std::size_t lengthAt = out.size();
    Put(out, 0, 4);
    Put(out, classID, 4);
    Items(out, EPlace::Values);
    // The length covers the class ID and the data, but neither the tag nor itself: 10 bytes of
    // data give 14.
    const std::size_t length = out.size() - lengthAt - 4;
    for (int i = 0; i < 4; ++i) out[lengthAt + i] = static_cast<unsigned char>(length >> ((3 - i) * 8));
  }

  // list <count type> [offset] { elements }: the number of elements plus the offset, then the elements;
  // an element is one value or an item { ... } of several.
  void List(Bytes& out) {
    const SToken type = mIn.Next();
    int width = 0;
    if (type.kind == EToken::Word && type.text == "byte") width = 1;
    if (type.kind == EToken::Word && type.text == "short") width = 2;
    if (type.kind == EToken::Word && type.text == "long") width = 4;
    if (!width) Fail(type.line, "a list is counted with byte, short or long");
    // The offset serves formats whose stored count differs from the real one: three elements with
    // offset -1 are stored as 2, and an empty list as -1.
    const std::int64_t offset = mIn.Peek().kind == EToken::Number ? Integer(-1, 1, "a count offset") : 0;
    const int line = mIn.Peek().line;
    ExpectPunct("{");
    const std::size_t countAt = out.size();
    Put(out, 0, width);
    std::int64_t count = 0;
    while (!IsPunct("}")) {
      const SToken token = mIn.Next();
      if (token.kind != EToken::Word) Fail(token.line, "expected a list element");
      // An item counts as one element however many values it holds. A fill or align written
      // directly in the list counts as an element as well, so padding that should not be counted
      // belongs inside an item.
      if (token.text == "item") {
        ExpectPunct("{");
        Items(out, EPlace::Values);
      } else if (token.text == "list") {
        List(out);
      } else if (!Value(out, token.text)) {
        Fail(token.line, "unknown value type '" + token.text + "'");
      }
      ++count;
    }
    mIn.Next();
    const std::int64_t written = count + offset;
    // For a byte count the limit is 255: 256 elements fit with offset -1 but fail without it. The
    // lower bound admits the -1 of an empty list.
    const std::int64_t limit = (std::int64_t{1} << (8 * width)) - 1;
    if (written < -(limit + 1) / 2 || written > limit) Fail(line, "too many list elements for the count");
    for (int i = 0; i < width; ++i) {
      out[countAt + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(written) >> ((width - 1 - i) * 8));
    }
  }

  CLexer& mIn;
  const SLocalization& mLocalization;
  // The resource's own bytes, for alignment.
  const Bytes* mBody = nullptr;
};

}  // namespace

const SLocalization* FindLocalization(const std::string& name) {
  for (const SLocalization& localization : Localizations()) {
    if (localization.name == name) return &localization;
  }
  return nullptr;
}

const std::vector<std::string>& KnownTags() {
  // Built once, on the first call, in the order of the localisation table.
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> all;
    for (const SLocalization& localization : Localizations()) all.push_back(localization.tag);
    return all;
  }();
  return tags;
}

CCompiler::CCompiler(SLocalization localization) : mLocalization(std::move(localization)) {}

void CCompiler::AddSource(const std::string& fileName, const std::string& text) {
  // The lexer scans the whole text here, so a bad character or an open string anywhere in it is
  // reported before any resource is compiled.
  CLexer lexer(fileName, text);
  while (lexer.Peek().kind != EToken::End) {
    // Taken before parsing, so that a duplicate is reported at its first line and not after its
    // body.
    const int line = lexer.Peek().line;
    SCompiledResource resource = CResourceParser(lexer, mLocalization).Resource();
    // The search includes resources from sources added earlier. Names play no part: two resources
    // with different names still clash on the same type and ID.
    for (const SCompiledResource& other : mResources) {
      if (other.type == resource.type && other.id == resource.id) {
        throw CError(fileName, line, "a second resource of this type and ID");
      }
    }
    mResources.push_back(std::move(resource));
  }
}

}  // namespace Rezc
