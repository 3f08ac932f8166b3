// The patch data behind one window: the current patch list and one undo copy of it.
#pragma once

#include "librarian/model/Data.h"

class CImageDocument {
 public:
  CImageDocument() = default;
  CImageDocument(const CImageDocument&) = delete;
  CImageDocument& operator=(const CImageDocument&) = delete;
  virtual ~CImageDocument() = default;

  // Takes the undo copy for parameter types 0 and 1; any other type only clears the undo-ready flag.
  void CopyToUndoBuffer(int type);
  // Exchanges the current and the undo lists; a second Undo brings the first change back.
  void Undo();
  bool GetUndoReady(int type) const;
  void ClearUndoReady() { mUndoReady = false; }

  CData* GetCurrentData() { return &mCurrentData; }
  const CData* GetCurrentData() const { return &mCurrentData; }
  CData* GetUndoData() { return &mUndoData; }
  const CData* GetUndoData() const { return &mUndoData; }
  // The current patch list.
  CConcreteParameterArray<CPatch>* GetParameterArray() { return mCurrentData.GetParameterArray(); }
  const CConcreteParameterArray<CPatch>* GetParameterArray() const { return mCurrentData.GetParameterArray(); }

 private:
  // Declared in this order so that the undo data goes first at destruction.
  CData mCurrentData;
  CData mUndoData;
  bool mUndoReady = false;
};
