// The registry inside the framework object: the logical MIDI inputs and outputs, the device registries, the
// monitor output, and the element definitions from which inputs and outputs can be built.
#pragma once

#include "Zub/FrameWork/ZubBuffer.h"
#include "Zub/FrameWork/ZubDef.h"
#include "Zub/FrameWork/ZubMidiDevice.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"

class CZubTextOut;

class CZubMidiManager {
 public:
  // Becomes the process's MIDI manager.
  CZubMidiManager();
  // Deletes every device; the process's MIDI manager falls back to the framework object's.
  ~CZubMidiManager();
  CZubMidiManager(const CZubMidiManager&) = delete;
  CZubMidiManager& operator=(const CZubMidiManager&) = delete;

  // Empties the definitions and the lists and deletes every device of both registries.
  void Initialize();
  // Builds the inputs and outputs from the definitions; false, with a line on the monitor output, at the first
  // definition that does not convert or bind.
  bool Create(IZubBufferManager* bufferManager);
  void Dump(CZubTextOut& out) const;

  CZubDefs& GetMidiInDefs() { return mMidiInDefs; }
  const CZubDefs& GetMidiInDefs() const { return mMidiInDefs; }
  CZubDefs& GetMidiOutDefs() { return mMidiOutDefs; }
  const CZubDefs& GetMidiOutDefs() const { return mMidiOutDefs; }
  CZubMidiIns& GetMidiIns() { return mMidiIns; }
  const CZubMidiIns& GetMidiIns() const { return mMidiIns; }
  CZubMidiOuts& GetMidiOuts() { return mMidiOuts; }
  const CZubMidiOuts& GetMidiOuts() const { return mMidiOuts; }
  CZubMidiInDevices& GetMidiInDevices() { return mMidiInDevices; }
  const CZubMidiInDevices& GetMidiInDevices() const { return mMidiInDevices; }
  CZubMidiOutDevices& GetMidiOutDevices() { return mMidiOutDevices; }
  const CZubMidiOutDevices& GetMidiOutDevices() const { return mMidiOutDevices; }

  IZubBufferManager* GetBufferManager() const { return mBufferManager; }
  CZubTextOut* GetMonitorOut() const { return mMonitorOut; }
  // Not owned: the framework object owns its monitor output.
  void SetMonitorOut(CZubTextOut* out) { mMonitorOut = out; }

 private:
  CZubDefs mMidiInDefs;
  CZubDefs mMidiOutDefs;
  CZubMidiIns mMidiIns;
  CZubMidiOuts mMidiOuts;
  CZubMidiInDevices mMidiInDevices;
  CZubMidiOutDevices mMidiOutDevices;
  IZubBufferManager* mBufferManager = nullptr;
  CZubTextOut* mMonitorOut = nullptr;
};

// The process's MIDI manager: the latest one constructed that still lives, else the framework object's.
CZubMidiManager& MidiManager();
