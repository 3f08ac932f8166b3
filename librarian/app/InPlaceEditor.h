// The field that edits a patch name or memo over the table. It takes its characters from the window's
// text-input events (typed keys and an input method's text alike), converted to the system script and handed
// to the field byte by byte, a double-byte character only whole. Return or Enter keeps the edit ("IEEn"),
// anything else that ends it discards it ("IECn").
#pragma once

#include "Platform/PowerPlant/LInPlaceEditField.h"
#include "Platform/PowerPlant/TEventHandler.h"
#include "Platform/PowerPlant/UTextTraits.h"

class CInPlaceEditor : public LInPlaceEditField {
 public:
  static constexpr MessageT msg_EditKept = FourCC("IEEn");
  static constexpr MessageT msg_EditCanceled = FourCC("IECn");
  // Framed box, automatic scrolling, inline input, text services.
  static constexpr UInt8 kAttributes = 0xA6;

  // The field's text gets the traits (the table's font, size and style); at most maxLength bytes in the
  // system script go in, as the key filter admits them.
  CInPlaceEditor(const SPaneInfo& paneInfo, ConstStringPtr text, const TextTraitsRecord& traits, SInt16 maxLength,
                 TEKeyFilterFunc keyFilter, LCommander* superCommander);
  ~CInPlaceEditor() override;

  // Classic key events are not the editor's: its characters come from the text-input events.
  Boolean HandleKeyPress(const EventRecord& keyEvent) override;
  // As the in-place field's, measured with the editor's own traits.
  void AdjustSize() override;

  // A text-input event of the window: Return or Enter keeps the edit, Escape discards it, other text goes in.
  // Always noErr: the event is taken, also when its text cannot be converted (it is then dropped).
  virtual OSStatus ProcessTextInput(EventHandlerCallRef callRef, EventRef event);

  const TextTraitsRecord& GetTraits() const { return mTraits; }

 private:
  // Hands the bytes to the field one by one; in the Japanese script a lead byte only with its trail byte, and
  // only while both fit.
  void TypeBytes(const unsigned char* bytes, std::size_t count, EventModifiers modifiers);

  TEventHandler<CInPlaceEditor> mTextInputHandler;
  TextTraitsRecord mTraits;
};
