// Length-prefixed strings for tests: P("text") where a toolbox call takes one, Text(p) to read one back.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace KZTest {

// A length-prefixed copy of a text (at most 255 characters).
class P {
 public:
  P(std::string_view text) {  // NOLINT: implicit on purpose, the tests pass plain texts
    mBytes[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(mBytes + 1, text.data(), mBytes[0]);
  }
  operator const unsigned char*() const { return mBytes; }

 private:
  unsigned char mBytes[256] = {};
};

inline std::string Text(const unsigned char* pstring) {
  return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

}  // namespace KZTest
