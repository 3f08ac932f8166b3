// The process-wide object of the patch data: the clipboard, the device reader and writer, the edit mode,
// the state of the last identity check, the names of the unit and its files, and the message texts.
#pragma once

#include <memory>
#include <string>

#include "librarian/model/Clipboard.h"

class AReader;
class CWriter;

class CDomain {
 public:
  CDomain();
  ~CDomain();
  CDomain(const CDomain&) = delete;
  CDomain& operator=(const CDomain&) = delete;

  static const std::string& GetCompanyName();
  static const std::string& GetTargetName();
  static const std::string& GetDeviceName();
  static const std::string& GetInitialDataFileName();
  static const std::string& GetDataFileExtensionName();

  // Empties the message table and fills both pages; the page is chosen elsewhere.
  void InitializeTextCodeTable();
  // Deletes the device reader and writer; the clipboard stays.
  void Initialize();
  // True when at least one MIDI input device and one MIDI output device are set up.
  bool CheckMidiDeviceSetting() const;

  CClipboard& GetClipboard() { return mClipboard; }
  CConcreteParameterArray<CPatch>* GetClipboardArray() { return mClipboard.GetParameterArray(); }

  AReader* GetReader() const { return mReader.get(); }
  CWriter* GetWriter() const { return mWriter.get(); }
  // Both take ownership. They are templates so that the object is deleted as what it is, and so that the
  // domain needs no more than the names of the two classes; the reader answers IsSmfMode().
  template <class Reader>
  void SetReader(std::unique_ptr<Reader> reader);
  template <class Writer>
  void SetWriter(std::unique_ptr<Writer> writer);
  // True while the device reader reads a Standard MIDI File; false without a reader.
  bool IsReaderInSmfMode() const { return mReader && mReaderSmfMode && mReaderSmfMode(*mReader); }

  // The parameter kind the windows edit (1, patches) and the identity-check state (-1 unconfirmed, 0 KZ-500).
  int mEditMode = 1;
  int mTargetState = -1;

 private:
  template <class T>
  using Owned = std::unique_ptr<T, void (*)(T*)>;

  CClipboard mClipboard;
  Owned<AReader> mReader{nullptr, nullptr};
  Owned<CWriter> mWriter{nullptr, nullptr};
  bool (*mReaderSmfMode)(const AReader&) = nullptr;
};

CDomain& Domain();

template <class Reader>
void CDomain::SetReader(std::unique_ptr<Reader> reader) {
  mReaderSmfMode = nullptr;
  mReader = Owned<AReader>(reader.release(), [](AReader* p) { delete static_cast<Reader*>(p); });
  mReaderSmfMode = [](const AReader& r) { return static_cast<const Reader&>(r).IsSmfMode(); };
}

template <class Writer>
void CDomain::SetWriter(std::unique_ptr<Writer> writer) {
  mWriter = Owned<CWriter>(writer.release(), [](CWriter* p) { delete static_cast<Writer*>(p); });
}
