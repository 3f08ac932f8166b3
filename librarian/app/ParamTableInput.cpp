// Keys and clicks on the table: the arrows, Return and Delete, double clicks and the row buttons.
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/InPlaceEditor.h"
#include "librarian/app/ParamTableSelector.h"
#include "librarian/app/ParamTableView.h"

namespace {

// Of the keys with key codes 32 to 63, exactly the Delete key (51) is down.
bool OnlyDeleteKeyDown() {
  // GetKeys reads the keyboard as it is at the time of the call, not as it was when the key event
  // was queued.
  KeyMap keys;
  GetKeys(keys);
  for (UInt16 keyCode = 32; keyCode <= 63; ++keyCode) {
    // Both sides are tested at once: key 51 has to be down and the others up. Command (55), Shift
    // (56) and Option (58) lie in the range too, so Delete together with one of them gives false.
    if (IsKeyInMap(keys, keyCode) != (keyCode == kVK_Delete)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Boolean CParamTableView::HandleKeyPress(const EventRecord& keyEvent) {
  const auto charCode = UInt8(keyEvent.message & charCodeMask);
  const bool shift = (keyEvent.modifiers & shiftKey) != 0;
  switch (charCode) {
    case kEnterCharCode:
    case kReturnCharCode: {
      // Row 0 means that nothing is selected; the key is then consumed without effect. With
      // several rows selected, the topmost one is edited.
      const TableIndexT first = GetFirstSelectedCell().row;
      if (first != 0) {
        StartInPlaceEdit(STableCell(first, mEditCol));
      }
      return true;
    }
    case kBackspaceCharCode:
      // The key counts as handled even when the test fails, so a Delete pressed with another key
      // of the range does not reach LCommander.
      if (OnlyDeleteKeyDown()) {
        ProcessCommand(cmd_EditDelete, nullptr);
      }
      return true;
    case kLeftArrowCharCode: LeftArrow(); return true;
    case kRightArrowCharCode: RightArrow(); return true;
    case kUpArrowCharCode: UpArrow(shift); return true;
    case kDownArrowCharCode: DownArrow(shift); return true;
    default: return LCommander::HandleKeyPress(keyEvent);
  }
}

void CParamTableView::LeftArrow() {
  // Column 2 is the lowest the arrow reaches: 3 becomes 2, and 2 stays. The initial 0 (no column
  // chosen yet) stays 0 as well.
  if (mEditCol >= 3) {
    --mEditCol;
  }
  if (mColumnHeader != nullptr) mColumnHeader->SetEditableCol(mEditCol);
  ScrollColIntoFrame(mEditCol);
}

void CParamTableView::RightArrow() {
  // The first press goes from 0 straight to 2, passing over column 1; later presses go up one by
  // one and stop at mCols.
  if (mEditCol == 0) {
    mEditCol = 2;
  } else if (mEditCol < mCols) {
    ++mEditCol;
  }
  if (mColumnHeader != nullptr) mColumnHeader->SetEditableCol(mEditCol);
  ScrollColIntoFrame(mEditCol);
}

void CParamTableView::UpArrow(bool extend) {
  const TableIndexT first = GetFirstSelectedCell().row;
  TableIndexT target = 0;
  if (first != 0) {
    // Returning before UnselectAllCells leaves a selection that begins at row 1 whole, even
    // without Shift.
    if (first == 1) {
      return;
    }
    target = first - 1;
  } else {
    if (mRows == 0) {
      return;
    }
    // With nothing selected the arrow enters from the bottom, at the End-Of-Line row if there is
    // one.
    target = mRows;
  }
  // The target is counted from the top of the selection: with rows 4 to 6 selected, Shift gives 3
  // to 6, no Shift gives row 3 alone.
  if (!(extend && first != 0)) {
    UnselectAllCells();
  }
  SelectCell(STableCell(target, 1));
  ScrollRowIntoFrame(target);
}

void CParamTableView::DownArrow(bool extend) {
  // Counted from the bottom of the selection, where UpArrow counts from the top: with rows 4 to 6
  // selected the target is 7, so Shift with either arrow extends the selection and does not shrink
  // it.
  const TableIndexT last = LastSelectedRow();
  if (last == 0) {
    if (mRows > 0) {
      SelectCell(STableCell(1, 1));
      ScrollRowIntoFrame(1);
    }
    return;
  }
  if (last == mRows) {
    return;
  }
  if (!extend) {
    UnselectAllCells();
  }
  SelectCell(STableCell(last + 1, 1));
  ScrollRowIntoFrame(last + 1);
}

EKeyStatus CParamTableView::ParamNameKeyFilter(TEHandle textEdit, UInt16 keyCode, UInt16& ioCharCode,
                                               EventModifiers modifiers) {
  // AlphaNumericField admits letters and digits only, so the blank has to be let through before it
  // is asked.
  if (ioCharCode == kSpaceCharCode) {
    return keyStatus_Input;
  }
  return UKeyFilters::AlphaNumericField(textEdit, keyCode, ioCharCode, modifiers);
}

// ---- Mouse ----------------------------------------------------------------------------------------------

void CParamTableView::ClickSelf(const SMouseDownEvent& mouseDown) {
  // A click beside the editor ends the edit, without keeping it.
  if (mEditor != nullptr && !mEditor->IsStopping()) {
    // An editor that is already stopping is left alone. The switch comes before the base class
    // handles the click, so the edit loses the target before the selection can change.
    SwitchTarget(this);
  }
  CTableViewEx::ClickSelf(mouseDown);
}

Boolean CParamTableView::ClickSelect(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  auto* selector = dynamic_cast<CParamTableSelector*>(GetTableSelector());
  if (selector == nullptr) {
    throw err_AssertFailed;
  }
  return selector->DragSelect(cell, mouseDown);
}

void CParamTableView::ClickCell(const STableCell& cell, const SMouseDownEvent& mouseDown) {
  // The End-Of-Line row fails RowHoldsPatch, so a double click there neither edits nor writes.
  if (GetClickCount() <= 1 || !CellIsSelected(cell) || !RowHoldsPatch(cell.row)) {
    return;
  }
  // An Option double click never opens the editor: for a parameter type other than 1 it does
  // nothing.
  if ((mouseDown.macEvent.modifiers & optionKey) != 0) {
    if (GetParamType() == 1) {
      WriteTemporaryParam(cell.row);
    }
    return;
  }
  StartInPlaceEdit(cell);
}

void CParamTableView::ClickButton(const STableCell& buttonCell) {
  if (buttonCell.col == 1) {
    ReadTemporaryParam(buttonCell.row);
  } else if (buttonCell.col == 2) {
    WriteTemporaryParam(buttonCell.row);
  }
}
