// The titles above the patch table's six columns: a click sorts by the column (again: the other way round),
// the edit column's title carries a marker, and widths dragged by the user are kept in the preferences.
#pragma once

#include "LibMac/PP/Supports/HeaderView.h"

class CColumnHeaderView : public CHeaderView {
 public:
  static constexpr ClassIDT class_ID = FourCC("Dhdr");

  // The kinds of data a column shows; sorting, editing and the stored widths are keyed by them.
  enum EColItem : SInt32 {
    colItem_Number = 0,
    colItem_Memo1 = 1,
    colItem_Memo2 = 2,
    colItem_Memo3 = 3,
    colItem_Memo4 = 4,
    colItem_Name = 5,
  };

  // The data of CHeaderView (a column header linked to the table, resizable, radio buttons).
  explicit CColumnHeaderView(LStream* stream);
  ~CColumnHeaderView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // The domain's edit mode.
  virtual int GetParamType() const;
  // Column 1 Number, 2 Patch Name, 3 to 6 Memo 1 to 4; any other column the number item.
  virtual SInt32 GetColItem(TableIndexT col) const;
  // Puts the marker on the title of col (0 or a column beyond the last: none).
  virtual void SetEditableCol(TableIndexT col);
  TableIndexT GetEditableCol() const { return mEditableCol; }

  // Limited to the cells, then broadcast whether it changed or not: a click on the sorted column again
  // turns the order round.
  void SetValue(SInt32 value) override;
  // A changed width stores the widths of the columns up to the resized one ("General Settings", "Column
  // Width", by column item).
  Boolean TrackResizing(const STableCell& cell, const SMouseDownEvent& mouseDown) override;
  // The column's title, with "*" in front on the edit column.
  void GetCellText(const STableCell& cell, Str255 outText) override;

 private:
  TableIndexT mEditableCol = 0;
};
