// The identity shared by logical MIDI inputs and outputs: name, manufacturer, device and model IDs, address size.
#pragma once

#include <string>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubDef.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubName.h"
#include "Zub/FrameWork/ZubTextOut.h"

class IZubBufferManager;

class CZubMidi {
 public:
  // The MIDI manager's monitor output, or null.
  static CZubTextOut* GetMonitorOut();
  // The MIDI manager's buffer manager, or null.
  static IZubBufferManager* GetBufferManager();
  static IZubBufferManager* BufferManager();

  // Applies "name", "modelID", "addressSize", "rootStruct", "rootStructRef" and "midiStructRef" and removes
  // them from defs; false, with a line on the monitor output, when a value is not acceptable.
  bool ConvertFromElementDefs(CZubElementDefs& defs);
  // "<name>, venderId=.., deviceId=.., modelId=.. .., addressSize=..\n"
  void Dump(CZubTextOut& out) const;

  std::string mName;
  UInt8 mVenderId = CZubMavrelMessage::kMakerId;
  UInt8 mDeviceId = 0x10;
  std::vector<unsigned char> mModelId;
  SInt32 mAddressSize = 4;
  std::vector<CZubName> mRootStructNames;
  CZubName mMidiStructName;

 protected:
  // Writes one line of the element-definition path to the monitor output, when there is one.
  template <typename... Args>
  static void Monitor(const char* format, Args... args) {
    if (CZubTextOut* out = GetMonitorOut()) out->Write(format, args...);
  }
};
