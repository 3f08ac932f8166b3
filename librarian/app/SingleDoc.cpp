/*
 * Runs Save As for a document with one file: it asks for a name and place, refuses a file that
 * another document uses, then saves in place or writes a new file. The designator outlives
 * AskSaveAs in mDesignator because its CompleteSave comes later, at a following Save As to another
 * file or in the destructor.
 */
#include "librarian/app/SingleDoc.h"

#include "LibMac/Utility/FileUtils.h"
#include "Platform/PowerPlant/LString.h"
#include "Zub/FrameWork/ZubError.h"
#include "librarian/model/DefaultLocation.h"
#include "librarian/model/MessageCodes.h"

namespace {}  // namespace

CSingleDoc::CSingleDoc(LCommander* superCommander) : LSingleDoc(superCommander) {}

CSingleDoc::~CSingleDoc() {
  TakeOffDuty();
  if (mFile != nullptr && mDesignator) {
    try {
      // Both forks are closed first, so that the save is completed on a file this document no
      // longer holds open.
      mFile->CloseDataFork();
      mFile->CloseResourceFork();
      mDesignator->CompleteSave();
    } catch (...) {
      // Nothing can be done about a file that will not close while the document goes away.
    }
  }
  mDesignator.reset();
}

Boolean CSingleDoc::IsAlreadyOpen(const FSSpec& fileSpec) const {
  const TArray<LDocument*>& documents = GetDocumentList();
  for (ArrayIndexT i = 1; i <= documents.GetCount(); ++i) {
    LDocument* const document = documents[i];
    // Skipping this document lets it save over its own file.
    if (document == this) continue;
    const auto* const single = dynamic_cast<const LSingleDoc*>(document);
    if (single == nullptr || single->GetFile() == nullptr) continue;
    if (single->GetFile()->SpecifierExists() && single->GetFile()->UsesSpecifier(fileSpec)) return true;
  }
  return false;
}

Boolean CSingleDoc::AskSaveAs(FSSpec& outFileSpec, Boolean) {
  auto designator = std::make_unique<CCustomFileDesignator>();
  designator->SetFileType(GetFileType());

  LStr255 name;
  GetDescriptor(name);
  if (!UFileUtils::IsExistFileExtension(name)) name.Append(GetDefaultExtension());

  FSSpec location{};
  if (mFile != nullptr) {
    mFile->GetSpecifier(location);
  } else {
    location.vRefNum = 1;
    LoadDefaultLocation(location, kDefaultLocationDataFile);
  }
  if (!designator->AskDesignateFile(name, location)) return false;

  designator->GetFileSpec(outFileSpec);
  if (IsAlreadyOpen(outFileSpec)) {
    HandleErrorS(MessageFileInUse);
    return false;
  }

  // Replacing the document's own file is an ordinary save to the file it already has, so it takes
  // DoSave rather than DoAESave.
  if (designator->IsReplacing() && mFile != nullptr && mFile->UsesSpecifier(outFileSpec)) {
    mDesignator = std::move(designator);
    try {
      DoSave();
    } catch (...) {
      return false;
    }
  } else {
    // The file being replaced stays until the new one is complete: the library file writer swaps it in.
    try {
      DoAESave(outFileSpec, FourCC("****"));
    } catch (...) {
      return false;
    }
    // Completes the save of the previous designator before the new one takes its place. If
    // DoAESave threw, this is not reached and the previous one stays pending.
    if (mDesignator) mDesignator->CompleteSave(kNavTranslateInPlace);
    mDesignator = std::move(designator);
  }
  // Reached only after a successful save, so a cancelled or failed one does not change the
  // remembered location.
  SaveDefaultLocation(outFileSpec, kDefaultLocationDataFile);
  return true;
}
