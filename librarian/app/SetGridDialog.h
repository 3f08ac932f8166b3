// The grid dialog: whether the patch tables draw their grid. OK stores the choice as "Grid State" under
// "Grid Settings"; the windows then apply it (CBaseWindow::UpdateGrid).
//
//     if (CSetGridDialog().OpenDialog(this)) CBaseWindow::UpdateGrid();
#pragma once

#include "Platform/PowerPlant/PPTypes.h"

class LCommander;

class CSetGridDialog {
 public:
  static constexpr ResIDT kDialogID = 2003;
  static constexpr PaneIDT kRadioGroupPaneID = 1;
  static constexpr PaneIDT kGridOffRadioID = 2;
  static constexpr PaneIDT kGridOnRadioID = 3;

  CSetGridDialog() = default;
  virtual ~CSetGridDialog() = default;

  // Runs the dialog on the stored state (off when "Grid Settings" is missing); true when it ended with OK,
  // and the choice was then stored. A dialog resource without its window or radio group throws
  // err_NilPointer.
  virtual bool OpenDialog(LCommander* super);
};
