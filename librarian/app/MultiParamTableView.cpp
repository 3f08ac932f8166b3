/*
 * Moves patches between the bound document and the unit, each transfer starting with a warning the
 * user can decline. The reads take an undo copy first, since the reader writes straight into the
 * document's current data, and a failed read is rolled back from it. The table is then refreshed
 * and a selection set again. The writes leave the document alone and only pass the chosen indexes
 * and the patch array to the writer.
 */
#include "librarian/app/MultiParamTableView.h"

#include <vector>

#include "Zub/FrameWork/ZubWaitCursor.h"
#include "librarian/app/WarningDialog.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ImageDocument.h"
#include "librarian/model/Reader.h"
#include "librarian/model/Writer.h"

namespace {

// Data type codes of the transfers: the user area, and the temporary patch.
int UserArea(int paramType) { return paramType | 0x20; }
constexpr int kTemporaryPatch = 0x11;

}  // namespace

CMultiParamTableView::CMultiParamTableView(LStream* stream) : CParamTableView(stream) {}

CMultiParamTableView::~CMultiParamTableView() = default;

CParameterArray* CMultiParamTableView::GetParamArray() const {
  // Without a document the result is null, and callers have to expect that.
  return mDocument != nullptr ? mDocument->GetParameterArray() : nullptr;
}

CParameterArray* CMultiParamTableView::GetClipboardArray() const { return Domain().GetClipboardArray(); }

int CMultiParamTableView::GetParamType() const { return Domain().mEditMode; }

Boolean CMultiParamTableView::MouseWheelMovedSelf(EventRef event, EventMouseWheelAxis axis, SInt32 delta) {
  return CParamTableView::MouseWheelMovedSelf(event, axis, delta);
}

bool CMultiParamTableView::ReadUserParams(bool selected) {
  if (!CWarningDialog().AskUserToProceed(CWarningDialog::kind_Read, this)) {
    return false;
  }
  std::vector<int> kept;
  // The selection is noted as patch indexes before the refresh, also when all patches are read, so
  // that it can be set again afterwards.
  GetSelectedParamIndexes(kept, false);
  std::vector<int> indexes;
  if (selected) {
    indexes = kept;
  } else {
    GetAllParamIndexes(indexes);
  }
  CopyToUndoBuffer();
  AReader* reader = Domain().GetReader();
  // A missing reader or document counts as a failed read and takes the same way back.
  const bool read = reader != nullptr && mDocument != nullptr &&
                    reader->Read(UserArea(GetParamType()), indexes, mDocument->GetCurrentData());
  if (!read && mDocument != nullptr) {
    mDocument->Undo();
  }
  UpdateTableContents(true);
  SelectParamIndexes(kept);
  return read;
}

bool CMultiParamTableView::WriteUserParams(bool selected) {
  if (!CWarningDialog().AskUserToProceed(CWarningDialog::kind_Write, this)) {
    return false;
  }
  std::vector<int> indexes;
  if (selected) {
    GetSelectedParamIndexes(indexes, false);
  } else {
    GetAllParamIndexes(indexes);
  }
  CWriter* writer = Domain().GetWriter();
  // The area code is the type with 0x20 added: patches, type 1, give 0x21.
  return writer != nullptr && writer->Write(UserArea(GetParamType()), indexes, GetParamArray());
}

bool CMultiParamTableView::ReadTemporaryParam(unsigned long row) {
  if (!CWarningDialog().AskUserToProceed(CWarningDialog::kind_TemporaryRead, this)) {
    return false;
  }
  const CZubWaitCursor waitCursor;
  std::vector<int> indexes{GetParamIndex(row)};
  CopyToUndoBuffer();
  AReader* reader = Domain().GetReader();
  const bool read =
      reader != nullptr && mDocument != nullptr && reader->Read(kTemporaryPatch, indexes, mDocument->GetCurrentData());
  if (!read) {
    if (mDocument != nullptr) mDocument->Undo();
  } else if (mHasEndOfLine) {
    // Only a table with the "End Of Line" row, as in a library window, marks its document as
    // changed; the main window's table does not.
    SetDirty(true);
  }
  UpdateTableContents(true);
  SelectParamIndexes(indexes);
  return read;
}

bool CMultiParamTableView::WriteTemporaryParam(unsigned long row) {
  if (!CWarningDialog().AskUserToProceed(CWarningDialog::kind_TemporaryWrite, this)) {
    return false;
  }
  const CZubWaitCursor waitCursor;
  // The row is turned into a patch index, because reader and writer work with indexes and not with
  // table rows.
  const std::vector<int> indexes{GetParamIndex(row)};
  CWriter* writer = Domain().GetWriter();
  return writer != nullptr && writer->Write(kTemporaryPatch, indexes, GetParamArray());
}
