/*
 * Keeps the text in mText and shows it through a text view control that Make builds from it. Once
 * Listen is set up, TextChangedProc copies the control's text back into mText and then calls
 * UserChangedText, so subclasses see the new text. Keys and edit commands go to the control's
 * helpers first and to LCommander when those do not take them. Becoming the target takes the
 * keyboard focus for the control, and giving that up releases it.
 */
#include "Platform/PowerPlant/LTextEditView.h"

#include <algorithm>

#include "Platform/PowerPlant/ControlTextHost.h"
#include "Platform/PowerPlant/LStream.h"
#include "Platform/PowerPlant/UKeyFilters.h"

LTextEditView::LTextEditView() = default;

LTextEditView::LTextEditView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, UInt8 attributes,
                             ResIDT textTraitsID)
    : TControlImpPane(paneInfo, viewInfo), mAttributes(attributes), mTextTraitsID(textTraitsID) {}

LTextEditView::LTextEditView(LStream* stream) : TControlImpPane(stream), LCommander(GetDefaultCommander()) {
  *stream >> mTextTraitsID >> mAttributes;
  mText = stream->ReadPString();
}

LTextEditView::~LTextEditView() { mImp.Dispose(); }

// ---- Text ------------------------------------------------------------------------------------------------

void LTextEditView::SetTextPtr(const void* text, SInt32 length) {
  // mText is set with or without a control, since Make fills a new control from it. A negative
  // length counts as 0 and gives an empty text.
  mText.assign(static_cast<const char*>(text), std::size_t(std::max<SInt32>(length, 0)));
  if (HIViewRef control = mImp.PeekControl()) {
    SetControlText(control, mText);
  }
}

std::string LTextEditView::GetText() const { return PP_TextHost::Text(mImp, mText); }

void LTextEditView::Insert(const void* text, SInt32 length) {
  if (HIViewRef control = mImp.GetControl()) {
    PP_TextCommands::ReplaceSelection(
        control, std::string(static_cast<const char*>(text), std::size_t(std::max<SInt32>(length, 0))), 0);
    // The control did the replacing, so the result is read back from it rather than worked out
    // here.
    mText = GetControlText(control);
  }
}

void LTextEditView::SetSelectionRange(SInt32 selStart, SInt32 selEnd) {
  PP_TextHost::SetSelection(mImp, selStart, selEnd);
}

void LTextEditView::GetSelectionRange(SInt32& outStart, SInt32& outEnd) const {
  PP_TextHost::GetSelection(mImp, mText, outStart, outEnd);
}

void LTextEditView::SelectAll() { SetSelectionRange(0, GetTextLength()); }

void LTextEditView::SetEditable(Boolean editable) {
  mAttributes = editable ? UInt8(mAttributes | textAttr_Editable) : UInt8(mAttributes & ~textAttr_Editable);
  // Whether the text can be changed is fixed when the control is made: make it again.
  mText = GetText();
  // mText must hold the current text before this, because the control that held it goes away and
  // Make fills the next one from mText. The selection is not kept: Make sets it to 0, 0.
  mImp.Dispose();
  mImp.GetControl();
}

void LTextEditView::SetTextTraitsID(ResIDT textTraitsID) {
  mTextTraitsID = textTraitsID;
  PP_TextHost::ApplyTextTraits(mImp, mTextTraitsID);
}

void LTextEditView::UserChangedText() {}

// ---- The control -----------------------------------------------------------------------------------------

HIViewRef LTextEditView::Make(WindowRef window, const Rect& bounds) {
  HIViewRef control = nullptr;
  // The third argument asks for a read-only control, hence the negation.
  if (CreateTextViewControl(window, &bounds, !IsEditable(), &control) != noErr) {
    return nullptr;
  }
  PP_TextHost::Adopt(control, this, mTextTraitsID);
  SetControlText(control, mText);
  SetControlEditTextSelection(control, 0, 0);
  // Listening starts last, so that filling in the text above does not reach TextChangedProc and
  // count as a change by the user.
  PP_TextHost::Listen(control, window, &TextChangedProc, this, IsTarget());
  return control;
}

void LTextEditView::TextChangedProc(HIViewRef control, ControlPartCode /*part*/, void* userData) {
  // userData is the this pointer that Make gave to Listen.
  auto* self = static_cast<LTextEditView*>(userData);
  self->mText = GetControlText(control);
  self->UserChangedText();
}

void LTextEditView::BeTarget() { PP_TextHost::TakeFocus(mImp, GetMacWindow()); }

void LTextEditView::DontBeTarget() { PP_TextHost::ReleaseFocus(mImp); }

void LTextEditView::ClickSelf(const SMouseDownEvent& mouseDown) {
  // Either attribute is enough: a text that can only be selected still becomes the target and
  // takes clicks.
  if ((mAttributes & (textAttr_Editable | textAttr_Selectable)) == 0) {
    return;
  }
  if (!IsTarget()) {
    SwitchTarget(this);
  }
  PP_TextHost::Click(mImp, mouseDown);
}

// ---- Commander -------------------------------------------------------------------------------------------

Boolean LTextEditView::HandleKeyPress(const EventRecord& keyEvent) {
  // The message holds the key code in its second byte and the character in its lowest: 0x240D
  // gives key code 0x24 and character 0x0D, a return.
  const auto keyCode = UInt16((keyEvent.message & keyCodeMask) >> 8);
  const auto charCode = UInt16(keyEvent.message & charCodeMask);
  const EventModifiers modifiers = keyEvent.modifiers;
  // Return starts a new line here; the rest is sorted as in an edit field.
  const EKeyStatus status = charCode == kReturnCharCode && (modifiers & cmdKey) == 0
                                ? keyStatus_Input
                                : UKeyFilters::ClassifyKey(keyCode, charCode, modifiers);
  // A text that cannot be edited leaves typing and deleting to the commanders above.
  if ((status == keyStatus_Input || status == keyStatus_TEDelete) && !IsEditable()) {
    // Other kinds of key go on to the control even when the text is read-only.
    return LCommander::HandleKeyPress(keyEvent);
  }
  return PP_TextHost::TakeSortedKey(mImp.GetControl(), status, keyCode, charCode, modifiers) ||
         LCommander::HandleKeyPress(keyEvent);
}

Boolean LTextEditView::ObeyCommand(CommandT command, void* ioParam) {
  if (PP_TextHost::Obey(mImp, command, 0, IsEditable(), mText, [this] { UserChangedText(); })) {
    return true;
  }
  return LCommander::ObeyCommand(command, ioParam);
}

void LTextEditView::FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName) {
  if (PP_TextHost::FindStatus(mImp, command, IsEditable(), outEnabled)) {
    // Only outEnabled was handed over, so the mark and the name stay as the caller set them.
    return;
  }
  LCommander::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}
