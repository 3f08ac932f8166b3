/*
 * Resolves escapes in one pass from left to right; a resolved backslash is not read again, so
 * "\\c" gives "\c" and no comma.
 */
#include "Library/KZ/Com/ItemEscapes.h"

namespace KZ {

std::string ResolveItemEscapes(std::string_view item) {
  std::string out;
  out.reserve(item.size());
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (item[i] == '\\' && i + 1 < item.size()) {
      const char next = item[i + 1];
      if (next == 'c' || next == 's' || next == '\\') {
        out += next == 'c' ? ',' : next == 's' ? ' ' : '\\';
        ++i;
        continue;
      }
    }
    out += item[i];
  }
  return out;
}

}  // namespace KZ
