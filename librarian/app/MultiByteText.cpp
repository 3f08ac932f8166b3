/*
 * Tells lead bytes by two ranges, skipping single-byte katakana (A1H-DFH).
 */
#include "librarian/app/MultiByteText.h"

bool ismbblead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
