// The MIDI device dialog: the CoreMIDI source and destination of each of the application's two MIDI in and
// out ports (port 0 the unit, port 1 the soft-thru pair) and the unit's device ID. Everything is applied
// only with OK: the port bindings, their saved form, and "Device ID" in "General Settings" (the device ID
// plus one); the application then rebuilds its MIDI devices.
//
//     CSetupMidiDevicesDialog dialog(coreMidi, CDomain::GetTargetName());
//     if (dialog.OpenDialog(this)) SetupMidiDevices();
#pragma once

#include <string>

#include "Platform/PowerPlant/PPTypes.h"
#include "Zub/Mac/MidiSystemWatcher.h"

class CMidiOperation;
class LCommander;
class LWindow;

class CSetupMidiDevicesDialog : public CMidiSystemWatcher {
 public:
  static constexpr ResIDT kDialogID = 1100;
  static constexpr PaneIDT kInPort0PaneID = 10;
  static constexpr PaneIDT kOutPort0PaneID = 11;
  static constexpr PaneIDT kDeviceIDPaneID = 12;
  static constexpr PaneIDT kInPort1PaneID = 13;
  static constexpr PaneIDT kOutPort1PaneID = 14;
  static constexpr PaneIDT kDeviceNamePaneID = 20;

  // The MIDI system is not owned; null throws err_NilPointer. The name is shown in the dialog when not
  // empty.
  CSetupMidiDevicesDialog(CMidiOperation* midiSystem, const std::string& deviceName);

  // Nothing: the dialog has no use for the watchers' messages.
  void HandleMessage(unsigned long message, long value, void* data) override;

  // Runs the dialog on the endpoints present now; true when it ended with OK and the choices were applied.
  // Missing or wrongly classed panes, a missing window or a MIDI system without device menus throw
  // err_NilPointer, with nothing applied.
  bool OpenDialog(LCommander* super);

  // The steps of OpenDialog: the stored device ID and the port menus; the choice of one port popup (panes
  // 10, 11, 13, 14; others are ignored) and of the device-ID popup applied.
  void InitDialog(LWindow* window);
  void UpdateMidiDeviceMenu(LWindow* window);
  void HandlePortSelect(PaneIDT pane, LWindow* window);
  void HandleDeviceIDSelect(PaneIDT pane, LWindow* window);

 private:
  CMidiOperation* mMidiSystem;
  std::string mDeviceName;
};
