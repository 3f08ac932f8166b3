// A library document of the application: its window title with the modified marker, reading and writing
// its file by path, and the names of new documents.
#pragma once

#include <string>

#include "librarian/app/SingleDoc.h"

class CLibrarianDocBase : public CSingleDoc {
 public:
  explicit CLibrarianDocBase(LCommander* superCommander);

  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  // The modified flag follows IsDirty(); every query refreshes the title.
  Boolean IsModified() override;
  void SetModified(Boolean modified) override;
  // The class library's descriptor; an untitled document's name without its trailing "*".
  StringPtr GetDescriptor(Str255 outDescriptor) const override;
  void DoAESave(FSSpec& fileSpec, OSType fileType) override;
  void DoSave() override;

  virtual void UpdateWindowModified();
  virtual bool OpenFile(const FSSpec& fileSpec);
  virtual void NameNewDoc();
  virtual bool ReadFile(std::string path) = 0;
  virtual bool WriteFile(std::string path) = 0;
  virtual ConstStringPtr GetWindowTitle() const = 0;
  virtual OSType GetAppCreator() const = 0;
  virtual void SaveWindowRect() = 0;
  virtual CommandT GetCommandTypeDuplicate() const = 0;
  virtual bool IsDirty() const = 0;
  virtual void SetDirty(bool dirty) = 0;
  virtual void UpdateTableContents(bool refresh) = 0;

 protected:
  // The window's title and Window menu item become the file's name, and the proxy shows the file.
  void TakeFileName(const FSSpec& fileSpec);

 private:
  // New, Duplicate and every import share it; never reset.
  static SInt32 sNewDocumentCount;
};
