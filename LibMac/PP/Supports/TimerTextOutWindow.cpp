/*
 * Shows each written text in one floating window that removes itself when its time is up. DoWrite
 * creates the window if needed and passes the text to Write, which notes the time, fits the window
 * to the text and shows it. The window's repeating timer runs SpendTime, which compares that time
 * with the owner's timeout. Since the window can delete itself, its destructor clears the owner's
 * pointer; otherwise the next write would use a dead window.
 */
#include "LibMac/PP/Supports/TimerTextOutWindow.h"

#include <algorithm>

#include "LibMac/PP/Supports/PXDrawing.h"
#include "Library/KZ/Mac/Clock.h"
#include "Platform/PowerPlant/UDesktop.h"

namespace PX {

namespace {

// Used for both measuring and drawing, so the window is sized for exactly the characters that
// appear.
constexpr std::size_t kMaxTextLength = 255;

// Rect fields have 16 bits: 40000 becomes 32767 here instead of wrapping to a negative number.
SInt16 Clamp16(long value) { return static_cast<SInt16>(std::clamp<long>(value, -32768, 32767)); }

}  // namespace

// ---- The output ------------------------------------------------------------------------------------------

CTimerTextOutWindow::CTimerTextOutWindow() = default;

CTimerTextOutWindow::~CTimerTextOutWindow() { delete mWindow; }

void CTimerTextOutWindow::DoWrite(const std::string& text) {
  if (mWindow == nullptr) {
    auto* window = new CWindowX(*this);
    mWindow = window;
    window->FinishCreate();
  }
  mWindow->Write(text);
}

// ---- The window ------------------------------------------------------------------------------------------

CTimerTextOutWindow::CWindowX::CWindowX(CTimerTextOutWindow& owner)
    : LWindow(kind_Floating, Rect{}, windAttr_CloseBox, nullptr, LCommander::GetTopCommander()), mOwner(owner) {
  UTextTraits::LoadTextTraits(kTextTraitsID, mTextTraits);
  StartRepeating(kCheckInterval);
}

CTimerTextOutWindow::CWindowX::~CWindowX() {
  if (mOwner.mWindow == this) {
    mOwner.mWindow = nullptr;
  }
}

void CTimerTextOutWindow::CWindowX::ApplyTextTraits() const { UTextTraits::SetPortTextTraits(&mTextTraits); }

void CTimerTextOutWindow::CWindowX::Write(const std::string& text) {
  mText = text;
  mWriteTime = static_cast<SInt32>(KZ::GetCurrentTimeA());

  // GetFontInfo and TextWidth measure with the current port's font, so the focus and the text
  // traits must be set first.
  FocusDraw();
  ApplyTextTraits();
  FontInfo info;
  GetFontInfo(&info);
  const auto length = static_cast<SInt16>(std::min(mText.size(), kMaxTextLength));
  const SInt16 textWidth = length > 0 ? TextWidth(mText.data(), 0, length) : 0;

  const KZ::CRectT<long>& margin = mOwner.GetMargin();
  const Rect bounds{0, 0, Clamp16(info.ascent + info.descent + info.leading + margin.top + margin.bottom),
                    Clamp16(textWidth + margin.left + margin.right)};
  Rect current;
  if (!GetGlobalBounds(current) || !(current == bounds)) {
    DoSetBounds(bounds);
  }
  // Done after the resize, so that the new size is the one centred.
  RepositionWindow(GetMacWindow(), FrontNonFloatingWindow(), kWindowCenterOnParentWindow);

  if (!IsVisible()) {
    Show();
  }
  if (!UDesktop::WindowIsSelected(this)) {
    Select();
  }
  // A new text may need the same size as the old one, so the redraw is requested in every case.
  Refresh();
}

void CTimerTextOutWindow::CWindowX::SpendTime(const EventRecord& /*macEvent*/) {
  // Strictly more: with a timeout of 3000 the window is still there at 3000 and goes at the first
  // check after it. No member may be touched once it is deleted.
  if (KZ::ElapsedTicks(mWriteTime, KZ::GetCurrentTimeA()) > mOwner.GetTimeout()) {
    delete this;
  }
}

void CTimerTextOutWindow::CWindowX::DrawSelf() {
  LWindow::DrawSelf();
  Rect frame;
  if (!CalcLocalFrameRect(frame)) {
    return;
  }
  ApplyTextTraits();
  FontInfo info;
  GetFontInfo(&info);
  const int fontHeight = info.ascent + info.descent + info.leading;
  // EraseRect fills with the background colour, so the colours are set before it.
  ForeColor(blackColor);
  BackColor(whiteColor);
  EraseRect(&frame);

  const KZ::CRectT<long>& margin = mOwner.GetMargin();
  Rect band;
  band.top = Clamp16(frame.top + margin.top);
  band.bottom = Clamp16(band.top + fontHeight);
  band.left = Clamp16(frame.left + margin.left);
  band.right = Clamp16(frame.right - margin.right);
  const std::string line = mText.substr(0, kMaxTextLength);
  DrawString(line.c_str(), band, 0, 1, true);
}

}  // namespace PX
