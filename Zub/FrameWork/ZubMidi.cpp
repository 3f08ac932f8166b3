/*
 * Reads the identity shared by MIDI inputs and outputs from element definitions and prints it. The
 * derived inputs and outputs run this conversion first, then take their own keys from what it
 * leaves. The buffer manager and monitor output are looked up through MidiManager() at each call.
 */
#include "Zub/FrameWork/ZubMidi.h"

#include "LibMac/Utility/Strings/StringFunctions.h"
#include "Zub/FrameWork/ZubMidiManager.h"
#include "Zub/FrameWork/ZubTextOut.h"

CZubTextOut* CZubMidi::GetMonitorOut() { return MidiManager().GetMonitorOut(); }

IZubBufferManager* CZubMidi::GetBufferManager() { return MidiManager().GetBufferManager(); }

IZubBufferManager* CZubMidi::BufferManager() { return GetBufferManager(); }

bool CZubMidi::ConvertFromElementDefs(CZubElementDefs& defs) {
  for (auto it = defs.begin(); it != defs.end();) {
    const std::string& key = it->mKey;
    const std::string& value = it->mValue;
    if (key == "name") {
      mName = value;
    } else if (key == "modelID") {
      std::vector<unsigned char> modelId;
      // Parsed into a local first, so a bad value leaves mModelId as it was.
      if (!ParseString(value, modelId)) {
        Monitor("MIDI %s modelID is invalid. : %s\n", mName.c_str(), value.c_str());
        return false;
      }
      mModelId = modelId;
    } else if (key == "addressSize") {
      long size = 0;
      if (!ParseString(value, size)) {
        Monitor("MIDI %s addressSize is invalid. : %s\n", mName.c_str(), value.c_str());
        return false;
      }
      if (size < 1 || size > 4) {
        Monitor("MIDI %s addressSize must be 1 through 4.\n", mName.c_str());
        return false;
      }
      mAddressSize = static_cast<SInt32>(size);
    } else if (key == "rootStruct" || key == "rootStructRef") {
      // Both keys append, so one definition can name several structs, while a repeated "name"
      // replaces the earlier one.
      mRootStructNames.emplace_back(value);
    } else if (key == "midiStructRef") {
      mMidiStructName = CZubName(value);
    } else {
      // A key unknown here stays in defs for the caller to take or reject.
      ++it;
      continue;
    }
    // key and value refer into the element being erased, so the erase comes last.
    it = defs.erase(it);
  }
  return true;
}

void CZubMidi::Dump(CZubTextOut& out) const {
  out.Write("%s, ", mName.c_str());
  out.Write("venderId=%d, ", mVenderId);
  out.Write("deviceId=%d, ", mDeviceId);
  out.Write("modelId=");
  for (const unsigned char byte : mModelId) out.Write("%02X ", byte);
  out.Write(", ");
  out.Write("addressSize=%d\n", static_cast<int>(mAddressSize));
}
