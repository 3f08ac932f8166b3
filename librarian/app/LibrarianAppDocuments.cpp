// The application's library documents: New, Open, and the three imports of older models' files.
#include <fstream>

#include "LibMac/PP/Supports/CCustomFilterChooser.h"
#include "LibMac/Utility/FileUtils.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubWaitCursor.h"
#include "librarian/app/LibrarianApp.h"
#include "librarian/app/LibrarianDoc.h"
#include "librarian/import/Domain.h"
#include "librarian/import/KZ3Importer.h"
#include "librarian/import/KZMImporter.h"
#include "librarian/import/Patch.h"
#include "librarian/import/PatchTail.h"
#include "librarian/import/Reader.h"
#include "librarian/model/DefaultLocation.h"
#include "librarian/model/Domain.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/MessageCodes.h"
#include "librarian/model/Patch.h"

namespace {

constexpr ResIDT kOpenDialogItems = 11001;
constexpr SInt32 kShowAllCheckBox = 1;

// The remembered folder of a dialog, or volume 1, folder 0 when none is stored; the name is not used.
FSSpec DefaultFolder(const unsigned char* tag) {
  FSSpec location{};
  location.vRefNum = 1;
  LoadDefaultLocation(location, tag);
  // The name is a Pascal string, so a zero length byte empties it and leaves only the volume and
  // folder.
  location.name[0] = 0;
  return location;
}

// One file from the filtered open dialog, starting in location; false when cancelled.
bool ChooseFile(OSType fileType, const std::string& extension, const FSSpec& location, FSSpec& outFile) {
  CCustomFilterChooser chooser(kOpenDialogItems, kShowAllCheckBox);
  return chooser.AskOpenOneFile({fileType}, {extension}, outFile, location, false);
}

}  // namespace

LDocument* CLibrarianApp::MakeNewDocument() { return new CLibrarianDoc(this); }

void CLibrarianApp::OpenDocument(FSSpec* fileSpec) {
  if (fileSpec == nullptr) return;
  // A file that is already open has its document made current instead of being loaded twice.
  // TArray counts from 1, hence the loop bounds.
  const TArray<LDocument*>& documents = LDocument::GetDocumentList();
  for (ArrayIndexT i = 1; i <= documents.GetCount(); ++i) {
    LDocument* const document = documents[i];
    if (dynamic_cast<CLibrarianDoc*>(document) != nullptr && document->UsesFileSpec(*fileSpec)) {
      document->MakeCurrent();
      return;
    }
  }
  // OpenFile creates the LFile only after a successful read, so a null GetFile afterwards marks a
  // document whose read failed.
  auto* const document = new CLibrarianDoc(this, *fileSpec);
  // The reader has buffered its message; it shows after this event.
  if (document->GetFile() == nullptr) document->AttemptClose(false);
}

void CLibrarianApp::ChooseDocument() {
  // The remembered folder is the starting point, and the folder of the active document replaces it
  // when that document has a file still on disk. An active document without one leaves the
  // remembered folder in place, and the search ends there.
  FSSpec location = DefaultFolder(kDefaultLocationDataFile);
  const TArray<LDocument*>& documents = LDocument::GetDocumentList();
  for (ArrayIndexT i = 1; i <= documents.GetCount(); ++i) {
    LDocument* const document = documents[i];
    const auto* const single = dynamic_cast<const LSingleDoc*>(document);
    if (single == nullptr || single->GetWindow() == nullptr || !single->GetWindow()->IsActive()) continue;
    if (single->GetFile() != nullptr && single->GetFile()->SpecifierExists()) {
      single->GetFile()->GetSpecifier(location);
      location.name[0] = 0;
    }
    break;
  }
  FSSpec file{};
  if (!ChooseFile(kCreator, CDomain::GetDataFileExtensionName(), location, file)) return;
  SaveDefaultLocation(file, kDefaultLocationDataFile);
  // Opening goes through an Apple event, so a file chosen here reaches OpenDocument the same way
  // as one opened from the Finder.
  SendAEOpenDoc(file);
}

// ---- Imports -------------------------------------------------------------------------------------------------

void CLibrarianApp::MakeImportedDocument(CImageDocument& source) { new CLibrarianDoc(this, &source); }

// Importer has to offer Convert, which takes a path and reports success, and GetTarget, which
// gives the converted image document. The importer ends with this call, so the new document must
// hold copies. The folder is remembered only after a successful conversion.
template <class Importer>
void CLibrarianApp::ImportWithImporter(OSType fileType, const char* extension, const unsigned char* folderTag) {
  FSSpec file{};
  if (!ChooseFile(fileType, extension, DefaultFolder(folderTag), file)) return;
  CZubWaitCursor waitCursor(1000);
  std::string path;
  UFileUtils::GetFullPathString(file, path, true);
  Importer importer;
  if (!importer.Convert(path)) {
    HandleErrorS(MessageNotLoaded);
    return;
  }
  MakeImportedDocument(importer.GetTarget());
  SaveDefaultLocation(file, folderTag);
}

void CLibrarianApp::HandleImportKZM() { ImportWithImporter<CKZMImporter>(FourCC("KzmL"), ".kzl", kDefaultLocationKZM); }

void CLibrarianApp::HandleImportKZ3() {
  ImportWithImporter<KZPL::CKZ3Importer>(FourCC("Midi"), ".mid", kDefaultLocationKZ3);
}

void CLibrarianApp::HandleImportKZ4P() {
  FSSpec file{};
  if (!ChooseFile(FourCC("Midi"), ".mid", DefaultFolder(kDefaultLocationKZ4P), file)) return;
  if (ImportKZ4P(file)) SaveDefaultLocation(file, kDefaultLocationKZ4P);
}

bool CLibrarianApp::ImportKZ4P(FSSpec& file) {
  std::string path;
  UFileUtils::GetFullPathString(file, path, true);
  std::ifstream stream(path, std::ios::binary);
  KZPL::CReader* const reader = KZPL::Domain().GetReader();
  KZPL::CConcreteParameterArray<KZPL::CPatch> source;
  // The tests run left to right, so ReadSmf is not reached with an unopened file or without a
  // reader. All three failures give the same message.
  if (!stream || reader == nullptr || !reader->ReadSmf(stream, source)) {
    HandleErrorS(MessageNotLoaded);
    return false;
  }
  // The patches are converted inside source first; RunPatchTail then fills target from them. The
  // target is a local object, and MakeImportedDocument copies its patches before it goes out of
  // scope.
  KZPL::CDomain::ConvertToEach(source, KZPL::CDomain::kConvertKZ4ToKZMax);

  CFileDocument target;
  KZPL::RunPatchTail(source, *target.GetParameterArray(), false);
  MakeImportedDocument(target);
  return true;
}
