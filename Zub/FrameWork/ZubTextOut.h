// The framework's text output channel: formatted, indented writing into a sink that derived classes provide.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "Platform/Toolbox/MacTypes.h"

class CZubTextOut {
 public:
  // The buttons of a dialog.
  enum EDialogType : SInt32 { DialogOk = 0, DialogOkCancel = 1, DialogYesNo = 2, DialogYesNoCancel = 3 };
  // Its icon; any value other than the first three shows no icon.
  enum EDialogIcon : SInt32 { IconNote = 0, IconCaution = 1, IconStop = 2, IconPlain = 3 };
  // What Dialog returns: the button the user chose.
  enum EDialogResult : SInt32 { DialogResultOk = 0, DialogResultCancel = 1, DialogResultYes = 2, DialogResultNo = 3 };

  CZubTextOut() = default;
  virtual ~CZubTextOut() = default;
  CZubTextOut(const CZubTextOut&) = delete;
  CZubTextOut& operator=(const CZubTextOut&) = delete;

  // Formats without any length limit and hands the result to Write(const std::string&).
  virtual void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Adds the indentation at every line start and passes the whole text to DoWrite in one call.
  virtual void Write(const std::string& text);
  // Widens (or, when negative, narrows) the indentation; it never goes below empty.
  virtual void Indent(int width);
  // Asks the user; this base shows nothing and answers DialogResultOk.
  virtual SInt32 Dialog(EDialogType type, const std::string& text, EDialogIcon icon);

  const std::string& GetIndentation() const { return mIndentation; }
  bool IsAtLineStart() const { return mAtLineStart; }

 protected:
  // The sink; this base discards the text.
  virtual void DoWrite(const std::string& text);

 private:
  std::string mIndentation;
  bool mAtLineStart = true;
};

// Keeps only the last text written until it is flushed into another output.
class CZubTextOutBuffer : public CZubTextOut {
 public:
  // Writes the kept text to target (when there is one and the text is not empty); the buffer is empty afterwards.
  void Flush(CZubTextOut* target);
  const std::string& GetText() const { return mText; }

 protected:
  void DoWrite(const std::string& text) override;

 private:
  std::string mText;
};

// Text output into a string stream; str() gives everything written.
class CZubTextOutStringStream : public std::ostringstream, public CZubTextOut {
 public:
  CZubTextOutStringStream() = default;

 protected:
  void DoWrite(const std::string& text) override;
};

// Text output into a file.
class CZubTextOutFStream : public std::ofstream, public CZubTextOut {
 public:
  CZubTextOutFStream() = default;
  explicit CZubTextOutFStream(const std::string& path, std::ios_base::openmode mode = std::ios_base::out);

 protected:
  void DoWrite(const std::string& text) override;
};
