// The progress of a device transfer in a modal dialog (view resource 10001 with a Cancel button, 10000
// without): pane 1 is the progress bar, pane 2 the caption; the title is string 1 of 'STR#' 200. Start and
// End nest; only the outermost pair opens and closes the dialog. Each call that changes what the dialog
// shows, and IsCanceled, lets the dialog run for 2 ticks, so that it redraws and takes the Cancel click.
#pragma once

#include <memory>
#include <string>

#include "Platform/Toolbox/MacTypes.h"
#include "Zub/FrameWork/ZubProgressBar.h"

class LWindow;

class CMacProgressBar : public CZubProgressBar {
 public:
  class CDialogHandler;

  static constexpr ResIDT kDialogID = 10000;
  static constexpr ResIDT kCancelableDialogID = 10001;
  static constexpr ResIDT kTitleStringListID = 200;
  static constexpr SInt32 kProgressPaneID = 1;
  static constexpr SInt32 kCaptionPaneID = 2;

  CMacProgressBar();
  // Deletes an open dialog.
  ~CMacProgressBar() override;

  void Start(long count, const std::string& text, bool cancelable) override;
  void End() override;
  // Redraws only when the visible position (step / divider) moves, and at the last two steps.
  void SetStep(long step) override;
  void SetText(const std::string& text) override;
  bool IsCanceled() const override;
  void SetStepCount(long count) override;

  // Runs the open dialog for the given ticks (1/60 s), then redraws it.
  virtual void DoDialog(unsigned long ticks) const;
  virtual void SetText(const unsigned char* text);
  // msg_Cancel marks the transfer canceled.
  virtual void ListenToMessage(long message, void* ioParam);
  virtual void OpenDialog(long count, const unsigned char* text, bool cancelable);

  // The open dialog's window; null while none is open.
  LWindow* GetDialogWindow() const;
  SInt32 GetDepth() const { return mDepth; }
  SInt32 GetDivider() const { return mDivider; }
  SInt32 GetLastVisiblePosition() const { return mLastVisiblePosition; }

 private:
  void CloseDialog();

  std::unique_ptr<CDialogHandler> mDialog;
  SInt32 mDepth = 0;
  bool mCanceled = false;
  SInt32 mLastVisiblePosition = 0;
  SInt32 mDivider = 1;
  SInt32 mMaxVisibleSteps = 100;
};
