/*
 * Reads and writes the record counts inside the raw header bytes; a type outside 0 to 31 reads as
 * 0 and is ignored on writing.
 */
#include "librarian/import/DocumentHeader.h"

#include "librarian/import/ParameterMid.h"

namespace KZPL {

unsigned long CDocumentHeader::GetParamCount(int type) const {
  if (type < 0 || type >= kTypeCount) return 0;
  // Type 31 ends at byte 159, the last one.
  return CParameterMid::ReadParamSize(mBytes.data() + kSignatureSize + 4 * type);
}

void CDocumentHeader::SetParamCount(int type, unsigned long count) {
  if (type < 0 || type >= kTypeCount) return;
  CParameterMid::WriteParamSize(mBytes.data() + kSignatureSize + 4 * type, count);
}

}  // namespace KZPL
