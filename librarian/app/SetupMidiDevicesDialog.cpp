/*
 * Binds four port popups to MIDI endpoints and sets a device ID. InitDialog fills the controls,
 * the dialog runs without a message callback, and after msg_OK each popup is read once and
 * applied. kPortPopups ties a popup's pane to its port and direction, so that filling the menus
 * and applying the choices go by the same rows.
 */
#include "librarian/app/SetupMidiDevicesDialog.h"

#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Zub/Mac/MidiOperation.h"
#include "librarian/app/AppDialogs.h"
#include "librarian/app/GeneralSettings.h"

namespace {

constexpr long kDefaultDeviceID = 1;

// One port popup: its pane in the dialog, the port number handed to CMidiOperation, and whether
// the input or the output calls are used for it.
struct SPortPopup {
  PaneIDT pane;
  long port;
  bool in;
};

// In the order the dialog builds and applies them.
constexpr SPortPopup kPortPopups[] = {
    {CSetupMidiDevicesDialog::kInPort0PaneID, 0, true},
    {CSetupMidiDevicesDialog::kOutPort0PaneID, 0, false},
    {CSetupMidiDevicesDialog::kInPort1PaneID, 1, true},
    {CSetupMidiDevicesDialog::kOutPort1PaneID, 1, false},
};

// Searches the rows by pane. A pane without a row, such as 12 for the device ID, gives null, which
// HandlePortSelect takes as nothing to do.
const SPortPopup* FindPortPopup(PaneIDT pane) {
  for (const SPortPopup& popup : kPortPopups) {
    if (popup.pane == pane) {
      return &popup;
    }
  }
  return nullptr;
}

// Turns a null window into err_NilPointer before it is dereferenced. The step methods are public
// and take a pointer, so each passes its window through here.
LWindow& Checked(LWindow* window) {
  if (window == nullptr) {
    throw err_NilPointer;
  }
  return *window;
}

}  // namespace

CSetupMidiDevicesDialog::CSetupMidiDevicesDialog(CMidiOperation* midiSystem, const std::string& deviceName)
    : mMidiSystem(midiSystem), mDeviceName(deviceName) {
  if (mMidiSystem == nullptr) {
    throw err_NilPointer;
  }
}

void CSetupMidiDevicesDialog::HandleMessage(unsigned long /*message*/, long /*value*/, void* /*data*/) {}

bool CSetupMidiDevicesDialog::OpenDialog(LCommander* super) {
  StCarbonDialogHandler handler(kDialogID, super);
  LWindow* dialog = handler.GetDialog();
  if (!mDeviceName.empty()) {
    UAppDialogs::SetPaneText(UAppDialogs::FindPane<LPane>(Checked(dialog), kDeviceNamePaneID), mDeviceName);
  }
  // Endpoints added or removed since the last setup appear in the menus.
  mMidiSystem->PreSettingDevice();
  // Also checks the window, which makes the dereference on the next line valid when an empty
  // device name skipped the check above.
  InitDialog(dialog);
  dialog->Show();

  if (UAppDialogs::Run(handler) != msg_OK) {
    return false;
  }
  for (const SPortPopup& popup : kPortPopups) {
    HandlePortSelect(popup.pane, dialog);
  }
  HandleDeviceIDSelect(kDeviceIDPaneID, dialog);
  // Comes after the port selections, so that the bindings saved are the new ones.
  mMidiSystem->SavePreference();
  return true;
}

void CSetupMidiDevicesDialog::InitDialog(LWindow* window) {
  LPopupButton& deviceID = UAppDialogs::FindPane<LPopupButton>(Checked(window), kDeviceIDPaneID);
  const long stored = UAppDialogs::ReadSetting(GeneralSettings::kTag, GeneralSettings::kDeviceIdKey, kDefaultDeviceID);
  for (SInt32 item = deviceID.GetMinValue(); item <= deviceID.GetMaxValue(); ++item) {
    // Matches the item's number rather than its position: a stored 17 chooses the item that reads
    // 17, wherever it stands. An item without a number gives an empty optional, which equals no
    // stored value. If nothing matches, the popup keeps its current item.
    if (UAppDialogs::ItemNumber(deviceID, SInt16(item)) == stored) {
      deviceID.SetCurrentMenuItem(SInt16(item));
      break;
    }
  }
  UpdateMidiDeviceMenu(window);
}

void CSetupMidiDevicesDialog::UpdateMidiDeviceMenu(LWindow* window) {
  for (const SPortPopup& port : kPortPopups) {
    LPopupButton& popup = UAppDialogs::FindPane<LPopupButton>(Checked(window), port.pane);
    // Item 1 is the choice unless the create call sets another.
    short selected = 1;
    MenuRef menu = port.in ? mMidiSystem->CreateInportDeviceMenu(port.port, selected)
                           : mMidiSystem->CreateOutportDeviceMenu(port.port, selected);
    if (menu == nullptr) {
      throw err_NilPointer;
    }
    popup.SetMacMenuH(menu, true);
    popup.SetCurrentMenuItem(selected);
  }
}

void CSetupMidiDevicesDialog::HandlePortSelect(PaneIDT pane, LWindow* window) {
  const SPortPopup* port = FindPortPopup(pane);
  if (port == nullptr) {
    return;
  }
  // Only the item number goes back to CMidiOperation, so it has meaning only against the menu that
  // UpdateMidiDeviceMenu put into this popup.
  const short item = UAppDialogs::FindPane<LPopupButton>(Checked(window), pane).GetCurrentMenuItem();
  if (port->in) {
    mMidiSystem->SelectInportDeviceMenu(port->port, item);
  } else {
    mMidiSystem->SelectOutportDeviceMenu(port->port, item);
  }
}

void CSetupMidiDevicesDialog::HandleDeviceIDSelect(PaneIDT pane, LWindow* window) {
  const LPopupButton& deviceID = UAppDialogs::FindPane<LPopupButton>(Checked(window), pane);
  // An item without a number is stored as 0. The cast below keeps the low eight bits, so 0 to 255
  // pass unchanged.
  const long number = UAppDialogs::ItemNumber(deviceID, deviceID.GetCurrentMenuItem()).value_or(0);
  UAppDialogs::WriteSetting(GeneralSettings::kTag, GeneralSettings::kDeviceIdKey, static_cast<UInt8>(number));
}
