// The row header of the patch table: per row a button that reads the unit's temporary patch into the row
// (column 1) and one that writes the row to it (column 2), enabled only for rows that hold a patch.
#pragma once

#include "LibMac/PP/Supports/HeaderView.h"

class CImageDocument;

class CButtonHeaderView : public CHeaderView {
 public:
  static constexpr ClassIDT class_ID = FourCC("Bhdr");

  // The data of CHeaderView (a row header linked to the table, push buttons).
  explicit CButtonHeaderView(LStream* stream);
  ~CButtonHeaderView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // The document whose patches the rows show (not owned); null throws err_NilPointer.
  virtual void SetZubDocument(CImageDocument* document);
  CImageDocument* GetZubDocument() const { return mDocument; }

  // With a document, in edit mode 1, for a row that holds one of its patches.
  Boolean CellIsEnabled(const STableCell& cell) override;

 private:
  CImageDocument* mDocument = nullptr;
};
