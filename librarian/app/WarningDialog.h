// The confirmation asked before an operation overwrites data: reading from the unit or writing to it,
// reading or writing its temporary area, importing a Standard MIDI File into the main window. Its check
// box stops it from asking again before operations of that kind ("Warning Settings").
//
//     if (!CWarningDialog().AskUserToProceed(CWarningDialog::kind_Read, this)) return;
#pragma once

#include "Platform/PowerPlant/PPTypes.h"

class LCommander;

class CWarningDialog {
 public:
  enum EKind : SInt16 {
    kind_Read = 0,
    kind_Write = 1,
    kind_TemporaryRead = 2,
    kind_TemporaryWrite = 3,
    kind_ImportSMF = 4,
  };
  static constexpr ResIDT kDialogID = 2004;
  static constexpr PaneIDT kQuestionPaneID = 1;
  static constexpr PaneIDT kDontAskPaneID = 2;

  CWarningDialog() = default;
  virtual ~CWarningDialog() = default;

  // True when the operation may go ahead: at once for a kind outside 0 to 4 or one the user asked not to be
  // asked about again, else when the user confirms with OK (which stores the check box). Cancel gives false
  // and stores nothing. A dialog resource without its window or panes throws err_NilPointer.
  virtual bool AskUserToProceed(SInt16 kind, LCommander* super);

  // The key of a kind in "Warning Settings" (length-prefixed) and the code of its question in the message
  // table; null and -1 for a kind outside 0 to 4.
  static const unsigned char* KeyOfKind(SInt16 kind);
  static int MessageCodeOfKind(SInt16 kind);
};
