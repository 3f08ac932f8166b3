/*
 * Keeps the process's list of documents and carries out their close, quit, save and revert
 * commands. A document joins the list in its constructor and leaves it in its destructor.
 * AttemptClose and AttemptQuitSelf share the same path: the prompt of AskSaveChanges where one is
 * due, then SaveForClose, then Close. Close deletes the object, so a caller must not touch the
 * document once either of them has gone through. The real saving is left to overrides of DoSave
 * and AskSaveAs.
 */
#include "Platform/PowerPlant/LDocument.h"

#include <string>

#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/Dialogs.h"

namespace {

// A static inside the function is built on first use, so the list is there however early the first
// document is made.
TArray<LDocument*>& DocumentList() {
  static TArray<LDocument*> documents;
  return documents;
}

// The prompt's texts in the language of the bundle's localisation, as UTF-8.
struct SPromptTexts {
  // This pattern and the next hold one %s for the document's name; the other texts are shown as
  // they stand.
  const char* closing;
  const char* quitting;
  const char* explanation;
  const char* save;
  const char* cancel;
  const char* dontSave;
};

const SPromptTexts& PromptTexts() {
  static const SPromptTexts english{"Do you want to save the changes you made in the document \"%s\"?",
                                    "Do you want to save the changes you made in the document \"%s\" before quitting?",
                                    "Your changes will be lost if you don't save them.",
                                    "Save",
                                    "Cancel",
                                    "Don't Save"};
  static const SPromptTexts japanese{"書類「%s」に加えた変更を保存しますか?",
                                     "終了する前に、書類「%s」に加えた変更を保存しますか?",
                                     "保存しないと、変更内容は失われます。",
                                     "保存",
                                     "キャンセル",
                                     "保存しない"};
  return GetBundleLocalization() == "Japanese" ? japanese : english;
}

// Replaces the first %s by plain search, not by printf, so a percent sign in the name stays
// ordinary text. A pattern without %s comes back unchanged.
std::string Substitute(const char* pattern, const std::string& name) {
  std::string text = pattern;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace

LDocument::LDocument(LCommander* superCommander) : LCommander(superCommander) { DocumentList().AddItem(this); }

LDocument::~LDocument() { DocumentList().Remove(this); }

const TArray<LDocument*>& LDocument::GetDocumentList() { return DocumentList(); }

Boolean LDocument::IsModified() { return mIsModified; }

void LDocument::SetModified(Boolean modified) {
  mIsModified = modified;
  // Save and Revert are enabled according to mIsModified, so the command status has to be worked
  // out again.
  SetUpdateCommandStatus(true);
}

StringPtr LDocument::GetDescriptor(Str255 outDescriptor) const {
  outDescriptor[0] = 0;
  return outDescriptor;
}

Boolean LDocument::UsesFileSpec(const FSSpec&) const { return false; }

void LDocument::AttemptClose(Boolean) {
  if (IsModified()) {
    switch (AskSaveChanges(false)) {
      case answer_Save:
        // A save that failed or was cancelled leaves the document open with its changes.
        if (!SaveForClose()) return;
        break;
      case answer_DontSave: break;
      case answer_Cancel:
      default: return;
    }
  }
  Close();
}

// The document must have been made with new. The destructor takes it off the list.
void LDocument::Close() { delete this; }

Boolean LDocument::AttemptQuitSelf(SInt32 saveOption) {
  if (IsModified()) {
    // The starting answer holds for any option other than kAEAsk and kAEYes: the changes are
    // dropped without a prompt. Returning false below keeps the document open and reports that it
    // did not agree to quit.
    ESaveAnswer answer = answer_DontSave;
    if (saveOption == kAEAsk) {
      answer = AskSaveChanges(true);
    } else if (saveOption == kAEYes) {
      answer = answer_Save;
    }
    if (answer == answer_Cancel) return false;
    if (answer == answer_Save && !SaveForClose()) return false;
  }
  Close();
  return true;
}

// Exceptions from DoSave or AskSaveAs become false here, so that both callers keep the document
// open. DoSave has no result, so returning normally counts as saved.
Boolean LDocument::SaveForClose() {
  try {
    if (IsSpecified()) {
      DoSave();
      return true;
    }
    FSSpec fileSpec;
    return AskSaveAs(fileSpec, true);
  } catch (...) {
    return false;
  }
}

void LDocument::DoAESave(FSSpec&, OSType) {}

Boolean LDocument::AskSaveAs(FSSpec&, Boolean) { return false; }

void LDocument::SendAESaveAs(FSSpec& fileSpec, OSType fileType, Boolean execute) {
  if (execute) DoAESave(fileSpec, fileType);
}

LDocument::ESaveAnswer LDocument::AskSaveChanges(Boolean quitting) {
  Str255 name;
  GetDescriptor(name);
  const SPromptTexts& texts = PromptTexts();
  // A Str255 starts with its length: for a name of 4 bytes, name[0] is 4 and the text is name[1]
  // to name[4].
  const std::string utf8Name = QDTextToUTF8(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  AlertStdUTF8AlertParamRec params;
  params.movable = true;
  // Save sits on the OK button, Don't Save on the other button; the switch on itemHit below relies
  // on this pairing.
  params.defaultText = texts.save;
  params.cancelText = texts.cancel;
  params.otherText = texts.dontSave;
  params.defaultButton = kAlertStdAlertOKButton;
  params.cancelButton = kAlertStdAlertCancelButton;
  SInt16 itemHit = kAlertStdAlertCancelButton;
  if (StandardAlertUTF8(kAlertCautionAlert, Substitute(quitting ? texts.quitting : texts.closing, utf8Name),
                        texts.explanation, &params, &itemHit) != noErr) {
    // If the alert cannot be shown, the user has chosen nothing, so the answer is the one that
    // neither saves nor loses the changes.
    return answer_Cancel;
  }
  switch (itemHit) {
    case kAlertStdAlertOKButton: return answer_Save;
    case kAlertStdAlertOtherButton: return answer_DontSave;
    default: return answer_Cancel;
  }
}

Boolean LDocument::ObeyCommand(CommandT command, void* ioParam) {
  switch (command) {
    // The document may be deleted when AttemptClose returns, so no member may be used after it.
    case cmd_Close: AttemptClose(true); return true;
    case cmd_Save:
      if (IsSpecified()) {
        DoSave();
      } else {
        FSSpec fileSpec;
        AskSaveAs(fileSpec, true);
      }
      return true;
    case cmd_SaveAs: {
      FSSpec fileSpec;
      AskSaveAs(fileSpec, true);
      return true;
    }
    case cmd_Revert: DoRevert(); return true;
    default: return LCommander::ObeyCommand(command, ioParam);
  }
}

void LDocument::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                  Str255 outName) {
  switch (command) {
    case cmd_Close:
    case cmd_SaveAs: outEnabled = true; return;
    // A document without a file can be saved even when unmodified. Revert needs both: changes to
    // drop and a file to go back to.
    case cmd_Save: outEnabled = IsModified() || !IsSpecified(); return;
    case cmd_Revert: outEnabled = IsModified() && IsSpecified(); return;
    default: LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
  }
}
