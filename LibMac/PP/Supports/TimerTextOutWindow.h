// The timed message window: each write shows its text in a small floating window, which closes itself when
// the output's timeout has passed since the last write (or when the user closes it); the next write then
// makes a new one.
#pragma once

#include <string>

#include "LibMac/PP/Supports/TimerTextOut.h"
#include "Platform/PowerPlant/LPeriodical.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/UTextTraits.h"

namespace PX {

class CTimerTextOutWindow : public ATimerTextOut {
 public:
  class CWindowX;

  CTimerTextOutWindow();
  // Deletes the window of a notice still shown.
  ~CTimerTextOutWindow() override;
  CTimerTextOutWindow(const CTimerTextOutWindow&) = delete;
  CTimerTextOutWindow& operator=(const CTimerTextOutWindow&) = delete;

  // The window of the notice shown now; null while none is shown.
  CWindowX* GetWindow() const { return mWindow; }

 protected:
  // Makes the window when there is none and shows the text in it.
  void DoWrite(const std::string& text) override;

 private:
  friend class CWindowX;
  CWindowX* mWindow = nullptr;
};

class CTimerTextOutWindow::CWindowX : public LWindow, public LPeriodical {
 public:
  // The notice's font, size, style and colour.
  static constexpr ResIDT kTextTraitsID = 10002;
  // How often the window looks whether its time is up.
  static constexpr EventTimerInterval kCheckInterval = 0.1 * kEventDurationSecond;

  explicit CWindowX(CTimerTextOutWindow& owner);
  // The owner's next write makes a new window.
  ~CWindowX() override;

  // Replaces the text, sizes the window to it, centres it on the front window and shows it.
  virtual void Write(const std::string& text);
  const std::string& GetText() const { return mText; }
  // KZ::GetCurrentTimeA at the last write.
  long GetWriteTime() const { return mWriteTime; }

  // Deletes the window once the owner's timeout has passed since the last write.
  void SpendTime(const EventRecord& macEvent) override;

 protected:
  void DrawSelf() override;

 private:
  void ApplyTextTraits() const;

  CTimerTextOutWindow& mOwner;
  std::string mText;
  SInt32 mWriteTime = 0;
  TextTraitsRecord mTextTraits;
};

}  // namespace PX
