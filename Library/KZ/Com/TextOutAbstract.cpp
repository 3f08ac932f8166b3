#include "Library/KZ/Com/TextOutAbstract.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace KZ {

ITextOut::~ITextOut() = default;

void ITextOut::Write(const char*, ...) {}

void ITextOut::Write(const std::string&) {}

void ITextOut::Indent(int) {}

ATextOut::ATextOut() : mIndentNext(true) {}

ATextOut::~ATextOut() = default;

void ATextOut::Write(const char* format, ...) {
  char buffer[kFormatLimit + 1];
  int length = 0;
  if (format != nullptr) {
    va_list arguments;
    va_start(arguments, format);
    length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
  }
  // An encoding error in the arguments writes nothing rather than a half-formatted buffer.
  length = std::clamp(length, 0, kFormatLimit);
  // Through the virtual string form, so that an override of it also sees formatted texts.
  Write(std::string(buffer, static_cast<std::size_t>(length)));
}

void ATextOut::Write(const std::string& text) {
  const std::size_t lineStarts = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::string out;
  out.reserve(text.size() + lineStarts * mIndentation.size());
  for (const char c : text) {
    if (mIndentNext) {
      out += mIndentation;
    }
    out += c;
    mIndentNext = (c == '\n');
  }
  DoWrite(out);
}

void ATextOut::Indent(int indentWidth) {
  const long long width = static_cast<long long>(mIndentation.size()) + indentWidth;
  mIndentation.assign(static_cast<std::size_t>(std::max(0LL, width)), ' ');
}

void ATextOut::DoWrite(const std::string&) {}

}  // namespace KZ
