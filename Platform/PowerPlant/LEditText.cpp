/*
 * Backs a one-line text field with a system edit-text control and keeps a copy of the text in
 * mText. Make fills a new control from that copy, and TextChangedProc brings the copy up to date
 * when the control reports a change. Input arrives by two routes: HandleKeyPress sorts single keys
 * through the key filter, while TextInputHandler takes text that no single key stands for. Both
 * check TooManyCharacters before text goes in. The text-input handler is installed by BeTarget and
 * removed by DontBeTarget.
 */
#include "Platform/PowerPlant/LEditText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/PowerPlant/ControlTextHost.h"
#include "Platform/PowerPlant/LStream.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace {

// Turns a length-prefixed string into a std::string; null gives an empty one.
std::string BytesOf(ConstStringPtr text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
}

}  // namespace

LEditText::LEditText(const SPaneInfo& paneInfo, LCommander* superCommander, ConstStringPtr text, ResIDT textTraitsID,
                     MessageT valueMessage, SInt16 maxChars, UInt8 attributes, TEKeyFilterFunc keyFilter)
    : TControlImpPane(paneInfo),
      LCommander(superCommander),
      mValueMessage(valueMessage),
      mTextTraitsID(textTraitsID),
      mMaxChars(maxChars),
      mAttributes(attributes),
      mKeyFilter(keyFilter),
      mText(BytesOf(text)) {}

LEditText::LEditText(LStream* stream) : TControlImpPane(stream), LCommander(GetDefaultCommander()) {
  // The data holds a code for the filter, not a function, so it is read into a local and looked up
  // at the end. The reads must keep the order of the stored fields.
  SInt16 filterCode = keyFilter_None;
  *stream >> mValueMessage >> mTextTraitsID >> mMaxChars >> filterCode >> mAttributes;
  mText = stream->ReadPString();
  mKeyFilter = UKeyFilters::SelectTEKeyFilter(filterCode);
}

LEditText::~LEditText() {
  // The handler holds a pointer to this object as its user data, so it must be gone before the
  // object is.
  RemoveTextInput();
  mImp.Dispose();
}

// ---- Text ------------------------------------------------------------------------------------------------

std::string LEditText::GetText() const { return PP_TextHost::Text(mImp, mText); }

StringPtr LEditText::GetDescriptor(Str255 outDescriptor) const {
  const std::string text = GetText();
  // The length byte cannot count past 255, so a text of 300 bytes is cut to its first 255.
  const std::size_t length = std::min<std::size_t>(text.size(), 255);
  outDescriptor[0] = UInt8(length);
  std::memcpy(outDescriptor + 1, text.data(), length);
  return outDescriptor;
}

void LEditText::SetDescriptor(ConstStringPtr descriptor) {
  // The copy is set even when there is no control yet; Make hands it over later.
  mText = BytesOf(descriptor);
  if (HIViewRef control = mImp.PeekControl()) {
    SetControlText(control, mText);
  }
}

// Reads the leading digits only: "12ab" gives 12 and "abc" gives 0.
SInt32 LEditText::GetValue() const { return SInt32(std::strtol(GetText().c_str(), nullptr, 10)); }

void LEditText::SetValue(SInt32 value) {
  const std::string number = std::to_string(value);
  Str255 text;
  // The longest SInt32, -2147483648, takes 11 characters, so the number fits a Str255.
  text[0] = UInt8(number.size());
  std::memcpy(text + 1, number.data(), number.size());
  SetDescriptor(text);
}

void LEditText::SetMaxChars(SInt16 maxChars) {
  mMaxChars = maxChars;
  if (HIViewRef control = mImp.PeekControl()) {
    // A negative maximum is passed as 0. TooManyCharacters treats zero and below alike, as no
    // limit.
    SetControlEditTextMaxLength(control, std::max<SInt16>(mMaxChars, 0));
  }
}

void LEditText::SetTextTraitsID(ResIDT textTraitsID) {
  mTextTraitsID = textTraitsID;
  PP_TextHost::ApplyTextTraits(mImp, mTextTraitsID);
}

void LEditText::SetSelection(SInt32 selStart, SInt32 selEnd) { PP_TextHost::SetSelection(mImp, selStart, selEnd); }

void LEditText::GetSelection(SInt32& outStart, SInt32& outEnd) const {
  PP_TextHost::GetSelection(mImp, mText, outStart, outEnd);
}

void LEditText::SelectAll() { SetSelection(0, SInt32(GetText().size())); }

// The selected bytes are not counted, as the new ones replace them. With a maximum of 10, a full
// text of 10 bytes and the selection 3 to 5, adding 2 gives 10 - 2 + 2 = 10, which fits; adding 3
// gives 11, which does not.
Boolean LEditText::TooManyCharacters(SInt32 charsToAdd) const {
  if (mMaxChars <= 0) {
    return false;
  }
  SInt32 start = 0;
  SInt32 end = 0;
  GetSelection(start, end);
  return SInt32(GetText().size()) - (end - start) + charsToAdd > mMaxChars;
}

void LEditText::UserChangedText() {}

// ---- The control -----------------------------------------------------------------------------------------

HIViewRef LEditText::Make(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  // An empty length-prefixed string. The real text follows through SetControlText, once the traits
  // and the maximum are set.
  const unsigned char empty[] = {0};
  if (CreateEditTextControl(window, &bounds, empty, false, &control) != noErr) {
    return nullptr;
  }
  PP_TextHost::Adopt(control, this, mTextTraitsID);
  SetControlEditTextMaxLength(control, std::max<SInt16>(mMaxChars, 0));
  SetControlText(control, mText);
  // Listening starts last, so that putting in the initial text does not reach UserChangedText as
  // if the user had typed it.
  PP_TextHost::Listen(control, window, &TextChangedProc, this, IsTarget());
  return control;
}

void LEditText::TextChangedProc(HIViewRef control, ControlPartCode /*part*/, void* userData) {
  auto* self = static_cast<LEditText*>(userData);
  // The copy is refreshed first, so that an override of UserChangedText finds the new text in
  // mText.
  self->mText = GetControlText(control);
  self->UserChangedText();
}

// ---- Target ----------------------------------------------------------------------------------------------

void LEditText::BeTarget() {
  PP_TextHost::TakeFocus(mImp, GetMacWindow());
  InstallTextInput();
}

void LEditText::DontBeTarget() {
  RemoveTextInput();
  PP_TextHost::ReleaseFocus(mImp);
}

void LEditText::InstallTextInput() {
  WindowRef window = GetMacWindow();
  // A second installation would overwrite the only reference to the first handler, and
  // RemoveTextInput could no longer remove it.
  if (mTextInputHandler != nullptr || window == nullptr) {
    return;
  }
  const EventTypeSpec spec{kEventClassTextInput, kEventTextInputUnicodeForKeyEvent};
  InstallEventHandler(GetWindowEventTarget(window), &TextInputHandler, 1, &spec, this, &mTextInputHandler);
}

void LEditText::RemoveTextInput() {
  if (mTextInputHandler != nullptr) {
    RemoveEventHandler(mTextInputHandler);
    // Null marks the handler as removed: a further call does nothing, and InstallTextInput may
    // install it again.
    mTextInputHandler = nullptr;
  }
}

// Text that no single key stands for (an input method's, a double-byte character) goes in here whole; the
// text of an ordinary key comes back as the key itself, through the key filter. Handlers installed before
// this one (a subclass that takes its text from these events itself) have the first word.
OSStatus LEditText::TextInputHandler(EventHandlerCallRef callRef, EventRef event, void* userData) {
  auto* self = static_cast<LEditText*>(userData);
  const OSStatus earlier = CallNextEventHandler(callRef, event);
  if (earlier != eventNotHandledErr) {
    return earlier;
  }
  // The first call has no buffer and only asks for the size in bytes; the second fetches the text.
  // A size of 4 makes a string of 2 UniChars.
  UInt32 size = 0;
  if (GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size, nullptr) != noErr) {
    return eventNotHandledErr;
  }
  std::u16string text(size / sizeof(UniChar), u'\0');
  GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, size, nullptr, text.data());
  // The maximum counts bytes of the system encoding, not UTF-16 units, so the text is converted to
  // be measured. The control itself gets the UTF-16 form.
  const std::string bytes = SystemTextFromUTF8(UTF16ToUTF8(text));
  EventRef keyEvent = nullptr;
  const bool fromKey = GetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr,
                                         sizeof keyEvent, nullptr, &keyEvent) == noErr;
  // Leaving the event unhandled lets an ordinary key go on to HandleKeyPress. A longer text goes
  // in below even if a key came with it, and so does a single byte without a key.
  if (fromKey && bytes.size() <= 1) {
    return eventNotHandledErr;
  }
  HIViewRef control = self->mImp.GetControl();
  // Text that does not fit is refused whole, not cut: with a maximum of 10, 9 bytes present and
  // nothing selected, a two-byte character would make 11. The event still counts as handled, so
  // the text does not come back as a key.
  if (control != nullptr && !self->TooManyCharacters(SInt32(bytes.size()))) {
    HandleControlTextInput(control, reinterpret_cast<const UniChar*>(text.data()), UInt32(text.size()));
  }
  return noErr;
}

// ---- Commander -------------------------------------------------------------------------------------------

Boolean LEditText::HandleKeyPress(const EventRecord& keyEvent) {
  // The event message packs the character code in its low byte and the key code in the next:
  // 0x240D is key 0x24 with character 0x0D, Return.
  const auto keyCode = UInt16((keyEvent.message & keyCodeMask) >> 8);
  auto charCode = UInt16(keyEvent.message & charCodeMask);
  const EventModifiers modifiers = keyEvent.modifiers;
  // With Command held, or without a value message, Return and Enter go on to the filter like other
  // keys.
  if ((charCode == kReturnCharCode || charCode == kEnterCharCode) && (modifiers & cmdKey) == 0 &&
      mValueMessage != msg_Nothing) {
    BroadcastMessage(mValueMessage, this);
    return true;
  }
  const EKeyStatus status = mKeyFilter != nullptr ? mKeyFilter(nullptr, keyCode, charCode, modifiers)
                                                  : UKeyFilters::ClassifyKey(keyCode, charCode, modifiers);
  // Typing that would pass the maximum is swallowed.
  if (status == keyStatus_Input && TooManyCharacters(1)) return true;
  // A key that the control does not take goes up the commander chain.
  return PP_TextHost::TakeSortedKey(mImp.GetControl(), status, keyCode, charCode, modifiers) ||
         LCommander::HandleKeyPress(keyEvent);
}

Boolean LEditText::ObeyCommand(CommandT command, void* ioParam) {
  // The lambda lets a command that changes the text report it through the same method as typing.
  if (PP_TextHost::Obey(mImp, command, mMaxChars, true, mText, [this] { UserChangedText(); })) {
    return true;
  }
  return LCommander::ObeyCommand(command, ioParam);
}

void LEditText::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                  Str255 outName) {
  if (PP_TextHost::FindStatus(mImp, command, true, outEnabled)) {
    return;
  }
  LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LEditText::ClickSelf(const SMouseDownEvent& mouseDown) {
  // The field asks to become the target before the click is passed on; if it already is, the click
  // goes straight through.
  if (!IsTarget()) {
    SwitchTarget(this);
  }
  PP_TextHost::Click(mImp, mouseDown);
}
