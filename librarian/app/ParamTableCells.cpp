// What the table's cells show, how they are drawn, and editing a name or memo in place.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/PowerPlant/UGAColorRamp.h"
#include "Platform/PowerPlant/UTextDrawing.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/EntityNameConverter.h"
#include "librarian/app/InPlaceEditor.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/model/ImageDocument.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Patch.h"

namespace {

// Needs room for 256 bytes: one for the length and up to 255 of text. A text of 300 bytes is cut
// to its first 255.
void ToPascal(const std::string& text, unsigned char* outText) {
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  outText[0] = static_cast<unsigned char>(length);
  std::memcpy(outText + 1, text.data(), length);
}

void ForeRamp(SInt16 index) {
  const RGBColor color = UGAColorRamp::GetColor(index);
  RGBForeColor(&color);
}

}  // namespace

// ---- Texts ----------------------------------------------------------------------------------------------

void CParamTableView::GetCellText(const STableCell& cell, unsigned char* outText) {
  // Set first so that the early return leaves a valid empty string.
  outText[0] = 0;
  const CParameterArray* patches = GetParamArray();
  if (mDocument == nullptr || patches == nullptr) {
    return;
  }
  const int item = mColumnHeader != nullptr ? mColumnHeader->GetColItem(cell.col) : 0;
  // A row without a patch passes a null patch, which gives text in the number column and leaves
  // the other columns empty.
  if (!RowHoldsPatch(cell.row)) {
    GetParamText(0, nullptr, item, outText);
    return;
  }
  const int index = GetParamIndex(cell.row);
  GetParamText(index, (*patches)[std::size_t(index)], item, outText);
}

// Indexes count from 0 and shown numbers from 1. Index 5 reads "6" in a table with an end row;
// otherwise it is split into groups of four, 5 / 4 + 1 = 2 and 5 % 4 + 1 = 2, and reads "U02-2".
// The last of 200 patches, index 199, reads "U50-4".
void CParamTableView::GetParamText(int index, CParameter* patch, int colItem, unsigned char* outText) {
  outText[0] = 0;
  if (colItem == CColumnHeaderView::colItem_Number) {
    if (patch == nullptr) {
      ToPascal("End Of Line", outText);
    } else if (mHasEndOfLine) {
      ToPascal(std::to_string(index + 1), outText);
    } else {
      char number[16];
      std::snprintf(number, sizeof number, "U%02d-%d", index / 4 + 1, index % 4 + 1);
      ToPascal(number, outText);
    }
    return;
  }
  if (patch == nullptr) {
    return;
  }
  if (colItem == CColumnHeaderView::colItem_Name) {
    if (const auto* kzPatch = dynamic_cast<const CPatch*>(patch)) {
      ToPascal(CEntityNameConverter::ToViewName(kzPatch->GetName()), outText);
    }
    return;
  }
  ToPascal(patch->GetMemo(colItem), outText);
}

void CParamTableView::GetCellTextTraits(const STableCell& /*cell*/, TextTraitsRecord& /*ioTraits*/) {}

// ---- Drawing --------------------------------------------------------------------------------------------

void CParamTableView::DrawCell(const STableCell& cell, const Rect& localRect) {
  Str255 text;
  // While editing, the edited column is blanked in every selected row and not just under the
  // editor, since the text typed will go to all of those rows.
  if (mEditing && cell.col == mEditCol && CellIsSelected(cell)) {
    const RGBColor light = UGAColorRamp::GetColor(colorRamp_Gray1);
    RGBBackColor(&light);
    EraseRect(&localRect);
    text[0] = 0;
  } else {
    GetCellText(cell, text);
  }
  if (mGridState == 1) {
    PenNormal();
    ForeRamp(colorRamp_Gray2);
    // QuickDraw's pen hangs to the right of and below its position, so the lines run at right - 1
    // and bottom - 1 to stay within the cell.
    MoveTo(SInt16(localRect.right - 1), localRect.top);
    LineTo(SInt16(localRect.right - 1), SInt16(localRect.bottom - 1));
    MoveTo(localRect.left, SInt16(localRect.bottom - 1));
    LineTo(SInt16(localRect.right - 1), SInt16(localRect.bottom - 1));
  }
  if (text[0] == 0) {
    return;
  }
  // A copy, so that dimming or a change for this cell does not carry over to the next one.
  TextTraitsRecord traits = mTextTraits;
  GetCellTextTraits(cell, traits);
  if (!(IsActive() && IsEnabled())) {
    UTextDrawing::DimTextColor(traits.color);
  }
  const SInt16 justification = UTextTraits::SetPortTextTraits(&traits);
  FontInfo info;
  GetFontInfo(&info);
  Rect textRect = localRect;
  // Centres the line of text: a cell 18 high with ascent 9 and descent 3 leaves 6 over, and the
  // top moves down by 3.
  textRect.top = SInt16(textRect.top + ((localRect.bottom - localRect.top) - (info.ascent + info.descent)) / 2);
  textRect.left = SInt16(textRect.left + 5);
  textRect.right = SInt16(textRect.right - 3);
  UTextDrawing::DrawTruncatedWithJust(text, textRect, justification);
}

// Draws just the right-hand grid line, as there are no rows to separate here; DrawEmptyRow does
// the same with the bottom line.
void CParamTableView::DrawEmptyCol(TableIndexT /*col*/, const Rect& localRect) {
  if (mGridState != 1) {
    return;
  }
  PenNormal();
  ForeRamp(colorRamp_Gray2);
  MoveTo(SInt16(localRect.right - 1), localRect.top);
  LineTo(SInt16(localRect.right - 1), SInt16(localRect.bottom - 1));
}

void CParamTableView::DrawEmptyRow(TableIndexT /*row*/, const Rect& localRect) {
  if (mGridState != 1) {
    return;
  }
  PenNormal();
  ForeRamp(colorRamp_Gray2);
  MoveTo(localRect.left, SInt16(localRect.bottom - 1));
  LineTo(SInt16(localRect.right - 1), SInt16(localRect.bottom - 1));
}

// ---- In-place editing -----------------------------------------------------------------------------------

void CParamTableView::StartInPlaceEdit(const STableCell& cell) {
  if (!RowHoldsPatch(cell.row) || !IsValidCell(cell) || mColumnHeader == nullptr) {
    return;
  }
  const SInt32 item = mColumnHeader->GetColItem(cell.col);
  // Numbers are derived from the position and cannot be edited, and a running editor is not
  // replaced by a second one.
  if (item == CColumnHeaderView::colItem_Number || mEditor != nullptr) {
    return;
  }
  mEditCol = cell.col;
  mColumnHeader->SetEditableCol(mEditCol);
  // Scrolling comes before the cell's rectangle is asked for, because it changes where the cell
  // lies in the frame.
  ScrollCellIntoFrame(cell);
  // Must be set before the refresh, as DrawCell blanks the cells by this flag.
  mEditing = true;
  RefreshInPlaceEditingCells();

  Rect cellRect;
  Rect frame;
  // Without a usable rectangle no editor is made, so the flag is taken back and the cells are
  // repainted with their texts.
  if (!GetLocalCellRect(cell, cellRect) || !CalcLocalFrameRect(frame)) {
    mEditing = false;
    RefreshInPlaceEditingCells();
    return;
  }
  // The editor reaches to the frame's right edge rather than the cell's, and is slightly taller
  // than the cell: one from 40 to 58 gives a pane from 38 to 59.
  const Rect editRect{SInt16(cellRect.top - 2), SInt16(cellRect.left + 2), SInt16(cellRect.bottom + 1),
                      SInt16(frame.right - 2)};
  SPoint32 imageTopLeft;
  // The pane is placed in image coordinates, so the local corner has to be converted.
  LocalToImagePoint(Point{editRect.top, editRect.left}, imageTopLeft);
  SPaneInfo pane;
  pane.paneID = 0;
  pane.width = SInt16(editRect.right - editRect.left);
  pane.height = SInt16(editRect.bottom - editRect.top);
  pane.visible = true;
  pane.enabled = true;
  pane.left = imageTopLeft.h;
  pane.top = imageTopLeft.v;
  pane.superView = this;

  const SInt16 maxLength = item == CColumnHeaderView::colItem_Name ? kNameEditLength : kMemoEditLength;
  Str255 text;
  GetCellText(cell, text);
  mEditor = new CInPlaceEditor(pane, text, mTextTraits, maxLength, &UKeyFilters::PrintingCharField, this);
  mEditor->FinishCreate();
  mEditor->UserChangedText();
  // Added after UserChangedText, so whatever that call broadcasts does not reach the table.
  mEditor->AddListener(this);
  SwitchTarget(mEditor);
}

void CParamTableView::StopInPlaceEdit(bool cancel) {
  // Cleared before anything else, so that any repaint from here on shows the cells' texts again.
  mEditing = false;
  if (mEditor == nullptr) {
    return;
  }
  if (cancel || mDocument == nullptr) {
    RefreshInPlaceEditingCells();
    mEditor = nullptr;
    return;
  }
  // The undo copy is taken before the first patch changes; a cancelled edit has returned already
  // and leaves the undo buffer alone.
  CopyToUndoBuffer();
  Str255 descriptor;
  mEditor->GetDescriptor(descriptor);
  const std::string text(reinterpret_cast<const char*>(descriptor + 1), descriptor[0]);
  const SInt32 item = mColumnHeader != nullptr ? mColumnHeader->GetColItem(mEditCol) : 0;
  CParameterArray* patches = GetParamArray();
  // The one text goes to each selected row that holds a patch, so selecting three rows and editing
  // a memo sets it in all three. The end row is skipped.
  ForEachSelectedRow([&](TableIndexT row) {
    if (!RowHoldsPatch(row) || patches == nullptr) return;
    CParameter* patch = (*patches)[std::size_t(GetParamIndex(row))];
    if (item >= CColumnHeaderView::colItem_Memo1 && item <= CColumnHeaderView::colItem_Memo4) {
      patch->SetMemo(item, text);
    } else if (item == CColumnHeaderView::colItem_Name && GetParamType() == 1) {
      if (auto* kzPatch = dynamic_cast<CPatch*>(patch)) kzPatch->SetName(text);
    }
  });
  // The selection is saved as patch indexes before UpdateParamIndexes, since row numbers need not
  // mean the same patches after it.
  std::vector<int> selected;
  GetSelectedParamIndexes(selected, true);
  UpdateParamIndexes();
  Reselect(selected);
  Refresh();
  SetDirty(true);
  // Back to null only after the text has been taken; until then StartInPlaceEdit refuses to open
  // another editor.
  mEditor = nullptr;
}

void CParamTableView::RefreshInPlaceEditingCells() {
  // Table columns count from 1, so 0 means that no column has been edited.
  if (mEditCol == 0) {
    return;
  }
  ForEachSelectedRow([this](TableIndexT row) { RefreshCell(STableCell(row, mEditCol)); });
}
