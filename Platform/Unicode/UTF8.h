// Unicode code points as UTF-8, for every layer and for the build-time tools: this piece depends on nothing.
#pragma once

#include <string>

namespace Unicode {

// Appends the UTF-8 bytes of the code point; one that is no character (a surrogate, or past 10FFFFH) is
// written as the replacement character U+FFFD.
void AppendUTF8(char32_t value, std::string& out);

}  // namespace Unicode
