// Conversion between UTF-8 and Shift-JIS (the Windows-31J variant, which keeps 5CH and 7EH as in ASCII).
#pragma once

#include <optional>
#include <string>

// The converted text; nothing when the text holds a character the other encoding lacks.
std::optional<std::string> Utf8ToShiftJis(const std::string& utf8);
std::optional<std::string> ShiftJisToUtf8(const std::string& shiftJis);
