// An edit field that lives for one edit over another pane (a table's cell): its maker finishes it and makes
// it the target, and the edit ends with StopEditing, which broadcasts the value message (with the field as
// parameter) to the listeners and then deletes the field. Return, Enter, Escape and Tab end the edit, and so
// does losing the target. The field grows with its text up to its maximum width (AdjustSize).
#pragma once

#include "Platform/PowerPlant/LEditText.h"

class LInPlaceEditField : public LEditText {
 public:
  LInPlaceEditField(const SPaneInfo& paneInfo, ConstStringPtr text, ResIDT textTraitsID, SInt16 maxChars,
                    UInt8 attributes, TEKeyFilterFunc keyFilter, LCommander* superCommander);
  ~LInPlaceEditField() override;

  // Broadcasts the value message, leaves the target and goes away: the field is deleted when the event
  // loop next runs (never while one of its own calls is still running). Later calls do nothing.
  virtual void StopEditing();
  Boolean IsStopping() const { return mStopping; }

  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
  void UserChangedText() override;
  // Fits the frame's width to the text with the field's text traits, never narrower than the frame it was
  // made with nor wider than the maximum width.
  virtual void AdjustSize();
  SInt16 GetMaxWidth() const { return mMaxWidth; }
  void SetMaxWidth(SInt16 maxWidth) { mMaxWidth = maxWidth; }

 protected:
  void DontBeTarget() override;
  // Resizes the frame for a text of the width (pixels), within the limits above.
  void FitFrameToTextWidth(SInt16 textWidth);

  SInt16 mMinWidth = 0;
  SInt16 mMaxWidth = 0;

 private:
  static void DeleteLater(EventLoopTimerRef timer, void* userData);
  void Stop(Boolean leaveTarget);

  Boolean mStopping = false;
  EventLoopTimerRef mDeleteTimer = nullptr;
};
