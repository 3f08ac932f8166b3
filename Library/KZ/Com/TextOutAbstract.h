#pragma once

#include <string>

namespace KZ {

// A text output channel; every body here does nothing.
class ITextOut {
 public:
  virtual ~ITextOut();

  __attribute__((format(printf, 2, 3))) virtual void Write(const char* format, ...);
  virtual void Write(const std::string& text);
  virtual void Indent(int indentWidth);
};

// Indents every line it writes and hands each write to DoWrite in one piece.
class ATextOut : public ITextOut {
 public:
  // Formatted text is cut after this many characters.
  static constexpr int kFormatLimit = 509;

  ATextOut();
  ~ATextOut() override;

  __attribute__((format(printf, 2, 3))) void Write(const char* format, ...) override;
  void Write(const std::string& text) override;
  void Indent(int indentWidth) override;

 protected:
  virtual void DoWrite(const std::string& text);

 private:
  std::string mIndentation;
  bool mIndentNext;
};

}  // namespace KZ
