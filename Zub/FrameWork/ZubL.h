// The framework object: the MIDI manager, the four text outputs and the progress bar of the process.
#pragma once

#include <array>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubTextOut.h"

class CZubProgressBar;

class CZubX {
 public:
  enum ETextOutId : SInt32 {
    TextOutError = 0,
    TextOutBufferedError = 1,
    TextOutMonitor = 2,
    TextOutClipboard = 3,
    TextOutCount = 4
  };

  CZubX() = default;
  ~CZubX();
  CZubX(const CZubX&) = delete;
  CZubX& operator=(const CZubX&) = delete;

  CZubMidiManager& GetMidiManager() { return mMidiManager; }
  const CZubMidiManager& GetMidiManager() const { return mMidiManager; }

  // The output in a slot, or null.
  CZubTextOut* GetTextOut(ETextOutId id) const;
  CZubTextOut* GetErrorOut() const { return GetTextOut(TextOutError); }
  // Null also when the buffered slot holds an output that is no buffer.
  CZubTextOutBuffer* GetBufferedErrorOut() const;
  CZubTextOut* GetMonitorOut() const { return GetTextOut(TextOutMonitor); }
  CZubTextOut* GetClipboardOut() const { return GetTextOut(TextOutClipboard); }

  // The framework object takes ownership of out. The object a slot held before is deleted unless another slot
  // still holds it; an object placed in several slots is thus deleted once.
  void SetTextOut(ETextOutId id, CZubTextOut* out);
  void SetErrorOut(CZubTextOut* out) { SetTextOut(TextOutError, out); }
  void SetBufferedErrorOut(CZubTextOutBuffer* out) { SetTextOut(TextOutBufferedError, out); }
  // Also the MIDI manager's monitor output.
  void SetMonitorOut(CZubTextOut* out) { SetTextOut(TextOutMonitor, out); }
  void SetClipboardOut(CZubTextOut* out) { SetTextOut(TextOutClipboard, out); }

  // Opens the file named by the text of code, relative to the folder that holds the application.
  OSStatus ShowManual(int code) const;

 protected:
  // Deletes every output (a shared one once) and the progress bar, and leaves all of them null.
  void EmptyOutputs();

 private:
  CZubMidiManager mMidiManager;
  std::array<CZubTextOut*, TextOutCount> mTextOuts{};

 public:
  // Owned; the application creates it and hands it to the readers and the writer.
  CZubProgressBar* mProgressBar = nullptr;
};

class CZubL : public CZubX {
 public:
  // Empties the MIDI manager (deleting every MIDI device) and deletes the outputs and the progress bar.
  void Initialize();
  bool Create();
};

// The one framework object of the process, made on first use.
CZubL& ZubL();
CZubX& ZubX();
