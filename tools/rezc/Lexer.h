// The tokens of a resource source: words, numbers, character codes ('PPob'), strings ("..."), punctuation,
// with // and /* */ comments skipped. Strings are UTF-8; their escapes are \n \r \t \0 \\ \" \',
// \u{XXXX} (a character by its code point) and \xHH (one byte written as it is, after the conversion).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Rezc {

enum class EToken { End, Word, Number, CharCode, String, Punct };

// One piece of a string: text to convert into the localisation's encoding, or bytes to copy.
struct SStringPiece {
  bool raw = false;
  std::string bytes;
};

struct SToken {
  EToken kind = EToken::End;
  std::string text;                  // the word, the punctuation character, the character code's bytes
  std::int64_t number = 0;           // numbers and character codes (big-endian value)
  std::vector<SStringPiece> pieces;  // strings
  int line = 0;
};

class CLexer {
 public:
  // Throws CError (Error.h) for a token that cannot be read.
  CLexer(std::string fileName, const std::string& text);

  const SToken& Peek(std::size_t ahead = 0) const;
  SToken Next();
  const std::string& FileName() const { return mFileName; }

 private:
  std::vector<SToken> mTokens;
  std::size_t mAt = 0;
  std::string mFileName;
};

}  // namespace Rezc
