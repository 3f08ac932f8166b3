// The values of an XML property list's top dictionary that a bundle hands out: strings, booleans and
// numbers. Nested arrays and dictionaries are read over and left out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace InfoPlist {

using Value = std::variant<std::string, bool, long long, double>;
using Values = std::map<std::string, Value>;

// Null when the text is no property list with a dictionary at its top.
std::optional<Values> Parse(const std::string& text);
std::optional<Values> ReadFile(const std::string& path);

}  // namespace InfoPlist
