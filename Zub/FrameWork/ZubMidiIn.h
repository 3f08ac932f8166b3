// A logical MIDI input: receives whole messages from a MIDI input device, filters them by this input's identity
// and hands what passes to its receiver, with an optional soft thru to a linked output.
#pragma once

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubMidi.h"
#include "Zub/FrameWork/ZubMidiList.h"
#include "Zub/FrameWork/ZubMidiReceiver.h"

class CZubBuffer;
class CZubMidiInDevice;
class CZubMidiOut;

class CZubMidiIn : public CZubMidi {
 public:
  // bytes is one complete message.
  virtual void ReceiveMessage(const std::vector<unsigned char>& bytes);

  // The identity keys and "midiOutRef".
  bool ConvertFromElementDefs(CZubElementDefs& defs);
  // Binds the names of the definitions to the buffer manager's structs and to an output of MidiOuts().
  bool Create();
  // The first registered input device that lists this input, or null.
  CZubMidiInDevice* FindLinkedMidiInDevice() const;
  // Lets the linked device deliver what it has received; for wait loops that keep the event loop from running.
  void ProcessQueue();
  void Dump(CZubTextOut& out) const;

  std::vector<CZubBuffer*> mRootStructs;
  CZubBuffer* mMidiStruct = nullptr;
  // Not owned; gets every message that passes the filter.
  IZubMidiReceiver* mReceiver = nullptr;
  // Not owned; gets the data and identity requests addressed to this input.
  IZubMidiReceiver* mReplier = nullptr;
  std::string mMidiOutName;
  // Not owned; the soft-thru target.
  CZubMidiOut* mMidiOut = nullptr;
};

// The inputs are values: growing the list moves them, so it is sized before anything points into it.
class CZubMidiIns : public TZubMidiList<CZubMidiIn> {};

// The MIDI manager's inputs.
CZubMidiIns& MidiIns();
