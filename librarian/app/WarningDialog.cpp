/*
 * Asks for confirmation before an operation unless the user has turned the question off for its
 * kind. A kind leads through kKinds to a preference key and a message code; AskUserToProceed reads
 * the key first and builds the dialog only when it has to ask. The check box is stored inverted:
 * checked writes 0, do not ask.
 */
#include "librarian/app/WarningDialog.h"

#include <iterator>

#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "Platform/PowerPlant/LCheckBox.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Zub/FrameWork/ZubError.h"
#include "librarian/app/AppDialogs.h"
#include "librarian/model/MessageCodes.h"

namespace {

constexpr auto& kWarningTag = "Warning Settings"_pstr;

constexpr auto& kReadKey = "Enable Read"_pstr;
constexpr auto& kWriteKey = "Enable Write"_pstr;
constexpr auto& kTemporaryReadKey = "Enable TemporaryRead"_pstr;
constexpr auto& kTemporaryWriteKey = "Enable TemporaryWrite"_pstr;
constexpr auto& kImportSMFKey = "Enable ImportSMF"_pstr;

struct SKind {
  const unsigned char* key;
  int messageCode;
};

// In the order of the kinds.
constexpr SKind kKinds[] = {
    {kReadKey, MessageAskRead},
    {kWriteKey, MessageAskWrite},
    {kTemporaryReadKey, MessageAskReadTemporary},
    {kTemporaryWriteKey, MessageAskWriteTemporary},
    {kImportSMFKey, MessageAskReadSmf},
};

// Ask (1) or do not ask (0).
constexpr long kAsk = 1;
constexpr long kDontAsk = 0;

// The kind is itself the index into kKinds: 4 gives the import row, while -1 and 5 give null. A
// new kind therefore needs its row at the position of its value.
const SKind* FindKind(SInt16 kind) { return kind >= 0 && kind < SInt16(std::size(kKinds)) ? &kKinds[kind] : nullptr; }

}  // namespace

const unsigned char* CWarningDialog::KeyOfKind(SInt16 kind) {
  const SKind* found = FindKind(kind);
  return found != nullptr ? found->key : nullptr;
}

int CWarningDialog::MessageCodeOfKind(SInt16 kind) {
  const SKind* found = FindKind(kind);
  return found != nullptr ? found->messageCode : -1;
}

bool CWarningDialog::AskUserToProceed(SInt16 kind, LCommander* super) {
  const SKind* found = FindKind(kind);
  if (found == nullptr) {
    return true;
  }
  // A missing setting reads as kAsk, and only 0 suppresses the question, so any other stored
  // number still asks.
  if (UAppDialogs::ReadSetting(kWarningTag, found->key, kAsk) == kDontAsk) {
    return true;
  }

  StCarbonDialogHandler handler(kDialogID, super);
  LWindow& dialog = *handler.GetDialog();
  UAppDialogs::SetPaneText(UAppDialogs::FindPane<LPane>(dialog, kQuestionPaneID),
                           TextCodeTable().ToText(found->messageCode));
  LCheckBox& dontAsk = UAppDialogs::FindPane<LCheckBox>(dialog, kDontAskPaneID);
  dialog.Show();

  if (UAppDialogs::Run(handler) != msg_OK) {
    return false;
  }
  UAppDialogs::WriteSetting(kWarningTag, found->key, dontAsk.GetValue() != 0 ? kDontAsk : kAsk);
  return true;
}
