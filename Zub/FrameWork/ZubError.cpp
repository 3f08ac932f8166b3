/*
 * Turns message codes into text for the outputs held by the framework object. HandleErrorA only
 * leaves its text in the buffered slot; FlushErrorA later passes it to the error output, and does
 * nothing when that slot holds no buffer.
 */
#include "Zub/FrameWork/ZubError.h"

#include "Zub/FrameWork/ZubL.h"

KZ::CTextCodeTable& TextCodeTable() {
  static KZ::CTextCodeTable table;
  return table;
}

SInt32 HandleErrorS(int code) { return TextDialog(CZubTextOut::DialogOk, code, CZubTextOut::IconCaution); }

void HandleErrorA(int code) {
  if (CZubTextOut* out = ZubX().GetTextOut(CZubX::TextOutBufferedError)) out->Write(TextCodeTable().ToText(code));
}

SInt32 TextDialog(CZubTextOut::EDialogType type, int code, CZubTextOut::EDialogIcon icon) {
  CZubTextOut* out = ZubX().GetErrorOut();
  // Without an error output the question counts as answered with OK, whatever the dialog type.
  if (!out) return CZubTextOut::DialogResultOk;
  return out->Dialog(type, TextCodeTable().ToText(code), icon);
}

void FlushErrorA() {
  if (CZubTextOutBuffer* buffer = ZubX().GetBufferedErrorOut()) buffer->Flush(ZubX().GetErrorOut());
}
