/*
 * Accesses the big header's counts by type, ignoring types outside 1 to 32.
 */
#include "librarian/model/DocumentHeader.h"

#include "librarian/model/ParameterMid.h"

namespace {
// Type 1 starts at byte 32, type 32 at 32 + 4 * 31 = 156.
int CountOffset(int type) { return CDocumentHeader::SignatureSize + 4 * (type - 1); }
}  // namespace

unsigned long CDocumentHeader::GetParamCount(int type) const {
  if (type < 1 || type > TypeCount) return 0;
  return CParameterMid::ReadInteger(mBytes.data() + CountOffset(type));
}

void CDocumentHeader::SetParamCount(int type, unsigned long count) {
  if (type < 1 || type > TypeCount) return;
  CParameterMid::WriteInteger(mBytes.data() + CountOffset(type), count);
}
