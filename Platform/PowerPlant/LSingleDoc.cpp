/*
 * Ties a document to the window and file it owns, naming itself after the file first and the
 * window second.
 */
#include "Platform/PowerPlant/LSingleDoc.h"

#include <cstring>

LSingleDoc::LSingleDoc(LCommander* superCommander) : LDocument(superCommander) {}

LSingleDoc::~LSingleDoc() {
  delete mWindow;
  mWindow = nullptr;
  delete mFile;
  mFile = nullptr;
}

StringPtr LSingleDoc::GetDescriptor(Str255 outDescriptor) const {
  outDescriptor[0] = 0;
  if (mFile) {
    FSSpec spec;
    mFile->GetSpecifier(spec);
    // The extra byte is the length byte in front of the name.
    std::memcpy(outDescriptor, spec.name, static_cast<std::size_t>(spec.name[0]) + 1);
  } else if (mWindow) {
    mWindow->GetDescriptor(outDescriptor);
  }
  return outDescriptor;
}

Boolean LSingleDoc::UsesFileSpec(const FSSpec& fileSpec) const { return mFile && mFile->UsesSpecifier(fileSpec); }

void LSingleDoc::MakeCurrent() {
  if (mWindow) mWindow->Select();
}

Boolean LSingleDoc::AllowSubRemoval(LCommander* sub) {
  if (mWindow && sub == static_cast<LCommander*>(mWindow)) {
    AttemptClose(true);
    // The window's own removal is refused in either case; AttemptClose decides what closes.
    return false;
  }
  return true;
}
