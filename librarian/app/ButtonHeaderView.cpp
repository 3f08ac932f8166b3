/*
 * Decides which row buttons can be pressed, from the linked document and the domain's edit mode.
 */
#include "librarian/app/ButtonHeaderView.h"

#include "librarian/model/Domain.h"
#include "librarian/model/ImageDocument.h"

CButtonHeaderView::CButtonHeaderView(LStream* stream) : CHeaderView(stream) {}

CButtonHeaderView::~CButtonHeaderView() = default;

void CButtonHeaderView::SetZubDocument(CImageDocument* document) {
  if (document == nullptr) {
    throw err_NilPointer;
  }
  mDocument = document;
}

Boolean CButtonHeaderView::CellIsEnabled(const STableCell& cell) {
  // The document is tested first because the last test uses it. Rows count from 1, so with 3
  // patches row 3 is enabled and row 4 is not.
  return mDocument != nullptr && Domain().mEditMode == 1 && cell.row <= mDocument->GetParameterArray()->size();
}
