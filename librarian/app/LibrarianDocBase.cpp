/*
 * Ties a document's file, its modified state and its window title together. Opening and saving
 * work through paths given to the derived class, and a failed write travels up as an exception so
 * that a save under a new name can be rolled back. An asterisk at the end of the title marks a
 * modified document, and it is stripped again when the name of an untitled document is asked for.
 */
#include "librarian/app/LibrarianDocBase.h"

#include "LibMac/Utility/FileUtils.h"
#include "Platform/PowerPlant/LString.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubWaitCursor.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/model/MessageCodes.h"

namespace {

void InsertIntoWindowMenu(const LWindow* window) {
  if (CWindowMenu::sWindowMenu != nullptr && window != nullptr) CWindowMenu::sWindowMenu->InsertWindow(window);
}

}  // namespace

SInt32 CLibrarianDocBase::sNewDocumentCount = 0;

CLibrarianDocBase::CLibrarianDocBase(LCommander* superCommander) : CSingleDoc(superCommander) {}

void CLibrarianDocBase::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                          Str255 outName) {
  if (command == GetCommandTypeDuplicate()) {
    outEnabled = true;
    return;
  }
  CSingleDoc::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

Boolean CLibrarianDocBase::IsModified() {
  mIsModified = IsDirty();
  UpdateWindowModified();
  return mIsModified;
}

void CLibrarianDocBase::SetModified(Boolean modified) {
  CSingleDoc::SetModified(modified);
  UpdateWindowModified();
}

StringPtr CLibrarianDocBase::GetDescriptor(Str255 outDescriptor) const {
  CSingleDoc::GetDescriptor(outDescriptor);
  // Byte 0 is the length, so lowering it drops the last character: "untitled*" goes from length 9
  // to 8.
  if (!IsSpecified() && outDescriptor[0] > 0 && outDescriptor[outDescriptor[0]] == '*') --outDescriptor[0];
  return outDescriptor;
}

void CLibrarianDocBase::UpdateWindowModified() {
  if (mWindow == nullptr) return;
  SetWindowModified(mWindow->GetMacWindow(), mIsModified);
  LStr255 title;
  GetDescriptor(title);
  // A document with a file gets the mark even if the file's own name ends in an asterisk, so "a*"
  // becomes "a**".
  if (mIsModified && (IsSpecified() || !title.EndsWith(LStr255("*")))) {
    title += '*';
  } else if (!mIsModified && !IsSpecified() && title.EndsWith(LStr255("*"))) {
    title.Remove(title.Length(), 1);
  }
  LStr255 current;
  mWindow->GetDescriptor(current);
  if (!(current == title)) mWindow->SetDescriptor(title);
}

void CLibrarianDocBase::TakeFileName(const FSSpec& fileSpec) {
  if (mWindow == nullptr) return;
  mWindow->SetDescriptor(fileSpec.name);
  InsertIntoWindowMenu(mWindow);
  SetWindowProxyFSSpec(mWindow->GetMacWindow(), &fileSpec);
}

bool CLibrarianDocBase::OpenFile(const FSSpec& fileSpec) {
  // The old file object goes first, so a failed read leaves mFile null, which the application's
  // OpenDocument takes as failure.
  delete mFile;
  mFile = nullptr;
  std::string path;
  UFileUtils::GetFullPathString(fileSpec, path, true);
  if (!ReadFile(path)) return false;
  TakeFileName(fileSpec);
  SetSpecified(true);
  SetDirty(false);
  mFile = new LFile(fileSpec);
  UpdateTableContents(true);
  return true;
}

void CLibrarianDocBase::NameNewDoc() {
  LStr255 title(GetWindowTitle());
  // The first title has no number and the second gets 1: "untitled", "untitled1", "untitled2". The
  // count is shared by all documents, and copies and imports raise it too.
  if (sNewDocumentCount > 0) title += LStr255(sNewDocumentCount);
  ++sNewDocumentCount;
  if (mWindow == nullptr) return;
  mWindow->SetDescriptor(title);
  InsertIntoWindowMenu(mWindow);
}

void CLibrarianDocBase::DoSave() {
  CZubWaitCursor waitCursor(1000);
  FSSpec spec{};
  if (mFile != nullptr) mFile->GetSpecifier(spec);
  std::string path;
  UFileUtils::GetFullPathString(spec, path, true);
  // The writer has buffered its message already.
  if (!WriteFile(path)) throw err_AssertFailed;
  SetDirty(false);
  if (mWindow != nullptr) SetWindowModified(mWindow->GetMacWindow(), false);
  SaveWindowRect();
}

void CLibrarianDocBase::DoAESave(FSSpec& fileSpec, OSType fileType) {
  // The document keeps its former file until the chosen one could be made, so that a later Save writes
  // where the title says.
  auto file = std::make_unique<LFile>(fileSpec);
  // Noted before the file is made, so that a rollback deletes only a file created here and not one
  // that already existed.
  const bool created = !file->SpecifierExists();
  if (created) {
    try {
      file->CreateNewDataFile(GetAppCreator(), fileType == FourCC("****") ? GetFileType() : fileType, smSystemScript);
    } catch (...) {
      HandleErrorS(MessageNotSaved);
      throw;
    }
  }
  LFile* const former = mFile;
  // DoSave writes to the file mFile names, so the new one is put in place first; the former one is
  // deleted only after the write succeeded.
  mFile = file.release();
  try {
    DoSave();
  } catch (...) {
    delete mFile;
    mFile = former;
    // An empty file of our own making would only fail to open later.
    if (created) FSpDelete(&fileSpec);
    throw;
  }
  delete former;
  TakeFileName(fileSpec);
  SetSpecified(true);
}
