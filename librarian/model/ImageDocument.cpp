#include "librarian/model/ImageDocument.h"

void CImageDocument::CopyToUndoBuffer(int type) {
  mUndoReady = false;
  if (type != 0 && type != 1) return;
  *mUndoData.GetParameterArray() = *mCurrentData.GetParameterArray();
  mUndoReady = true;
}

void CImageDocument::Undo() {
  if (!mUndoReady) return;
  // Both lists are whole, independent copies, so exchanging their elements is the same as copying them
  // across, without cloning every patch twice.
  mCurrentData.GetParameterArray()->SwapElements(*mUndoData.GetParameterArray());
}

bool CImageDocument::GetUndoReady(int type) const { return type == 1 && mUndoReady; }
