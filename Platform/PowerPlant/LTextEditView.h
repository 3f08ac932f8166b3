// A view that shows and edits a text of any length (bytes in the system script, lines ended by returns),
// wrapping within its frame. As the target it takes keys (typing, deleting, moving the caret) and the edit
// commands Cut, Copy, Paste, Clear and Select All through the clipboard.
#pragma once

#include <string>

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/PowerPlant/TControlImpPane.h"

class LTextEditView : public TControlImpPane<LView>, public LCommander {
 public:
  static constexpr ClassIDT class_ID = FourCC("txtv");

  enum : UInt8 {
    textAttr_Editable = 0x80,
    textAttr_Selectable = 0x40,
    textAttr_WordWrap = 0x20,
    textAttr_MultiStyle = 0x10,
  };

  LTextEditView();
  LTextEditView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo, UInt8 attributes, ResIDT textTraitsID = 0);
  // The data of LView, then text traits (2), attributes (1) and text (length-prefixed).
  explicit LTextEditView(LStream* stream);
  ~LTextEditView() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // ---- Text ----

  virtual void SetTextPtr(const void* text, SInt32 length);
  void SetText(const std::string& text) { SetTextPtr(text.data(), SInt32(text.size())); }
  // The text as it is now (typing changes it).
  std::string GetText() const;
  SInt32 GetTextLength() const { return SInt32(GetText().size()); }
  // Types the bytes at the selection, replacing it.
  virtual void Insert(const void* text, SInt32 length);

  // Byte offsets; the end is exclusive.
  virtual void SetSelectionRange(SInt32 selStart, SInt32 selEnd);
  void GetSelectionRange(SInt32& outStart, SInt32& outEnd) const;
  virtual void SelectAll();

  UInt8 GetAttributes() const { return mAttributes; }
  Boolean IsEditable() const { return (mAttributes & textAttr_Editable) != 0; }
  virtual void SetEditable(Boolean editable);
  ResIDT GetTextTraitsID() const { return mTextTraitsID; }
  virtual void SetTextTraitsID(ResIDT textTraitsID);

  // The user changed the text (typing, paste, cut, clear); subclasses follow.
  virtual void UserChangedText();

  // ---- Commander ----

  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;

 protected:
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  void BeTarget() override;
  void DontBeTarget() override;

  UInt8 mAttributes = textAttr_Editable | textAttr_Selectable | textAttr_WordWrap;
  ResIDT mTextTraitsID = 0;
  std::string mText;  // until the control exists

 private:
  HIViewRef Make(WindowRef window, const Rect& bounds) override;
  static void TextChangedProc(HIViewRef control, ControlPartCode part, void* userData);
};
