// The escapes of one item of a comma-separated list: "\c" stands for a comma, "\s" for a space and "\\"
// for a backslash, so that items may hold what would otherwise cut or trim them.
#pragma once

#include <string>
#include <string_view>

namespace KZ {

// The item with its escapes resolved; any other backslash, and one at the end, stays as it is.
std::string ResolveItemEscapes(std::string_view item);

}  // namespace KZ
