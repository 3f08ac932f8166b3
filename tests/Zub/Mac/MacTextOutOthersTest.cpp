// The monitor output shows nothing, the clipboard output fills the clipboard, and the timed message window
// of the framework is one process-wide output whose notices show in a real window.
#include <gtest/gtest.h>

#include <string>

#include "Platform/PowerPlant/UScrap.h"
#include "Zub/Mac/MacClipboardOut.h"
#include "Zub/Mac/MacMonitorOut.h"
#include "Zub/Mac/TimerTextOut.h"
#include "tests/Zub/Mac/MacTextOutTestSupport.h"

namespace {

using MacTextOutTest::ModalScriptFixture;

using MacTextOuts = ModalScriptFixture;

TEST_F(MacTextOuts, TheMonitorOutputShowsNothing) {
  CMacMonitorOut out;
  // Both ways of writing are tried, a C string and a std::string. Neither may open an alert, and
  // no answer is queued for one.
  out.Write("F0 41 10 00 00 60 12 F7\n");
  out.Write(std::string("Sent."));
  EXPECT_TRUE(GetModalHistory().empty());
}

TEST_F(MacTextOuts, TheClipboardOutputReplacesTheClipboardsTextWithItsBytes) {
  CMacClipboardOut out;
  struct Case {
    int indent;
    std::string written;
    std::string onClipboard;
  };
  // An indent of 2 puts two spaces before each line, the second as well as the first. The last
  // case goes back to 0 and expects no spaces, so Indent sets the depth and does not add to it.
  const Case cases[] = {
      {0, "U01-1\tClean Tone\n", "U01-1\tClean Tone\n"},
      {2, "Line 1\nLine 2", "  Line 1\n  Line 2"},
      {0, "caf\x8E", "caf\x8E"},  // bytes as they are
  };
  for (const Case& c : cases) {
    out.Indent(c.indent);
    out.Write(c.written);
    // One output object serves all the cases, so a text that was appended instead of replacing the
    // last one would show up here.
    std::string clipboard;
    ASSERT_TRUE(UScrap::GetData(kScrapFlavorTypeText, clipboard));
    EXPECT_EQ(clipboard, c.onClipboard);
  }
}

TEST_F(MacTextOuts, TheTimedMessageWindowIsOneOutputThatShowsAndKeepsItsNotices) {
  PX::CTimerTextOutWindow* notices = ZubTimerTextOut();
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(ZubTimerTextOut(), notices);
  auto* kept = dynamic_cast<CTimerTextOut*>(notices);
  ASSERT_NE(kept, nullptr);
  // The output lives as long as the process, so notices of earlier tests may still be in it.
  kept->Clear();

  notices->Write(std::string("MIDI devices are disconnected."));
  ASSERT_NE(notices->GetWindow(), nullptr);
  EXPECT_EQ(notices->GetWindow()->GetText(), "MIDI devices are disconnected.");
  EXPECT_TRUE(IsWindowVisible(notices->GetWindow()->GetMacWindow()));

  for (int i = 0; i < 20; ++i) notices->Write("Notice " + std::to_string(i));
  // With the first notice 21 texts were written. The oldest five, that one and Notice 0 to 3, have
  // gone, which leaves the 16 from Notice 4 to Notice 19.
  ASSERT_EQ(kept->GetTexts().size(), CTimerTextOut::kKeptTexts);
  EXPECT_EQ(kept->GetTexts().front(), "Notice 4");
  EXPECT_EQ(kept->GetTexts().back(), "Notice 19");
  EXPECT_EQ(notices->GetWindow()->GetText(), "Notice 19");
  // Leaves nothing behind for later tests that share this output.
  kept->Clear();
  EXPECT_TRUE(kept->GetTexts().empty());
}

}  // namespace
