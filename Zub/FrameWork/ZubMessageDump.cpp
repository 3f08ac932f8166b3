// Hexadecimal listings of System Exclusive messages for diagnostic outputs.
#include "LibMac/Utility/Strings/StringFunctions.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubTextOut.h"

namespace {

const char kColumns[] = "+0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F\n";

// Bytes in rows of 16 starting at `column`; every row that holds something ends in a line break.
void AppendRows(std::string& text, const std::vector<unsigned char>& bytes, unsigned column) {
  for (const unsigned char b : bytes) {
    text += FormatString("%02X ", b);
    if (++column == 16) {
      text += '\n';
      column = 0;
    }
  }
  if (column != 0) text += '\n';
}

}  // namespace

void CZubLongMessage::Dump(CZubTextOut& out) const {
  std::string text = kColumns;
  AppendRows(text, mMessage, 0);
  out.Write(text);
}

void CZubMavrelMessage::Dump(CZubTextOut& out) const {
  std::string text = kColumns;
  const auto address = Get(FieldAddress);
  for (const unsigned char b : address) text += FormatString("%02X ", b);
  text += '\n';
  // The data start in the column of their address.
  const unsigned column = address.empty() ? 0 : address.back() & 0x0F;
  text.append(3 * column, ' ');
  AppendRows(text, Get(FieldData), column);
  out.Write(text);
}
