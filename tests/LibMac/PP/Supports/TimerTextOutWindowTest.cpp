// The timed message window: one floating window per notice, sized to its text, replaced by each write,
// closed by the clock or by the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LibMac/PP/Supports/TimerTextOutWindow.h"
#include "Library/KZ/Mac/Clock.h"
#include "Platform/PowerPlant/UTextTraits.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/ModalScript.h"
#include "tests/LibMac/PP/Supports/TimerTextOutTestSupport.h"

namespace {

using PX::CTimerTextOutWindow;
using TimerTextOutTest::StFrozenClock;

// The notice's font as the window measures it.
struct SNoticeFont {
  SInt16 height = 0;  // ascent + descent + leading
  SInt16 ascentDescent = 0;
};

// Reads the metrics from a small offscreen port that nothing is drawn into. It uses the text
// traits of the notice window, so expected sizes are computed with the same font as the window's
// own, and the caller's port is current again before the world goes.
SNoticeFont NoticeFont() {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 10, 10};
  EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr saved = nullptr;
  QDSwapPort(world, &saved);
  UTextTraits::SetPortTextTraits(CTimerTextOutWindow::CWindowX::kTextTraitsID);
  FontInfo info;
  GetFontInfo(&info);
  QDSwapPort(saved, nullptr);
  DisposeGWorld(world);
  return SNoticeFont{SInt16(info.ascent + info.descent + info.leading), SInt16(info.ascent + info.descent)};
}

// Measures the whole string without the limit of 255 characters that the window applies, so a test
// of that limit has to cut the text itself.
SInt16 NoticeTextWidth(const std::string& text) {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 10, 10};
  EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr saved = nullptr;
  QDSwapPort(world, &saved);
  UTextTraits::SetPortTextTraits(CTimerTextOutWindow::CWindowX::kTextTraitsID);
  const SInt16 width = TextWidth(text.data(), 0, SInt16(text.size()));
  QDSwapPort(saved, nullptr);
  DisposeGWorld(world);
  return width;
}

// The bounds are global, so the tests use only differences between the edges as width and height.
Rect ContentOf(WindowRef window) {
  Rect bounds;
  EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &bounds), noErr);
  return bounds;
}

// Closes the window by the event a close box leads to, so the window's own handling runs. The
// window may be gone when this returns; only the event reference created here is released.
void SendClose(WindowRef window) {
  EventRef event = nullptr;
  ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, 0, kEventAttributeNone, &event), noErr);
  ASSERT_EQ(SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof window, &window), noErr);
  SendEventToEventTarget(event, GetWindowEventTarget(window));
  ReleaseEvent(event);
}

class TimerTextOutWindow : public ::testing::Test {
 protected:
  void SetUp() override { ClearModalScript(); }
  // Runs before the members are destroyed, so that anything still queued is handled while the
  // output and its window exist.
  void TearDown() override { DispatchPendingEvents(); }

  // Declared before the output and therefore destroyed after it: the clock stays nearly still
  // until the output has gone.
  StFrozenClock mClock;
  CTimerTextOutWindow mOut;
};

// The timeout is in ticks of 1024 microseconds, so 3000 of them are about 3.07 seconds. A window
// is not made before the first write.
TEST_F(TimerTextOutWindow, StartsWithTheDefaultTimeoutAndMarginsAndNoWindow) {
  EXPECT_EQ(mOut.GetTimeout(), 3000);
  EXPECT_EQ(mOut.GetMargin(), (KZ::CRectT<long>{20, 20, 20, 20}));
  EXPECT_EQ(mOut.GetWindow(), nullptr);
}

TEST_F(TimerTextOutWindow, AWriteShowsAFloatingWindowWithACloseBoxSizedToTheText) {
  mOut.Write(std::string("MIDI devices are disconnected."));
  CTimerTextOutWindow::CWindowX* window = mOut.GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetText(), "MIDI devices are disconnected.");
  WindowRef mac = window->GetMacWindow();
  EXPECT_TRUE(IsWindowVisible(mac));
  WindowClass windowClass = 0;
  ASSERT_EQ(GetWindowClass(mac, &windowClass), noErr);
  EXPECT_EQ(windowClass, kFloatingWindowClass);
  WindowAttributes attributes = 0;
  ASSERT_EQ(GetWindowAttributes(mac, &attributes), noErr);
  EXPECT_NE(attributes & kWindowCloseBoxAttribute, 0u);
  // The window has to be repeating, because its regular check is what compares the time since the
  // write with the timeout.
  EXPECT_TRUE(window->IsRepeating());

  const Rect content = ContentOf(mac);
  // The 40 is the default margin of 20 on both sides. The height is one line including its
  // leading, plus the same 40.
  EXPECT_EQ(content.right - content.left, NoticeTextWidth("MIDI devices are disconnected.") + 40);
  EXPECT_EQ(content.bottom - content.top, NoticeFont().height + 40);
}

// The margin's first and third values are left and right (3 + 7 = 10), its second and fourth top
// and bottom (5 + 11 = 16), unlike a Toolbox Rect, which starts with the top. Any other pairing of
// these four numbers gives different sums, so a mix-up would show.
TEST_F(TimerTextOutWindow, TheMarginsAddToTheTextsSizeOnTheirSides) {
  mOut.SetMargin(KZ::CRectT<long>{3, 5, 7, 11});
  EXPECT_EQ(mOut.GetMargin(), (KZ::CRectT<long>{3, 5, 7, 11}));
  mOut.Write(std::string("Notice"));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  const Rect content = ContentOf(mOut.GetWindow()->GetMacWindow());
  EXPECT_EQ(content.right - content.left, NoticeTextWidth("Notice") + 10);
  EXPECT_EQ(content.bottom - content.top, NoticeFont().height + 16);
}

// The second write comes 2000 ticks after the first. Another 2500 ticks make 4500 since the first
// write, past its timeout, but only 2500 since the second, so the window must still be there.
TEST_F(TimerTextOutWindow, ASecondWriteReplacesTheTextInTheSameWindowAndRestartsTheTimeout) {
  mOut.Write(std::string("MIDI devices are disconnected."));
  CTimerTextOutWindow::CWindowX* first = mOut.GetWindow();
  ASSERT_NE(first, nullptr);
  const long firstWrite = first->GetWriteTime();

  mClock.AdvanceTicks(2000);  // about 2 seconds
  DispatchPendingEvents();
  mOut.Write(std::string("Ok"));
  ASSERT_EQ(mOut.GetWindow(), first);
  EXPECT_EQ(first->GetText(), "Ok");
  EXPECT_EQ(KZ::ElapsedTicks(firstWrite, first->GetWriteTime()), 2000);
  // Sized to the new, shorter text.
  const Rect content = ContentOf(first->GetMacWindow());
  EXPECT_EQ(content.right - content.left, NoticeTextWidth("Ok") + 40);

  // 3000 ticks after the second write it still shows; the first check after that closes it.
  mClock.AdvanceTicks(2500);
  DispatchPendingEvents();
  ASSERT_EQ(mOut.GetWindow(), first);
  // Now exactly 3000 ticks have passed since the second write. The window closes only when the
  // elapsed time is greater than the timeout, not when it equals it.
  mClock.AdvanceTicks(500);
  DispatchPendingEvents();
  ASSERT_EQ(mOut.GetWindow(), first);
  // Fetched while the window object still exists; after the next dispatch the pointer in first may
  // no longer be used.
  const WindowRef mac = first->GetMacWindow();
  // The window looks every 0.1 seconds (less than 100 ticks).
  mClock.AdvanceTicks(100);
  DispatchPendingEvents();
  EXPECT_EQ(mOut.GetWindow(), nullptr);
  EXPECT_FALSE(IsValidWindowPtr(mac));
}

// The same strict limit with a short timeout: at 100 ticks the window stays, at 200 it goes. The
// check interval of 0.1 seconds is about 97.7 ticks, so a step of 100 always includes a check.
TEST_F(TimerTextOutWindow, TheTimeoutDecidesWhenTheWindowGoes) {
  mOut.SetTimeout(100);
  EXPECT_EQ(mOut.GetTimeout(), 100);
  mOut.Write(std::string("Short"));
  mClock.AdvanceTicks(100);
  DispatchPendingEvents();
  EXPECT_NE(mOut.GetWindow(), nullptr);
  mClock.AdvanceTicks(100);
  DispatchPendingEvents();
  EXPECT_EQ(mOut.GetWindow(), nullptr);
}

TEST_F(TimerTextOutWindow, ANoticeWrittenJustBeforeTheClockWrapsStillClosesOnTime) {
  // Bring the 31-bit tick count to 1000 ticks before its wrap.
  const UInt64 wrap = UInt64(1) << 41;
  const UInt64 toWrap = wrap - (Microseconds() % wrap);
  // Done before the write, so that the write time lies just below the wrap and the later checks
  // just above it. A plain difference of the two would be hugely negative and the notice would
  // never time out.
  AdvanceClock(toWrap - 1000 * TimerTextOutTest::kTickMicroseconds);
  mOut.Write(std::string("MIDI devices are reconnected."));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  mClock.AdvanceTicks(2000);  // the count has started again at 0
  DispatchPendingEvents();
  EXPECT_NE(mOut.GetWindow(), nullptr);
  EXPECT_LT(KZ::GetCurrentTimeA(), 2000);
  // 2000 + 1001 makes 3001 ticks across the wrap, the first value above the timeout of 3000.
  mClock.AdvanceTicks(1001);
  DispatchPendingEvents();
  EXPECT_EQ(mOut.GetWindow(), nullptr);
}

// When the user closes the window, the output must forget it at once: GetWindow turns null, and
// the next write makes a new window instead of using the deleted one.
TEST_F(TimerTextOutWindow, ANoticeClosedByTheUserComesBackWithTheNextWrite) {
  mOut.Write(std::string("MIDI devices are disconnected."));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  const WindowRef closed = mOut.GetWindow()->GetMacWindow();
  SendClose(closed);
  EXPECT_EQ(mOut.GetWindow(), nullptr);
  EXPECT_FALSE(IsValidWindowPtr(closed));

  mOut.Write(std::string("MIDI devices are reconnected."));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  EXPECT_EQ(mOut.GetWindow()->GetText(), "MIDI devices are reconnected.");
  EXPECT_TRUE(IsWindowVisible(mOut.GetWindow()->GetMacWindow()));
}

// GetText keeps all 300 characters; the limit applies to measuring and drawing. A narrow letter
// and margins of 2 keep the window small.
TEST_F(TimerTextOutWindow, ALongTextIsMeasuredAndDrawnAsItsFirst255Characters) {
  const std::string text(300, 'i');
  mOut.SetMargin(KZ::CRectT<long>{2, 2, 2, 2});
  mOut.Write(text);
  ASSERT_NE(mOut.GetWindow(), nullptr);
  EXPECT_EQ(mOut.GetWindow()->GetText(), text);
  const WindowRef mac = mOut.GetWindow()->GetMacWindow();
  const Rect content = ContentOf(mac);
  const SInt16 width255 = NoticeTextWidth(std::string(255, 'i'));
  // Guards the test itself: if both widths were equal, the check below could not tell a cut text
  // from a whole one.
  ASSERT_LT(width255, NoticeTextWidth(text));
  EXPECT_EQ(content.right - content.left, width255 + 4);
}

TEST_F(TimerTextOutWindow, ATextWithALineFeedIsDrawnOnOneLineInTheBandBelowTheTopMargin) {
  mOut.Write(std::string("First\nSecond"));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  const WindowRef mac = mOut.GetWindow()->GetMacWindow();
  // Draws the window now, since the pixels are read back directly from its port.
  mOut.GetWindow()->UpdatePort();
  const Rect content = ContentOf(mac);
  const SInt16 width = SInt16(content.right - content.left);
  const SInt16 height = SInt16(content.bottom - content.top);
  EXPECT_EQ(height, NoticeFont().height + 40);
  EXPECT_EQ(width, NoticeTextWidth("First\nSecond") + 40);

  // The band is one line high and lies between the side margins. Ink must be found inside it and
  // none above, below or to the left, where a second line or a misplaced text would leave some.
  const Rect band{20, 20, SInt16(20 + NoticeFont().height), SInt16(width - 20)};
  EXPECT_GT(TimerTextOutTest::CountDarkPixels(mac, band), 20);
  EXPECT_EQ(TimerTextOutTest::CountDarkPixels(mac, Rect{0, 0, 20, width}), 0);
  EXPECT_EQ(TimerTextOutTest::CountDarkPixels(mac, Rect{band.bottom, 0, height, width}), 0);
  EXPECT_EQ(TimerTextOutTest::CountDarkPixels(mac, Rect{0, 0, height, 20}), 0);
}

// Centring goes by the structure regions, frames included, and not by the contents. Halving in
// integers can lose half a pixel on each side, hence the tolerance of 1.
TEST_F(TimerTextOutWindow, TheNoticeIsCentredOnTheFrontDocumentWindow) {
  WindowRef document = nullptr;
  const Rect documentBounds{120, 140, 520, 740};
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &documentBounds, &document),
            noErr);
  ShowWindow(document);
  SelectWindow(document);

  mOut.Write(std::string("MIDI devices are disconnected."));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  Rect notice;
  Rect parent;
  ASSERT_EQ(GetWindowBounds(mOut.GetWindow()->GetMacWindow(), kWindowStructureRgn, &notice), noErr);
  ASSERT_EQ(GetWindowBounds(document, kWindowStructureRgn, &parent), noErr);
  EXPECT_NEAR((notice.left + notice.right) / 2, (parent.left + parent.right) / 2, 1);
  EXPECT_NEAR((notice.top + notice.bottom) / 2, (parent.top + parent.bottom) / 2, 1);
  // The document stays the active window; the notice floats above it.
  EXPECT_EQ(FrontNonFloatingWindow(), document);
  DisposeWindow(document);
}

// Uses an output of its own in an inner scope, so that its destructor runs in the middle of the
// test. The window reference is kept outside to be checked afterwards.
TEST_F(TimerTextOutWindow, TheOutputDeletesAWindowStillShownWhenItGoes) {
  WindowRef mac = nullptr;
  {
    CTimerTextOutWindow out;
    out.Write(std::string("Notice"));
    ASSERT_NE(out.GetWindow(), nullptr);
    mac = out.GetWindow()->GetMacWindow();
    ASSERT_TRUE(IsValidWindowPtr(mac));
  }
  EXPECT_FALSE(IsValidWindowPtr(mac));
}

// The indent of 2 becomes two leading spaces of the text, ahead of the formatted "3 devices".
TEST_F(TimerTextOutWindow, WritesAreIndentedLikeEveryTextOutput) {
  mOut.Indent(2);
  mOut.Write("%d devices", 3);
  ASSERT_NE(mOut.GetWindow(), nullptr);
  EXPECT_EQ(mOut.GetWindow()->GetText(), "  3 devices");
}

// Only checks that the picture could be written; how readable the text is has to be judged from
// the picture.
TEST_F(TimerTextOutWindow, RendersANoticeWithReadableText) {
  WindowRef document = nullptr;
  const Rect documentBounds{100, 100, 400, 600};
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &documentBounds, &document),
            noErr);
  ShowWindow(document);
  mOut.Write(std::string("MIDI devices are disconnected."));
  ASSERT_NE(mOut.GetWindow(), nullptr);
  mOut.GetWindow()->UpdatePort();
  EXPECT_EQ(RenderWindowToPNG(mOut.GetWindow()->GetMacWindow(),
                              TimerTextOutTest::ScreenshotPath("TimedMessageWindow.png").string()),
            noErr);
  DisposeWindow(document);
}

}  // namespace
