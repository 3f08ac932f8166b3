// Double-byte characters of the Japanese system script (Shift-JIS).
#pragma once

// True for a Shift-JIS lead byte: 81H to 9FH or E0H to FCH.
bool ismbblead(unsigned char c);
