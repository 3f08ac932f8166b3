/*
 * Splits a whole source text into tokens at once and then hands them out through a cursor. The
 * CLexer constructor runs a CScanner over the text, which counts lines as it goes and closes the
 * list with an extra token at the end of the text. Peek and Next depend on that last token: the
 * list is never empty, and reading past the end keeps giving it. Mistakes in the text throw CError
 * from the constructor.
 */
#include "tools/rezc/Lexer.h"

#include <cctype>

#include "Platform/Unicode/UTF8.h"
#include "tools/rezc/Error.h"

namespace Rezc {

namespace {

// Gives -1 for anything but a hex digit; decimal numbers use it too, so ReadNumber also compares
// the result with its base.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class CScanner {
 public:
  CScanner(const std::string& file, const std::string& text) : mFile(file), mText(text) {}

  std::vector<SToken> Tokens() {
    std::vector<SToken> tokens;
    while (true) {
      SkipSpace();
      SToken token;
      // Set after the blanks and comments are skipped, so it is the line on which the token
      // starts.
      token.line = mLine;
      if (mAt >= mText.size()) {
        tokens.push_back(token);
        return tokens;
      }
      const char c = mText[mAt];
      if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        token.kind = EToken::Word;
        while (mAt < mText.size() && (std::isalnum(static_cast<unsigned char>(mText[mAt])) || mText[mAt] == '_')) {
          token.text += mText[mAt++];
        }
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '-' && mAt + 1 < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mAt + 1])))) {
        // A minus is accepted only with a digit directly after it; there is no separate minus
        // token.
        ReadNumber(token);
      } else if (c == '\'') {
        ReadCharCode(token);
      } else if (c == '"') {
        ReadString(token);
      } else if (std::string("{}[](),:").find(c) != std::string::npos) {
        token.kind = EToken::Punct;
        token.text = std::string(1, c);
        ++mAt;
      } else {
        Fail(std::string("unexpected character '") + c + "'");
      }
      tokens.push_back(std::move(token));
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw CError(mFile, mLine, message); }

  void SkipSpace() {
    while (mAt < mText.size()) {
      const char c = mText[mAt];
      if (c == '\n') {
        ++mLine;
        ++mAt;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++mAt;
      } else if (mText.compare(mAt, 2, "//") == 0) {
        while (mAt < mText.size() && mText[mAt] != '\n') ++mAt;
      } else if (mText.compare(mAt, 2, "/*") == 0) {
        const std::size_t end = mText.find("*/", mAt + 2);
        if (end == std::string::npos) Fail("unterminated comment");
        // The jump to the end passes over the line breaks, so they are counted here to keep later
        // line numbers right.
        for (std::size_t i = mAt; i < end; ++i) mLine += mText[i] == '\n';
        mAt = end + 2;
      } else {
        return;
      }
    }
  }

  void ReadNumber(SToken& token) {
    token.kind = EToken::Number;
    const bool negative = mText[mAt] == '-';
    if (negative) ++mAt;
    // Letters are collected along with digits, so 12ab fails as a bad digit instead of splitting
    // into a number and a word.
    std::string digits;
    int base = 10;
    if (mText.compare(mAt, 2, "0x") == 0 || mText.compare(mAt, 2, "0X") == 0) {
      base = 16;
      mAt += 2;
    }
    while (mAt < mText.size() && std::isalnum(static_cast<unsigned char>(mText[mAt]))) digits += mText[mAt++];
    if (digits.empty()) Fail("a number without digits");
    std::int64_t value = 0;
    for (const char d : digits) {
      const int digit = HexDigit(d);
      if (digit < 0 || digit >= base) Fail("bad digit '" + std::string(1, d) + "' in a number");
      value = value * base + digit;
      // Tested after each digit: a value of at most 2^40 times 16 plus 15 is still far from
      // overflowing 64 bits.
      if (value > (std::int64_t{1} << 40)) Fail("number too large");
    }
    token.number = negative ? -value : value;
    token.text = (negative ? "-" : "") + digits;
  }

  void ReadCharCode(SToken& token) {
    token.kind = EToken::CharCode;
    ++mAt;
    while (mAt < mText.size() && mText[mAt] != '\'') {
      if (mText[mAt] == '\n') Fail("unterminated character code");
      token.text += mText[mAt++];
    }
    if (mAt >= mText.size()) Fail("unterminated character code");
    ++mAt;
    if (token.text.empty() || token.text.size() > 4) Fail("a character code has 1 to 4 characters");
    for (const char c : token.text) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
        Fail("a character code is made of printable ASCII characters");
      }
      // The first character ends up in the highest byte, so 'ab' is 6162H.
      token.number = (token.number << 8) | static_cast<unsigned char>(c);
    }
  }

  void ReadString(SToken& token) {
    token.kind = EToken::String;
    ++mAt;
    // Gives the piece that ordinary characters go to, starting a new one after a raw byte.
    // "ab\x80cd" thus becomes three pieces: ab, the raw byte 80H, and cd. An empty string has no
    // pieces.
    auto text = [&]() -> std::string& {
      if (token.pieces.empty() || token.pieces.back().raw) token.pieces.push_back(SStringPiece{});
      return token.pieces.back().bytes;
    };
    while (true) {
      if (mAt >= mText.size() || mText[mAt] == '\n') Fail("unterminated string");
      const char c = mText[mAt++];
      if (c == '"') break;
      if (c != '\\') {
        text() += c;
        continue;
      }
      if (mAt >= mText.size()) Fail("unterminated string");
      const char e = mText[mAt++];
      switch (e) {
        case 'n': text() += '\n'; break;
        case 'r': text() += '\r'; break;
        case 't': text() += '\t'; break;
        // Takes no further digits: \012 is a zero byte followed by the characters 1 and 2.
        case '0': text() += '\0'; break;
        case '\\': text() += '\\'; break;
        case '"': text() += '"'; break;
        case '\'': text() += '\''; break;
        case 'x': {
          const int high = mAt < mText.size() ? HexDigit(mText[mAt]) : -1;
          const int low = mAt + 1 < mText.size() ? HexDigit(mText[mAt + 1]) : -1;
          if (high < 0 || low < 0) Fail("\\x takes two hex digits");
          mAt += 2;
          token.pieces.push_back(SStringPiece{true, std::string(1, static_cast<char>(high * 16 + low))});
          break;
        }
        case 'u': {
          if (mAt >= mText.size() || mText[mAt] != '{') Fail("\\u takes a code point in braces: \\u{2026}");
          const std::size_t end = mText.find('}', mAt);
          // At most six digits fit between the braces, enough for 10FFFF and too few to overflow
          // the code.
          if (end == std::string::npos || end == mAt + 1 || end - mAt > 7) Fail("bad \\u{...}");
          std::uint32_t code = 0;
          for (std::size_t i = mAt + 1; i < end; ++i) {
            const int digit = HexDigit(mText[i]);
            if (digit < 0) Fail("bad \\u{...}");
            code = code * 16 + static_cast<std::uint32_t>(digit);
          }
          // Surrogates and values above 10FFFF are refused, as they have no valid UTF-8 form.
          if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) Fail("\\u{...} is no character");
          // Goes into an ordinary piece, so unlike \x it is later converted to the localisation's
          // encoding.
          Unicode::AppendUTF8(code, text());
          mAt = end + 1;
          break;
        }
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
  }

  const std::string& mFile;
  const std::string& mText;
  std::size_t mAt = 0;
  int mLine = 1;
};

}  // namespace

CLexer::CLexer(std::string fileName, const std::string& text) : mFileName(std::move(fileName)) {
  // Uses the member, because the parameter has already been moved from.
  mTokens = CScanner(mFileName, text).Tokens();
}

const SToken& CLexer::Peek(std::size_t ahead) const {
  const std::size_t at = mAt + ahead;
  return at < mTokens.size() ? mTokens[at] : mTokens.back();
}

SToken CLexer::Next() {
  SToken token = Peek();
  // The cursor stops on the last token, so a parser that calls Next at the end gets that token
  // again.
  if (mAt < mTokens.size() - 1) ++mAt;
  return token;
}

}  // namespace Rezc
