// The font dialog: the font and size of every patch table, chosen from the installed fonts and the sizes 6
// to 24 that the font offers, with a preview of a sample text. OK stores them under "Font Settings"; the
// windows then apply them (CBaseWindow::UpdateFont).
//
//     if (CSelectFontDialog().OpenDialog(this, sampleText)) CBaseWindow::UpdateFont();
#pragma once

#include "Platform/PowerPlant/LPane.h"

class LCommander;
class LPopupButton;

class CSelectFontDialog {
 public:
  static constexpr ResIDT kDialogID = 2002;
  static constexpr PaneIDT kFontPaneID = 1;
  static constexpr PaneIDT kSizePaneID = 2;
  static constexpr PaneIDT kSamplePaneID = 3;
  // What the dialog's controls send.
  static constexpr MessageT msg_FontChosen = 1;
  static constexpr MessageT msg_SizeChosen = 2;
  static constexpr MessageT msg_Reset = 4;
  // The sizes the size menu offers, both included.
  static constexpr SInt16 kSmallestSize = 6;
  static constexpr SInt16 kLargestSize = 24;

  // The preview: the sample text in a font and size, wrapped within the frame.
  class CSampleText : public LPane {
   public:
    static constexpr ClassIDT class_ID = FourCC("Stxt");

    CSampleText();
    explicit CSampleText(const SPaneInfo& paneInfo);
    // The data of LPane; nothing of its own.
    explicit CSampleText(LStream* stream);

    ClassIDT GetClassID() const override { return class_ID; }

    SInt16 GetFontNum() const { return mFontNum; }
    void SetFontNum(SInt16 font) { mFontNum = font; }
    SInt16 GetFontSize() const { return mFontSize; }
    void SetFontSize(SInt16 size) { mFontSize = size; }
    // Length-prefixed, at most 255 characters; null is an empty text.
    ConstStringPtr GetSampleText() const { return mSampleText; }
    void SetSampleText(ConstStringPtr text);

   protected:
    void DrawSelf() override;

   private:
    SInt16 mFontNum;
    SInt16 mFontSize;
    Str255 mSampleText = {};
  };

  // Registers CSampleText under "Stxt", so that the dialog resource can hold the preview.
  CSelectFontDialog();
  virtual ~CSelectFontDialog() = default;

  // Runs the dialog on the stored font and size (the application font in its default size when "Font
  // Settings" is missing); true when it ended with OK, and the choice was then stored. A dialog resource
  // without its window or panes throws err_NilPointer.
  virtual bool OpenDialog(LCommander* super, const unsigned char* sampleText);
  // The font number of the font named by the chosen item.
  virtual SInt16 GetFontNum(LPopupButton* popup);
  // The chosen item's text as a decimal number; 0 when it is none.
  virtual SInt16 GetFontSize(LPopupButton* popup);
  // The installed fonts; the first whose name gives the font number is chosen, else the popup keeps the item
  // it falls on.
  virtual void MakeFontMenu(LPopupButton* popup, SInt16 font);
  // The sizes from 6 to 24 in which the font is available; the item of the size is chosen when it is there.
  virtual void MakeFontSizeMenu(LPopupButton* popup, SInt16 font, SInt16 size);
};
