// A table whose cells hold length-prefixed texts, drawn in one line each, cut at the end to fit.
#pragma once

#include "LibMac/PP/Supports/TableViewEx.h"

class CTextTableView : public CTableViewEx {
 public:
  // Cells of any length, no maximum.
  CTextTableView();
  // The data of CTableViewEx, then the maximum text length (1); each cell holds up to that many bytes.
  explicit CTextTableView(LStream* stream);
  ~CTextTableView() override;

  // Into outText (room for 256 bytes); empty for a cell without text, and always with a maximum of 0.
  virtual void GetCellText(const STableCell& cell, Str255 outText) const;
  // A text longer than a nonzero maximum is cut to it.
  virtual void SetCellText(const STableCell& cell, ConstStringPtr text);
  UInt8 GetMaxTextLength() const { return mMaxTextLength; }

 protected:
  void DrawCell(const STableCell& cell, const Rect& localRect) override;

 private:
  UInt8 mMaxTextLength = 0;
};
