/*
 * Runs a temporary text edit through to its own deletion. The ending keys and loss of the target
 * lead to Stop, which broadcasts, hides the field and starts a timer whose callback deletes it.
 * Until then, text changes measure the text and refit the frame between two width limits.
 */
#include "Platform/PowerPlant/LInPlaceEditField.h"

#include <algorithm>

#include "Platform/PowerPlant/LView.h"
#include "Platform/PowerPlant/UTextTraits.h"

namespace {

// Room for the caret and the frame on both sides of the text.
constexpr SInt16 kTextMargin = 8;

}  // namespace

// Both limits start at the given width, so the field keeps its size until SetMaxWidth allows more.
LInPlaceEditField::LInPlaceEditField(const SPaneInfo& paneInfo, ConstStringPtr text, ResIDT textTraitsID,
                                     SInt16 maxChars, UInt8 attributes, TEKeyFilterFunc keyFilter,
                                     LCommander* superCommander)
    : LEditText(paneInfo, superCommander, text, textTraitsID, msg_Nothing, maxChars, attributes, keyFilter),
      mMinWidth(paneInfo.width),
      mMaxWidth(paneInfo.width) {}

LInPlaceEditField::~LInPlaceEditField() {
  // A field deleted early must not leave a timer pointing at it.
  if (mDeleteTimer != nullptr) {
    RemoveEventLoopTimer(mDeleteTimer);
    mDeleteTimer = nullptr;
  }
}

void LInPlaceEditField::StopEditing() { Stop(true); }

void LInPlaceEditField::Stop(Boolean leaveTarget) {
  if (mStopping) {
    return;
  }
  // Set before anything else, because SwitchTarget leads back here through DontBeTarget.
  mStopping = true;
  if (mValueMessage != msg_Nothing) {
    BroadcastMessage(mValueMessage, this);
  }
  if (leaveTarget && IsTarget()) {
    SwitchTarget(GetSuperCommander());
  }
  Hide();
  // Deleting now would pull the field out from under the calls that led here (a key, a target switch).
  InstallEventLoopTimer(GetMainEventLoop(), 0, 0, &DeleteLater, this, &mDeleteTimer);
}

void LInPlaceEditField::DeleteLater(EventLoopTimerRef timer, void* userData) {
  auto* self = static_cast<LInPlaceEditField*>(userData);
  RemoveEventLoopTimer(timer);
  // Cleared so that the destructor does not remove the timer a second time.
  self->mDeleteTimer = nullptr;
  delete self;
}

Boolean LInPlaceEditField::HandleKeyPress(const EventRecord& keyEvent) {
  const auto charCode = UInt8(keyEvent.message & charCodeMask);
  if ((keyEvent.modifiers & cmdKey) == 0 && (charCode == kReturnCharCode || charCode == kEnterCharCode ||
                                             charCode == kEscapeCharCode || charCode == kTabCharCode)) {
    StopEditing();
    return true;
  }
  return LEditText::HandleKeyPress(keyEvent);
}

void LInPlaceEditField::UserChangedText() { AdjustSize(); }

void LInPlaceEditField::AdjustSize() {
  if (!FocusDraw()) {
    return;
  }
  // TextWidth measures with the port's current font, so the traits must be set first.
  UTextTraits::SetPortTextTraits(mTextTraitsID);
  const std::string text = GetText();
  FitFrameToTextWidth(
      SInt16(TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767))) + kTextMargin));
}

void LInPlaceEditField::FitFrameToTextWidth(SInt16 textWidth) {
  // std::clamp needs its upper bound at or above the lower. With limits 60 and 200, a width of 30
  // gives 60 and 300 gives 200; a maximum of 40 counts as 60.
  const SInt16 widest = std::max(mMinWidth, mMaxWidth);
  const SInt16 width = std::clamp(textWidth, mMinWidth, widest);
  SDimension16 size;
  GetFrameSize(size);
  if (width != size.width) {
    ResizeFrameTo(width, size.height, true);
  }
}

void LInPlaceEditField::DontBeTarget() {
  LEditText::DontBeTarget();
  Stop(false);
}
