// The library document: a ".mql" patch list in a library window.
#pragma once

#include "librarian/app/LibrarianDocBase.h"
#include "librarian/model/FileDocument.h"

class CImageDocument;
class CParamTableView;

class CLibrarianDoc : public CLibrarianDocBase {
 public:
  // New, untitled and empty.
  explicit CLibrarianDoc(LCommander* superCommander);
  // Read from the file; a document whose read failed ends up without a file (its opener closes it).
  CLibrarianDoc(LCommander* superCommander, const FSSpec& fileSpec);
  // New and untitled, holding copies of the source's patches, marked modified.
  CLibrarianDoc(LCommander* superCommander, CImageDocument* source);
  ~CLibrarianDoc() override;

  Boolean ObeyCommand(CommandT command, void* ioParam) override;

  OSType GetFileType() const override { return kFileType; }
  OSType GetAppCreator() const override { return kFileType; }
  ConstStringPtr GetDefaultExtension() const override;
  ConstStringPtr GetWindowTitle() const override;
  CommandT GetCommandTypeDuplicate() const override { return FourCC("Dupl"); }
  bool ReadFile(std::string path) override { return mData.ReadDocument(path); }
  bool WriteFile(std::string path) override { return mData.WriteDocument(path); }
  bool IsDirty() const override { return mIsModified; }
  void SetDirty(bool dirty) override;
  void UpdateTableContents(bool refresh) override;
  void SaveWindowRect() override;

  CFileDocument& GetData() { return mData; }
  CParamTableView* GetTableView() const { return mTableView; }

 private:
  enum class EOrigin { New, File, Copy };
  void Construct(EOrigin origin, const FSSpec* fileSpec, CImageDocument* source);

  static constexpr OSType kFileType = 0x004D514C;  // "MQL" with a zero high byte

  CFileDocument mData;
  CParamTableView* mTableView = nullptr;  // the window's
  mutable Str255 mWindowTitle = {};
};
