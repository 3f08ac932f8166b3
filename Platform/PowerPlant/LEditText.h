// A one-line field of text that the user types into while it is the target. Its key filter decides what
// each key does; it takes at most its maximum number of bytes (a double-byte character only whole). Return
// and Enter broadcast its value message (with the field as parameter) when it has one, and otherwise go up
// the commander chain (to the dialog's default button), as Tab, Escape and Command keys do. It carries out
// Cut, Copy, Paste, Clear and Select All.
#pragma once

#include <string>

#include "Platform/PowerPlant/LBroadcaster.h"
#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/TControlImpPane.h"
#include "Platform/PowerPlant/UKeyFilters.h"

class LEditText : public TControlImpPane<LPane>, public LCommander, public LBroadcaster {
 public:
  static constexpr ClassIDT class_ID = FourCC("etxt");

  // The attributes of the view resources.
  enum : UInt8 {
    editAttr_Box = 0x80,
    editAttr_WordWrap = 0x40,
    editAttr_AutoScroll = 0x20,
    editAttr_InlineInput = 0x04,
    editAttr_TextServices = 0x02,
  };

  LEditText(const SPaneInfo& paneInfo, LCommander* superCommander, ConstStringPtr text, ResIDT textTraitsID,
            MessageT valueMessage, SInt16 maxChars, UInt8 attributes, TEKeyFilterFunc keyFilter);
  // The pane's data, then value message (4), text traits (2), maximum characters (2), key filter (2: the
  // codes of UKeyFilters), attributes (1) and text (length-prefixed). It joins the default commander.
  explicit LEditText(LStream* stream);
  ~LEditText() override;

  ClassIDT GetClassID() const override { return class_ID; }

  // The text (at most 255 bytes).
  StringPtr GetDescriptor(Str255 outDescriptor) const override;
  void SetDescriptor(ConstStringPtr descriptor) override;
  std::string GetText() const;
  // The value is the text read as a decimal number (0 when it is none); setting it writes the number.
  SInt32 GetValue() const override;
  void SetValue(SInt32 value) override;

  MessageT GetValueMessage() const { return mValueMessage; }
  void SetValueMessage(MessageT message) { mValueMessage = message; }
  SInt16 GetMaxChars() const { return mMaxChars; }
  virtual void SetMaxChars(SInt16 maxChars);
  void SetKeyFilter(TEKeyFilterFunc keyFilter) { mKeyFilter = keyFilter; }
  TEKeyFilterFunc GetKeyFilter() const { return mKeyFilter; }
  UInt8 GetAttributes() const { return mAttributes; }
  ResIDT GetTextTraitsID() const { return mTextTraitsID; }
  virtual void SetTextTraitsID(ResIDT textTraitsID);

  // Byte offsets of the selection (end exclusive).
  virtual void SetSelection(SInt32 selStart, SInt32 selEnd);
  void GetSelection(SInt32& outStart, SInt32& outEnd) const;
  virtual void SelectAll();
  // Whether adding so many bytes in place of the selection would pass the maximum.
  virtual Boolean TooManyCharacters(SInt32 charsToAdd) const;
  // The user changed the text (a key, Cut, Paste, Clear); subclasses follow.
  virtual void UserChangedText();

  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;

 protected:
  void ClickSelf(const SMouseDownEvent& mouseDown) override;
  void BeTarget() override;
  void DontBeTarget() override;

  MessageT mValueMessage = msg_Nothing;
  ResIDT mTextTraitsID = 0;
  SInt16 mMaxChars = 255;
  UInt8 mAttributes = editAttr_Box;
  TEKeyFilterFunc mKeyFilter = nullptr;
  std::string mText;  // until the control exists

 private:
  HIViewRef Make(WindowRef window, const Rect& bounds) override;
  static void TextChangedProc(HIViewRef control, ControlPartCode part, void* userData);
  static OSStatus TextInputHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
  void InstallTextInput();
  void RemoveTextInput();

  EventHandlerRef mTextInputHandler = nullptr;
};
