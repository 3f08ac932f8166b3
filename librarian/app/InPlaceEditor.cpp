/*
 * Feeds an in-place edit field from Carbon text-input events instead of classic key events.
 * ProcessTextInput first looks at the key behind the event for Return, Enter or Escape; other text
 * goes through ToSystemScript and then TypeBytes, which passes it to the base class as made-up key
 * presses. The value message tells the listener how the edit ended, so it has to be set before
 * StopEditing.
 */
#include "librarian/app/InPlaceEditor.h"

#include <algorithm>
#include <vector>

#include "Platform/Toolbox/TextEncoding.h"
#include "librarian/app/MultiByteText.h"

namespace {

// Room for the caret and the frame on both sides of the text, as the in-place field leaves it.
constexpr SInt16 kTextMargin = 8;

// The system script's encoding: its region first, any region when that does not fit.
OSStatus SystemEncoding(TextEncoding& outEncoding) {
  const auto region = RegionCode(GetScriptManagerVariable(smRegionCode));
  OSStatus status =
      UpgradeScriptInfoToTextEncoding(smSystemScript, kTextLanguageDontCare, region, nullptr, &outEncoding);
  // Here paramErr is taken to mean that script and region do not go together; other errors are
  // returned without a second try.
  if (status == paramErr) {
    status = UpgradeScriptInfoToTextEncoding(smSystemScript, kTextLanguageDontCare, kTextRegionDontCare, nullptr,
                                             &outEncoding);
  }
  return status;
}

// The Unicode text in the system script; false when it cannot be converted. What does not fit into 255
// bytes is left out whole.
bool ToSystemScript(const std::vector<UniChar>& text, Str255 outBytes) {
  outBytes[0] = 0;
  TextEncoding encoding = 0;
  if (SystemEncoding(encoding) != noErr) {
    return false;
  }
  UnicodeToTextInfo info = nullptr;
  if (CreateUnicodeToTextInfoByEncoding(encoding, &info) != noErr) {
    return false;
  }
  const OSStatus status =
      ConvertFromUnicodeToPString(info, ByteCount(text.size() * sizeof(UniChar)), text.data(), outBytes);
  // The converter is released before the status is looked at, so a failed conversion does not leak
  // it.
  DisposeUnicodeToTextInfo(&info);
  return status == noErr || status == kTECOutputBufferFullStatus;
}

}  // namespace

CInPlaceEditor::CInPlaceEditor(const SPaneInfo& paneInfo, ConstStringPtr text, const TextTraitsRecord& traits,
                               SInt16 maxLength, TEKeyFilterFunc keyFilter, LCommander* superCommander)
    : LInPlaceEditField(paneInfo, text, 0, maxLength, kAttributes, keyFilter, superCommander), mTraits(traits) {
  // Discarding is the preset, and only Return or Enter changes it, so an edit that ends in some
  // other way counts as canceled.
  SetValueMessage(msg_EditCanceled);
  UTextTraits::SetTETextTraits(&mTraits, GetControlRef());
  // The handler sits on the window and not on the field, so without a Mac window no text arrives.
  if (WindowRef window = GetMacWindow()) {
    mTextInputHandler.Install(GetWindowEventTarget(window), kEventClassTextInput, kEventTextInputUnicodeForKeyEvent,
                              this, &CInPlaceEditor::ProcessTextInput);
  }
}

CInPlaceEditor::~CInPlaceEditor() = default;

Boolean CInPlaceEditor::HandleKeyPress(const EventRecord& /*keyEvent*/) { return false; }

void CInPlaceEditor::AdjustSize() {
  if (!FocusDraw()) {
    return;
  }
  // TextWidth measures with the font of the current port, so the port is focused and given the
  // editor's traits first.
  UTextTraits::SetPortTextTraits(&mTraits);
  const std::string text = GetText();
  // TextWidth takes a 16-bit count; the limit keeps a longer text from turning into a negative
  // one.
  FitFrameToTextWidth(
      SInt16(TextWidth(text.data(), 0, SInt16(std::min<std::size_t>(text.size(), 32767))) + kTextMargin));
}

OSStatus CInPlaceEditor::ProcessTextInput(EventHandlerCallRef /*callRef*/, EventRef event) {
  // No C++ exception may leave a handler that the Carbon Event Manager has called.
  try {
    EventRef keyEvent = nullptr;
    UInt8 charCode = 0;
    UInt32 modifiers = 0;
    if (GetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr, sizeof keyEvent, nullptr,
                          &keyEvent) == noErr &&
        keyEvent != nullptr) {
      // When the event carries no keyboard event, charCode stays 0, matches none of the three
      // keys, and the event is treated as plain text.
      GetEventParameter(keyEvent, kEventParamKeyMacCharCodes, typeChar, nullptr, sizeof charCode, nullptr, &charCode);
      GetEventParameter(keyEvent, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    }
    if (charCode == kReturnCharCode || charCode == kEnterCharCode) {
      SetValueMessage(msg_EditKept);
      StopEditing();
      return noErr;
    }
    if (charCode == kEscapeCharCode) {
      SetValueMessage(msg_EditCanceled);
      StopEditing();
      return noErr;
    }
    UInt32 size = 0;
    // The call without a buffer only asks for the size in bytes; 6 bytes make 3 UniChars for the
    // second call.
    if (GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr) != noErr) {
      return noErr;
    }
    std::vector<UniChar> text(size / sizeof(UniChar));
    GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, size, nullptr, text.data());
    Str255 bytes;
    if (!ToSystemScript(text, bytes)) {
      return noErr;
    }
    TypeBytes(bytes + 1, bytes[0], EventModifiers(modifiers));
  } catch (...) {
    // What the field could not take is dropped with the rest of the text.
  }
  return noErr;
}

void CInPlaceEditor::TypeBytes(const unsigned char* bytes, std::size_t count, EventModifiers modifiers) {
  const bool doubleByte = GetScriptManagerVariable(smSysScript) == smJapanese;
  const auto type = [this, modifiers](unsigned char byte) {
    EventRecord keyDown;
    keyDown.what = ::keyDown;
    keyDown.message = byte;
    keyDown.modifiers = modifiers;
    // The base class is named on purpose: this class's own HandleKeyPress returns false and would
    // drop the byte.
    LInPlaceEditField::HandleKeyPress(keyDown);
  };
  // A byte may make the field stop editing; the rest must then not be typed into it.
  for (std::size_t i = 0; i < count && !IsStopping(); ++i) {
    if (doubleByte && ismbblead(bytes[i])) {
      // Room for both bytes is checked before the first goes in, since half a character would
      // spoil the text. With one byte of room left, the character and all that follows it are
      // dropped, as is a lead byte at the very end.
      if (i + 1 >= count || TooManyCharacters(2)) {
        return;
      }
      type(bytes[i]);
      type(bytes[++i]);
    } else {
      type(bytes[i]);
    }
  }
}
