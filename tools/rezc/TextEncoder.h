// UTF-8 text of the sources into the bytes of a localisation's encoding, through iconv.
#pragma once

#include <optional>
#include <string>

namespace Rezc {

// Null when the encoding is unknown or a character has no code in it.
std::optional<std::string> EncodeText(const std::string& utf8, const std::string& encoding);

}  // namespace Rezc
