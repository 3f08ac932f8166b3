/*
 * Asks for the grid on or off with a radio group, translating between the stored 1 or 0 and the
 * radio buttons' pane IDs in both directions. The setting is read before the dialog shows and
 * written only after msg_OK.
 */
#include "librarian/app/SetGridDialog.h"

#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "Platform/PowerPlant/LRadioGroupView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "librarian/app/AppDialogs.h"
#include "librarian/app/TableSettings.h"

namespace {

constexpr long kGridOff = 0;
constexpr long kGridOn = 1;

}  // namespace

bool CSetGridDialog::OpenDialog(LCommander* super) {
  StCarbonDialogHandler handler(kDialogID, super);
  LWindow& dialog = *handler.GetDialog();
  const long state = UAppDialogs::ReadSetting(TableSettings::kGridTag, TableSettings::kGridStateKey, kGridOff);
  LRadioGroupView& radios = UAppDialogs::FindPane<LRadioGroupView>(dialog, kRadioGroupPaneID);
  // Any stored value other than 1 selects the off button, so a stray 2 counts as off.
  radios.SetCurrentRadioID(state == kGridOn ? kGridOnRadioID : kGridOffRadioID);
  dialog.Show();

  if (UAppDialogs::Run(handler) != msg_OK) {
    return false;
  }
  UAppDialogs::WriteSetting(TableSettings::kGridTag, TableSettings::kGridStateKey,
                            radios.GetCurrentRadioID() == kGridOnRadioID ? kGridOn : kGridOff);
  return true;
}
