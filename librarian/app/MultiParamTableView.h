// The patch table of the windows: its patches are the bound document's current patch list, its clipboard
// the application's, its parameter type the domain's edit mode; it reads the user patches from the unit and
// writes them to it, all or the selected ones, and reads or writes one row through the unit's temporary area.
#pragma once

#include "librarian/app/ParamTableView.h"

class CMultiParamTableView : public CParamTableView {
 public:
  static constexpr ClassIDT class_ID = FourCC("Ptbl");

  // The data of CTableViewEx.
  explicit CMultiParamTableView(LStream* stream);
  ~CMultiParamTableView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // "Rall" (all) and "Rsel" (the selected rows): after the confirmation, an undo copy, then the read; a
  // failed read brings back every patch as it was. The selection is kept. True when the unit was read.
  bool ReadUserParams(bool selected) override;
  // "Wall" and "Wsel": after the confirmation, each patch to the user address of its own patch index.
  bool WriteUserParams(bool selected) override;
  // The row's temporary-read button: the unit's temporary patch into the row's patch, which is then the
  // one selected.
  bool ReadTemporaryParam(unsigned long row) override;
  // The row's temporary-write button, or an option double click on the row.
  bool WriteTemporaryParam(unsigned long row) override;

  CParameterArray* GetParamArray() const override;
  CParameterArray* GetClipboardArray() const override;
  int GetParamType() const override;

 protected:
  Boolean MouseWheelMovedSelf(EventRef event, EventMouseWheelAxis axis, SInt32 delta) override;
};
