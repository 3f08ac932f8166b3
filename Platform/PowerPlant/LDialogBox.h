// A window for dialogs: it listens to every control inside it and passes their messages on to its own
// listeners (the dialog handler), presses its default button for Return and Enter and its cancel button for
// Escape and Command-period.
#pragma once

#include "Platform/PowerPlant/LBroadcaster.h"
#include "Platform/PowerPlant/LListener.h"
#include "Platform/PowerPlant/LWindow.h"

class LDialogBox : public LWindow, public LListener, public LBroadcaster {
 public:
  static constexpr ClassIDT class_ID = FourCC("dlog");

  LDialogBox();
  LDialogBox(EKind kind, const Rect& globalContent, UInt32 attributes, ConstStringPtr title,
             LCommander* superCommander);
  // The data of LWindow, then the pane IDs of the default button (4) and the cancel button (4); 0 none.
  explicit LDialogBox(LStream* stream);
  ~LDialogBox() override;

  ClassIDT GetClassID() const override { return class_ID; }

  PaneIDT GetDefaultButtonID() const { return mDefaultButtonID; }
  PaneIDT GetCancelButtonID() const { return mCancelButtonID; }
  // The button of that ID (a push button among the sub-panes) becomes the default / cancel one; 0 none.
  virtual void SetDefaultButton(PaneIDT buttonID);
  virtual void SetCancelButton(PaneIDT buttonID);

  // Listens to every control among its sub-panes, at any depth (those added later join with this call).
  void ListenToControls();

  // Messages of its controls go on to its listeners.
  void ListenToMessage(MessageT message, void* ioParam) override;
  // Return and Enter press the default button, Escape and Command-period the cancel button.
  Boolean HandleKeyPress(const EventRecord& keyEvent) override;

 protected:
  void FinishCreateSelf() override;

  PaneIDT mDefaultButtonID = 0;
  PaneIDT mCancelButtonID = 0;
};
