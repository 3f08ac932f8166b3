/*
 * Owns the MIDI lists and device registries and builds the inputs and outputs from their
 * definitions. Create converts all definitions first, then binds names to structs and outputs. The
 * free functions resolve the current manager at each call, and the elements and devices rely on
 * them to find their surroundings.
 */
#include "Zub/FrameWork/ZubMidiManager.h"

#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubTextOut.h"

namespace {

CZubMidiManager* nMidiManager = nullptr;

template <typename... Args>
void Monitor(CZubTextOut* out, const char* format, Args... args) {
  if (out) out->Write(format, args...);
}

// Converts the definitions into the elements of list, which is sized to match; false at the first failure.
template <typename List>
bool ConvertDefinitions(const CZubDefs& defs, List& list, const char* kind, CZubTextOut* monitor) {
  // Sized once before any element is bound, because growing later would move elements that others
  // point to.
  list.resize(defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    // A copy, since conversion erases the keys it understands and the stored definitions must stay
    // whole.
    CZubElementDefs remaining = defs[i].mElementDefs;
    auto& element = list[i];
    if (!element.ConvertFromElementDefs(remaining)) {
      Monitor(monitor, "Unable to convert element definitions %s to MIDI %s.\n", defs[i].mName.c_str(), kind);
      return false;
    }
    // Whatever is left is a key nobody took: with "name", "addressSize" and "color", only "color"
    // remains and the conversion fails.
    if (!remaining.empty()) {
      Monitor(monitor, "Midi %s unknown tags. : ", element.mName.c_str());
      for (const CZubElementDef& def : remaining) Monitor(monitor, "%s, ", def.mKey.c_str());
      if (monitor) monitor->Write(std::string("\n"));
      return false;
    }
  }
  return true;
}

}  // namespace

CZubMidiManager::CZubMidiManager() { nMidiManager = this; }

CZubMidiManager::~CZubMidiManager() {
  // The devices go while this is still the process's manager: their destructors look their links up here.
  mMidiInDevices.Initialize();
  // Done in the body, while mMidiOuts still exists, because each output device clears the links to
  // itself there.
  mMidiOutDevices.Initialize();
  // Destroying an earlier manager must not unseat a later one, hence the test.
  if (nMidiManager == this) nMidiManager = nullptr;
}

CZubMidiManager& MidiManager() { return nMidiManager ? *nMidiManager : ZubX().GetMidiManager(); }

CZubMidiIns& MidiIns() { return MidiManager().GetMidiIns(); }
CZubMidiOuts& MidiOuts() { return MidiManager().GetMidiOuts(); }
CZubMidiInDevices& MidiInDevices() { return MidiManager().GetMidiInDevices(); }
CZubMidiOutDevices& MidiOutDevices() { return MidiManager().GetMidiOutDevices(); }

void CZubMidiManager::Initialize() {
  mMidiInDefs.clear();
  mMidiOutDefs.clear();
  // The lists are emptied before the devices go, so output devices find no links left to clear.
  // The buffer manager and monitor output stay set.
  mMidiIns.Initialize();
  mMidiOuts.Initialize();
  mMidiInDevices.Initialize();
  mMidiOutDevices.Initialize();
}

bool CZubMidiManager::Create(IZubBufferManager* bufferManager) {
  // Stored first, because the elements fetch it through MidiManager() while binding; this object
  // must therefore be the current manager. A failure below leaves the elements built so far in
  // place.
  mBufferManager = bufferManager;
  if (!ConvertDefinitions(mMidiInDefs, mMidiIns, "in", mMonitorOut)) return false;
  if (!ConvertDefinitions(mMidiOutDefs, mMidiOuts, "out", mMonitorOut)) return false;
  // Inputs bind after all outputs exist, so that "midiOutRef" finds its output.
  for (CZubMidiIn& in : mMidiIns) {
    if (!in.Create()) {
      Monitor(mMonitorOut, "Unable to create MIDI in %s.\n", in.mName.c_str());
      return false;
    }
  }
  for (CZubMidiOut& out : mMidiOuts) {
    if (!out.Create()) {
      Monitor(mMonitorOut, "Unable to create MIDI out %s.\n", out.mName.c_str());
      return false;
    }
  }
  return true;
}

void CZubMidiManager::Dump(CZubTextOut& out) const {
  out.Indent(4);
  out.Write("<!-- MIDI inputs -->\n");
  mMidiIns.Dump(out);
  out.Write("<!-- MIDI outputs -->\n");
  mMidiOuts.Dump(out);
  out.Indent(-4);
}
