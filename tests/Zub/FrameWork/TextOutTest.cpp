// Indented writing, formatted writing without length limit, the buffered output and the stream outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zub/FrameWork/ZubTextOut.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"
#include "tests/support/TestSupport.h"

namespace {

// The output has to remember between calls whether it stands at the start of a line. With
// indentation 4, "a\nb" reaches the sink as "    a\n    b", and the next "c" goes through bare
// because the text before it left its line open. Each Write still makes exactly one sink call.
TEST(TextOutTest, IndentationIsAddedAtLineStartsAcrossWrites) {
  struct Case {
    const char* name;
    int indent;
    std::vector<std::string> writes;
    std::vector<std::string> expected;  // what the sink receives, write by write
  };
  // In the carriage return row the sink gets "\r\n" without spaces, since "a\rb" left the line
  // open. The line feed in it then gives the following "c" its two spaces.
  const std::vector<Case> cases = {
      {"line continues after a text without line feed", 4, {"a\nb", "c"}, {"    a\n    b", "c"}},
      {"line feed at the end indents the next write", 4, {"a", "b\nc\n", "d"}, {"    a", "b\n    c\n", "    d"}},
      {"carriage return does not end a line", 2, {"a\rb", "\r\n", "c"}, {"  a\rb", "\r\n", "  c"}},
      {"empty text still reaches the sink once", 4, {"", "x"}, {"", "    x"}},
      {"blank lines are indented too", 1, {"\n\n"}, {" \n \n"}},
      {"no indentation", 0, {"a\nb"}, {"a\nb"}},
  };
  for (const Case& c : cases) {
    CTextOutRecorder out;
    out.Indent(c.indent);
    for (const std::string& text : c.writes) out.Write(text);
    EXPECT_EQ(out.mWrites, c.expected) << c.name;
  }
}

// A fresh output stands at a line start with no indentation, so "a" goes out bare. The new width
// of 4 must not split the open line: it shows only after the line feed inside "b\nc".
TEST(TextOutTest, IndentChangeTakesEffectAtTheNextLineStart) {
  CTextOutRecorder out;
  // The std::string wrapper selects the plain form; a bare literal would pick the overload that
  // reads it as a format.
  out.Write(std::string("a"));
  out.Indent(4);
  out.Write(std::string("b\nc"));
  EXPECT_EQ(out.mWrites, (std::vector<std::string>{"a", "b\n    c"}));
}

// Steps are relative, and the width is held at 0 after each step, not just at the end. For 4, -10,
// 2 the width goes 4, 0, 2, whereas clamping the sum of -4 would give 0.
TEST(TextOutTest, IndentWidensAndNarrowsButNeverBelowEmpty) {
  struct Case {
    std::vector<int> steps;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {{4}, 4}, {{4, -10}, 0}, {{4, -10, 2}, 2}, {{4, -4}, 0}, {{3, 5, -2}, 6}, {{-1}, 0},
  };
  for (const Case& c : cases) {
    CTextOutRecorder out;
    for (int step : c.steps) out.Indent(step);
    EXPECT_EQ(out.GetIndentation(), std::string(c.width, ' '));
  }
}

TEST(TextOutTest, FormattedWriteHasNoLengthLimit) {
  CTextOutRecorder out;
  const std::string longText(5000, 'x');
  out.Write("[%s|%d]", longText.c_str(), 42);
  ASSERT_EQ(out.mWrites.size(), 1u);
  EXPECT_EQ(out.mWrites[0], "[" + longText + "|42]");

  // The asterisk takes the field width from the arguments, so 7 is padded to 3000 characters: 2999
  // zeros and the digit.
  out.Write("%0*d", 3000, 7);
  EXPECT_EQ(out.mWrites[1], std::string(2999, '0') + "7");
}

TEST(TextOutTest, FormattedWriteGoesThroughTheStringWrite) {
  // A derived output that overrides the string form sees every formatted text.
  class CStringCatcher : public CZubTextOut {
   public:
    using CZubTextOut::Write;
    // Declaring this override alone would hide the format overload of the base, and the formatted
    // call below would not compile. The using declaration brings it back.
    void Write(const std::string& text) override { mTexts.push_back(text); }
    std::vector<std::string> mTexts;
  };
  CStringCatcher out;
  out.Write("%s=%02X", "id", 0x1F);
  // A null format is not skipped: it arrives as one empty text.
  out.Write(static_cast<const char*>(nullptr));
  EXPECT_EQ(out.mTexts, (std::vector<std::string>{"id=1F", ""}));
}

TEST(TextOutTest, BaseDialogShowsNothingAndAnswersOk) {
  CZubTextOut out;
  EXPECT_EQ(out.Dialog(CZubTextOut::DialogYesNoCancel, "?", CZubTextOut::IconStop), CZubTextOut::DialogResultOk);
}

TEST(TextOutBufferTest, KeepsOnlyTheLastTextUntilFlushed) {
  CZubTextOutBuffer buffer;
  CTextOutRecorder target;
  buffer.Write(std::string("first"));
  buffer.Write(std::string("second"));
  EXPECT_EQ(buffer.GetText(), "second");

  buffer.Flush(&target);
  EXPECT_EQ(target.mWrites, std::vector<std::string>{"second"});
  EXPECT_EQ(buffer.GetText(), "");

  // Nothing left: a second flush writes nothing.
  buffer.Flush(&target);
  // The count stays at 1, so an empty buffer does not even pass an empty text to the target.
  EXPECT_EQ(target.mWrites.size(), 1u);
}

TEST(TextOutBufferTest, AnEmptyTextReplacesTheBufferedOne) {
  CZubTextOutBuffer buffer;
  CTextOutRecorder target;
  buffer.Write(std::string("lost"));
  buffer.Write(std::string(""));
  buffer.Flush(&target);
  EXPECT_TRUE(target.mWrites.empty());
}

TEST(TextOutBufferTest, FlushWithoutTargetOrIntoItselfEmptiesTheBuffer) {
  CZubTextOutBuffer buffer;
  buffer.Write(std::string("a"));
  buffer.Flush(nullptr);
  EXPECT_EQ(buffer.GetText(), "");

  buffer.Write(std::string("b"));
  // Writing "b" back into its own source must not keep it alive; the buffer ends empty as with a
  // null target.
  buffer.Flush(&buffer);
  EXPECT_EQ(buffer.GetText(), "");
}

// The buffer holds the text as written, with no indentation of its own. The target's width of 2 is
// applied when the flush writes into it.
TEST(TextOutBufferTest, TheTargetIndentsTheFlushedText) {
  CZubTextOutBuffer buffer;
  CTextOutRecorder target;
  target.Indent(2);
  buffer.Write(std::string("a\nb"));
  buffer.Flush(&target);
  EXPECT_EQ(target.mWrites, std::vector<std::string>{"  a\n  b"});
}

TEST(TextOutStreamTest, StringStreamCollectsTheIndentedText) {
  CZubTextOutStringStream out;
  out.Indent(2);
  out.Write("%d\n", 1);
  out.Write(std::string("x\ny"));
  // The zero byte has to survive as an ordinary character. It follows an open line, so no spaces
  // come before it.
  out.Write(std::string(1, '\0'));
  EXPECT_EQ(out.str(), std::string("  1\n  x\n  y") + '\0');
}

TEST(TextOutStreamTest, FileStreamWritesIntoItsFile) {
  KZTest::TempDir folder;
  const auto path = folder / "out.txt";
  {
    // The inner scope destroys the stream before the file is read, so text still held in its
    // buffer is written out first.
    CZubTextOutFStream out(path.string());
    ASSERT_TRUE(out.is_open());
    out.Indent(4);
    out.Write("%s\n", "line");
    out.Write(std::string("next"));
  }
  EXPECT_EQ(KZTest::ReadText(path), "    line\n    next");
}

}  // namespace
