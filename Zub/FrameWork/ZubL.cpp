/*
 * Owns the text outputs and the progress bar and replaces outputs slot by slot. EmptyOutputs
 * clears the slots through SetTextOut too, so shared outputs and the MIDI manager's borrowed
 * monitor pointer are handled in one place. ZubX and ZubL return the same static object.
 */
#include "Zub/FrameWork/ZubL.h"

#include <algorithm>

#include "Library/KZ/Mac/FileSystem.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubProgressBar.h"

// Runs while mMidiManager still exists, since members are destroyed after this body; clearing a
// filled monitor slot calls into it.
CZubX::~CZubX() { EmptyOutputs(); }

CZubTextOut* CZubX::GetTextOut(ETextOutId id) const {
  if (id < 0 || id >= TextOutCount) return nullptr;
  return mTextOuts[static_cast<std::size_t>(id)];
}

CZubTextOutBuffer* CZubX::GetBufferedErrorOut() const {
  return dynamic_cast<CZubTextOutBuffer*>(GetTextOut(TextOutBufferedError));
}

void CZubX::SetTextOut(ETextOutId id, CZubTextOut* out) {
  if (id < 0 || id >= TextOutCount) return;
  CZubTextOut*& slot = mTextOuts[static_cast<std::size_t>(id)];
  if (slot == out) return;
  CZubTextOut* const old = slot;
  slot = out;
  // The slot is overwritten first, so the search finds only other holders. An output in slots 0
  // and 1 survives the clearing of slot 0 and is deleted with slot 1.
  if (old && std::find(mTextOuts.begin(), mTextOuts.end(), old) == mTextOuts.end()) delete old;
  // The manager only borrows the monitor output, so it must follow the slot or it would keep a deleted one.
  if (id == TextOutMonitor) mMidiManager.SetMonitorOut(out);
}

void CZubX::EmptyOutputs() {
  for (int id = 0; id < TextOutCount; ++id) SetTextOut(static_cast<ETextOutId>(id), nullptr);
  delete mProgressBar;
  mProgressBar = nullptr;
}

OSStatus CZubX::ShowManual(int code) const {
  const std::string path = KZ::GetModuleDirectoryNameX() + "/" + TextCodeTable().ToText(code);
  return KZ::OpenByShell(path);
}

void CZubL::Initialize() {
  GetMidiManager().Initialize();
  EmptyOutputs();
}

bool CZubL::Create() { return true; }

CZubL& ZubL() {
  static CZubL zub;
  return zub;
}

CZubX& ZubX() { return ZubL(); }
