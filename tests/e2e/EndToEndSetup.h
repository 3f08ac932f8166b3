// The program's MIDI road as its start-up wires it, over the virtual driver with an emulated unit: the CoreMIDI
// layer, three logical MIDI inputs and outputs (0 the KZ-500), the device reader on input and output 0, the
// writer on output 0, the device ID from the preferences and the automatic setup. Until there are windows the
// progress bar and the error output only record what they are asked to show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Toolbox/Clock.h"
#include "Zub/Mac/CoreMidi.h"
#include "librarian/model/AppReader.h"
#include "librarian/model/Data.h"
#include "librarian/model/Writer.h"
#include "tests/support/MidiTestSupport.h"
#include "tools/emulated_unit/EmulatedUnit.h"

namespace EndToEnd {

using KZTool::Bytes;
using KZTool::CEmulatedUnit;

constexpr int kUserType = 0x21;
constexpr int kTemporaryType = 0x11;
constexpr int kUserPatches = 200;
constexpr std::size_t kImageSize = 2178;
// Message codes of the transfers.
constexpr int kConnectionProblem = 2;
constexpr int kNoMidiSetup = 12;

using KZTest::CRecordingErrorOut;
using KZTest::CRecordingProgressBar;

struct SStartup {
  double timeScale = 1.0;
  // No unit at all when false.
  bool withUnit = true;
  CEmulatedUnit::SOptions unit;
  // The stored "Device ID": the device ID plus one.
  long deviceIdPreference = 17;
};

class CStartedApplication {
 public:
  explicit CStartedApplication(const SStartup& startup = {});
  // Takes everything down in the order of the program's shutdown.
  ~CStartedApplication();
  CStartedApplication(const CStartedApplication&) = delete;
  CStartedApplication& operator=(const CStartedApplication&) = delete;

  CEmulatedUnit& Unit() { return *mUnit; }
  bool HasUnit() const { return mUnit != nullptr; }
  // The unit goes away, both cables at once, and the notifications reach the CoreMIDI layer.
  void UnplugUnit();
  CCoreMidi& CoreMidi() { return *mCoreMidi; }
  CAppReader& Reader() { return *mReader; }
  CWriter& Writer() { return *mWriter; }
  CRecordingProgressBar& Progress() { return *mProgress; }
  CRecordingErrorOut& Errors() { return *mErrors; }
  // 200 patches "OLD n" with a memo each, every image distinct from the unit's.
  CData& Data() { return mData; }
  Bytes Image(int row) const;
  // What the timed message window showed.
  static std::vector<std::string> TimerTexts();

  // Sets up the MIDI devices of every logical input and output, as the program does at start-up.
  static void SetupMidiDevices();

 private:
  StTimeScale mScale;
  std::unique_ptr<CEmulatedUnit> mUnit;
  std::unique_ptr<CCoreMidi> mCoreMidi;
  CAppReader* mReader = nullptr;               // owned by the domain
  CWriter* mWriter = nullptr;                  // owned by the domain
  CRecordingProgressBar* mProgress = nullptr;  // owned by the framework object
  CRecordingErrorOut* mErrors = nullptr;       // owned by the framework object
  CData mData;
};

// The image of a received DT1's data and its address.
struct SDataSet {
  UInt32 address = 0;
  Bytes data;
  MIDITimeStamp stamp = 0;
};
std::vector<SDataSet> DataSets(const std::vector<CEmulatedUnit::SReceived>& received);
Bytes Range(const Bytes& bytes, std::size_t from, std::size_t to);
Bytes ImageOf(const CData& data, int row);
std::string MemoOf(const CData& data, int row);

}  // namespace EndToEnd
