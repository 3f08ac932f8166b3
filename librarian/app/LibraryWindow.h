// The window of a library document: the document's patch list, with a last row "End Of Line" that stands for
// the position after the last patch.
#pragma once

#include "librarian/app/BaseWindow.h"

class CLibraryWindow : public CBaseWindow {
 public:
  static constexpr ClassIDT class_ID = FourCC("Lwin");

  explicit CLibraryWindow(LStream* stream) : CBaseWindow(stream) {}

  ClassIDT GetClassID() const override { return class_ID; }
  CImageDocument* GetZubDocument() override { return mDocument; }
  // Binds the table to the document's patch data (not owned).
  void SetZubDocument(CImageDocument* document);

  Boolean ObeyCommand(CommandT command, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  CImageDocument* mDocument = nullptr;
};
