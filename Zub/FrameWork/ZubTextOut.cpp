/*
 * Turns formatted or plain text into indented output and hands it to a sink that derived classes
 * supply. The formatted Write builds a string and passes it to the string Write, which inserts the
 * indentation and calls DoWrite once. Whether the output stands at a line start is remembered
 * between calls, so one line can be built from several writes.
 */
#include "Zub/FrameWork/ZubTextOut.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

void CZubTextOut::Write(const char* format, ...) {
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
      text.resize(static_cast<std::size_t>(length) + 1);
      std::vsnprintf(text.data(), text.size(), format, args);
      text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
  }
  Write(text);
}

void CZubTextOut::Write(const std::string& text) {
  std::string out;
  out.reserve(text.size() + mIndentation.size());
  for (const char c : text) {
    // Added only when a character follows: with two spaces, "a\nb\n" becomes "  a\n  b\n" and the
    // next write starts indented.
    if (mAtLineStart) out += mIndentation;
    out += c;
    mAtLineStart = (c == '\n');
  }
  DoWrite(out);
}

void CZubTextOut::Indent(int width) {
  const long length = std::max(0L, static_cast<long>(mIndentation.size()) + width);
  mIndentation.assign(static_cast<std::size_t>(length), ' ');
}

SInt32 CZubTextOut::Dialog(EDialogType, const std::string&, EDialogIcon) { return DialogResultOk; }

void CZubTextOut::DoWrite(const std::string&) {}

void CZubTextOutBuffer::Flush(CZubTextOut* target) {
  // Taken out first: the target may be this very buffer.
  std::string text;
  text.swap(mText);
  if (target && !text.empty()) target->Write(text);
  // When target is this buffer, the Write above has just stored the text again.
  mText.clear();
}

void CZubTextOutBuffer::DoWrite(const std::string& text) { mText = text; }

void CZubTextOutStringStream::DoWrite(const std::string& text) {
  std::ostream::write(text.data(), static_cast<std::streamsize>(text.size()));
}

CZubTextOutFStream::CZubTextOutFStream(const std::string& path, std::ios_base::openmode mode)
    : std::ofstream(path, mode | std::ios_base::out) {}

void CZubTextOutFStream::DoWrite(const std::string& text) {
  std::ostream::write(text.data(), static_cast<std::streamsize>(text.size()));
}
