#include "Library/KZ/Com/StreamReading.h"

#include <exception>

namespace KZ {

bool ReadWholeStream(std::istream& stream, std::size_t limit, std::vector<unsigned char>& bytes) {
  constexpr std::size_t kPiece = 64 * 1024;
  bytes.clear();
  if (stream.fail()) return false;  // never opened, or failed before
  try {
    stream.seekg(0, std::ios::beg);
    if (stream.fail() && !stream.bad()) stream.clear();
    while (stream.good()) {
      // One byte beyond the limit shows that the input holds more (bytes never exceed the limit here).
      const std::size_t left = limit - bytes.size();
      const std::size_t piece = left < kPiece ? left + 1 : kPiece;
      const std::size_t at = bytes.size();
      bytes.resize(at + piece);
      stream.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(piece));
      bytes.resize(at + static_cast<std::size_t>(stream.gcount()));
      if (bytes.size() > limit) return false;
    }
    return !stream.bad();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace KZ
