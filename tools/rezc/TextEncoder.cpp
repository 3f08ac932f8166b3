/*
 * Converts the whole text with one iconv call, then flushes with a second, and returns null if
 * either fails. Empty text in a known encoding gives an empty string, not null.
 */
#include "tools/rezc/TextEncoder.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace Rezc {

std::optional<std::string> EncodeText(const std::string& utf8, const std::string& encoding) {
  const iconv_t converter = ::iconv_open(encoding.c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::vector<char> buffer(4 * utf8.size() + 16);
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* out = buffer.data();
  std::size_t outLeft = buffer.size();
  const std::size_t converted = ::iconv(converter, &in, &inLeft, &out, &outLeft);
  // A call without input writes the closing shift sequence a stateful encoding may need, so it
  // must come before the output length is computed.
  const bool flushed = ::iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1) || !flushed || inLeft != 0) return std::nullopt;
  return std::string(buffer.data(), buffer.size() - outLeft);
}

}  // namespace Rezc
