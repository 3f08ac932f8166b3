// The last step of every import: older patches become KZ-500 patches.
#pragma once

#include "librarian/import/ParameterArray.h"
#include "librarian/import/Patch.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Patch.h"

namespace KZPL {

// Resizes target to the number of source patches (new elements are initialised KZ-500 patches) and
// maps the KZ-MAX image of each source patch onto the image of its target patch. With copyMemos the
// four memos come along; without, the target memos are empty (also when a template gave them texts).
void RunPatchTail(const CConcreteParameterArray<CPatch>& source, ::CConcreteParameterArray<::CPatch>& target,
                  bool copyMemos);

}  // namespace KZPL
