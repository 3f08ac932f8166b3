/*
 * Makes a library document together with its window, for a new list, a file or a copy of another
 * document's patches. All three constructors go through one routine, which creates the window,
 * joins it to the document's data and then fills in the content. File handling, title marks and
 * saving come from the base class, which calls back into the overrides here for reading, writing
 * and the table.
 */
#include "librarian/app/LibrarianDoc.h"

#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Resources.h"
#include "librarian/app/LibraryWindow.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/WindowBounds.h"
#include "librarian/model/ImageDocument.h"
#include "librarian/model/Patch.h"

namespace {

constexpr ResIDT kLibraryWindowID = 2001;
constexpr ResIDT kNewDocumentStrings = 1000;
constexpr auto& kExtension = ".mql"_pstr;
constexpr SInt16 kSystemDisk = -32768;

}  // namespace

CLibrarianDoc::CLibrarianDoc(LCommander* superCommander) : CLibrarianDocBase(superCommander) {
  Construct(EOrigin::New, nullptr, nullptr);
}

CLibrarianDoc::CLibrarianDoc(LCommander* superCommander, const FSSpec& fileSpec) : CLibrarianDocBase(superCommander) {
  Construct(EOrigin::File, &fileSpec, nullptr);
}

CLibrarianDoc::CLibrarianDoc(LCommander* superCommander, CImageDocument* source) : CLibrarianDocBase(superCommander) {
  if (source == nullptr) throw err_NilPointer;
  Construct(EOrigin::Copy, nullptr, source);
}

CLibrarianDoc::~CLibrarianDoc() = default;

void CLibrarianDoc::Construct(EOrigin origin, const FSSpec* fileSpec, CImageDocument* source) {
  mWindow = LWindow::CreateWindow(kLibraryWindowID, this);
  if (mWindow == nullptr) throw err_AssertFailed;
  if (origin == EOrigin::File) WindowBounds::Restore(*mWindow, WindowBounds::kDocumentWindowKey);

  auto* const window = dynamic_cast<CLibraryWindow*>(mWindow);
  if (window == nullptr) throw err_NilPointer;
  window->SetZubDocument(&mData);
  // The table view has to be known before OpenFile or SetDirty runs, since SetDirty and
  // UpdateTableContents do nothing while mTableView is null.
  mTableView = window->GetTableView();
  if (mTableView == nullptr) throw err_NilPointer;

  if (origin == EOrigin::File) {
    OpenFile(*fileSpec);
  } else {
    NameNewDoc();
    // An untitled document has no file to take a title-bar icon from, so creator and type choose
    // it.
    SetWindowProxyCreatorAndType(mWindow->GetMacWindow(), GetAppCreator(), GetFileType(), kSystemDisk);
  }
  if (origin == EOrigin::Copy) {
    SetDirty(true);
    CConcreteParameterArray<CPatch>& patches = *mData.GetParameterArray();
    // Each patch becomes a new object, so the two documents do not share them; parameters that are
    // not CPatch are left out.
    for (const CParameter* const parameter : *source->GetParameterArray()) {
      if (const auto* const patch = dynamic_cast<const CPatch*>(parameter))
        patches.push_back(std::make_unique<CPatch>(*patch));
    }
  }
  window->UpdateTableContents(false);
  mWindow->Show();
}

Boolean CLibrarianDoc::ObeyCommand(CommandT command, void* ioParam) {
  if (command == GetCommandTypeDuplicate()) {
    new CLibrarianDoc(GetSuperCommander(), &mData);
    return true;
  }
  return CLibrarianDocBase::ObeyCommand(command, ioParam);
}

ConstStringPtr CLibrarianDoc::GetDefaultExtension() const { return kExtension; }

ConstStringPtr CLibrarianDoc::GetWindowTitle() const {
  // The text sits in a member buffer, so the returned pointer is good only while this document
  // lives.
  GetIndString(mWindowTitle, kNewDocumentStrings, 1);
  return mWindowTitle;
}

void CLibrarianDoc::SetDirty(bool dirty) {
  if (mTableView != nullptr) mTableView->SetDirty(dirty);
}

void CLibrarianDoc::UpdateTableContents(bool refresh) {
  if (mTableView != nullptr) mTableView->UpdateTableContents(refresh);
}

void CLibrarianDoc::SaveWindowRect() {
  if (mWindow != nullptr) WindowBounds::Store(*mWindow, WindowBounds::kDocumentWindowKey);
}
