/*
 * Checks how a text sink puts indentation at line starts and how its two Write forms meet. A
 * formatted write is turned into a string, cut to a fixed length and passed to the string form,
 * which adds the indentation and hands the result to DoWrite. Whether the next character begins a
 * line is remembered from one call to the next, so the expected lists depend on the order of the
 * writes. A recording sink keeps one entry per call, which also shows how the text was split.
 */
#include "Library/KZ/Com/TextOutAbstract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what reaches the sink, one entry per call.
class CRecordingTextOut : public KZ::ATextOut {
 public:
  std::vector<std::string> written;

 protected:
  void DoWrite(const std::string& text) override { written.push_back(text); }
};

// Overrides the string form; the formatted form must still arrive here.
class CStringFormTextOut : public CRecordingTextOut {
 public:
  using CRecordingTextOut::Write;
  std::vector<std::string> strings;

  // Noting the text before passing it on keeps it without indentation here, while the base class
  // records the indented result.
  void Write(const std::string& text) override {
    strings.push_back(text);
    CRecordingTextOut::Write(text);
  }
};

TEST(TextOutAbstract, IndentationIsWrittenAtEachLineStartAcrossWrites) {
  CRecordingTextOut out;
  out.Indent(4);
  // The explicit std::string matters: a bare literal would choose the overload that takes a
  // format.
  out.Write(std::string("a"));
  out.Write(std::string("b\nc\n"));
  out.Write(std::string("d"));
  // "b" continues the line begun by "a" and gets no spaces, while "c" follows a line feed and gets
  // four. The line feed ending the second write adds nothing yet; the spaces come with "d" in the
  // next write.
  const std::vector<std::string> expected = {"    a", "b\n    c\n", "    d"};
  EXPECT_EQ(out.written, expected);
}

TEST(TextOutAbstract, IndentNeverGoesBelowEmpty) {
  CRecordingTextOut out;
  out.Indent(4);
  // 4 - 8 stops at 0 and leaves no debt: the later Indent(2) gives two spaces, not none.
  out.Indent(-8);
  out.Write(std::string("x\n"));
  out.Indent(2);
  out.Write(std::string("y"));
  const std::vector<std::string> expected = {"x\n", "  y"};
  EXPECT_EQ(out.written, expected);
}

TEST(TextOutAbstract, ALineAlreadyBegunKeepsItsIndentation) {
  CRecordingTextOut out;
  out.Write(std::string("a"));
  out.Indent(2);
  out.Write(std::string("b\nc"));
  const std::vector<std::string> expected = {"a", "b\n  c"};
  EXPECT_EQ(out.written, expected);
}

TEST(TextOutAbstract, ACarriageReturnDoesNotEndALine) {
  CRecordingTextOut out;
  out.Indent(1);
  out.Write(std::string("a\rb\r\nc"));
  ASSERT_EQ(out.written.size(), 1u);
  EXPECT_EQ(out.written[0], " a\rb\r\n c");
}

TEST(TextOutAbstract, AnEmptyWriteReachesTheSinkAndKeepsTheLineState) {
  CRecordingTextOut out;
  out.Indent(2);
  out.Write(std::string());     // at a line start
  out.Write(std::string("a"));  // still indented
  out.Write(std::string());     // mid-line
  out.Write(std::string("b"));  // still not indented
  // An empty write at a line start must not use up the indentation, or "a" would lose its two
  // spaces.
  const std::vector<std::string> expected = {"", "  a", "", "b"};
  EXPECT_EQ(out.written, expected);
}

TEST(TextOutAbstract, FormattedWritesPassThroughTheStringForm) {
  CStringFormTextOut out;
  out.Write("%d-%s", 7, "x");
  const std::vector<std::string> expected = {"7-x"};
  EXPECT_EQ(out.strings, expected);
  EXPECT_EQ(out.written, expected);
}

TEST(TextOutAbstract, FormattedTextIsCutAfter509Characters) {
  struct SCase {
    int length;
    std::size_t kept;
  };
  const SCase cases[] = {{0, 0}, {508, 508}, {509, 509}, {510, 509}, {600, 509}, {5000, 509}};
  for (const SCase& c : cases) {
    CRecordingTextOut out;
    // An empty string padded to the given width makes a text of exactly that many spaces: width
    // 510 asks for 510 and 509 arrive.
    out.Write("%*s", c.length, "");
    ASSERT_EQ(out.written.size(), 1u) << c.length;
    EXPECT_EQ(out.written[0], std::string(c.kept, ' ')) << c.length;
  }
}

TEST(TextOutAbstract, IndentationIsAddedToTheCutFormattedText) {
  CRecordingTextOut out;
  out.Indent(4);
  // The cut comes before the indentation, so the sink receives 509 + 2 * 4 = 517 characters.
  out.Write("%s\n%0*d", "head", 600, 0);
  ASSERT_EQ(out.written.size(), 1u);
  // 509 formatted characters: "head", the line feed and 504 zeros, each line indented.
  EXPECT_EQ(out.written[0], "    head\n    " + std::string(504, '0'));
}

TEST(TextOutAbstract, ANullFormatWritesAnEmptyText) {
  CRecordingTextOut out;
  const char* noFormat = nullptr;
  out.Write(noFormat);
  const std::vector<std::string> expected = {""};
  EXPECT_EQ(out.written, expected);
}

}  // namespace
