// A document with one window and at most one file. The window's close box closes the document; the
// document deletes the window and the file with itself.
#pragma once

#include "Platform/PowerPlant/LDocument.h"
#include "Platform/PowerPlant/LFile.h"
#include "Platform/PowerPlant/LWindow.h"

class LSingleDoc : public LDocument {
 public:
  explicit LSingleDoc(LCommander* superCommander);
  ~LSingleDoc() override;

  LWindow* GetWindow() const { return mWindow; }
  LFile* GetFile() const { return mFile; }

  // The file's name when the document has a file, else the window's title.
  StringPtr GetDescriptor(Str255 outDescriptor) const override;
  Boolean UsesFileSpec(const FSSpec& fileSpec) const override;
  void MakeCurrent() override;
  // The window asks to close: the document closes instead (asking about unsaved changes).
  Boolean AllowSubRemoval(LCommander* sub) override;

 protected:
  LWindow* mWindow = nullptr;
  LFile* mFile = nullptr;
};
