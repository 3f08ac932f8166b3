/*
 * Runs a font and size choice with a live preview. OpenDialog reads the stored pair into two
 * locals and fills both popups from them; the message callback then changes locals, menus and
 * preview together. The settings are written from the locals after msg_OK, so cancelling leaves
 * them as they were. The sizes on offer depend on the font, so the size menu is rebuilt whenever
 * the font changes.
 */
#include "librarian/app/SelectFontDialog.h"

#include <algorithm>
#include <string>

#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/WindowLayer/Fonts.h"
#include "librarian/app/AppDialogs.h"
#include "librarian/app/TableSettings.h"

namespace {}  // namespace

CSelectFontDialog::CSelectFontDialog() { URegistrar::RegisterClass<CSampleText>(); }

bool CSelectFontDialog::OpenDialog(LCommander* super, const unsigned char* sampleText) {
  StCarbonDialogHandler handler(kDialogID, super);
  LWindow& dialog = *handler.GetDialog();

  SInt16 font = SInt16(UAppDialogs::ReadSetting(TableSettings::kFontTag, TableSettings::kFontNumberKey, GetAppFont()));
  SInt16 size =
      SInt16(UAppDialogs::ReadSetting(TableSettings::kFontTag, TableSettings::kFontSizeKey, GetDefFontSize()));

  LPopupButton& fontPopup = UAppDialogs::FindPane<LPopupButton>(dialog, kFontPaneID);
  LPopupButton& sizePopup = UAppDialogs::FindPane<LPopupButton>(dialog, kSizePaneID);
  CSampleText& sample = UAppDialogs::FindPane<CSampleText>(dialog, kSamplePaneID);
  MakeFontMenu(&fontPopup, font);
  MakeFontSizeMenu(&sizePopup, font, size);
  sample.SetSampleText(sampleText);
  sample.SetFontNum(font);
  sample.SetFontSize(size);
  dialog.Show();

  const MessageT ended = UAppDialogs::Run(handler, [&](MessageT message) {
    switch (message) {
      case msg_FontChosen:
        font = GetFontNum(&fontPopup);
        // The size is carried over to the new font: with 12 chosen, 12 is chosen again if the new
        // font offers it.
        MakeFontSizeMenu(&sizePopup, font, size);
        sample.SetFontNum(font);
        break;
      case msg_SizeChosen:
        size = GetFontSize(&sizePopup);
        sample.SetFontSize(size);
        break;
      case msg_Reset:
        font = GetAppFont();
        size = GetDefFontSize();
        MakeFontMenu(&fontPopup, font);
        MakeFontSizeMenu(&sizePopup, font, size);
        sample.SetFontNum(font);
        sample.SetFontSize(size);
        break;
      // Other messages change nothing in the preview, so they skip the Refresh below the switch.
      default: return;
    }
    sample.Refresh();
  });
  if (ended != msg_OK) {
    return false;
  }
  UAppDialogs::WriteSetting(TableSettings::kFontTag, TableSettings::kFontNumberKey, font);
  UAppDialogs::WriteSetting(TableSettings::kFontTag, TableSettings::kFontSizeKey, size);
  return true;
}

SInt16 CSelectFontDialog::GetFontNum(LPopupButton* popup) {
  Str255 name;
  // The menu holds names, not numbers, so the chosen name is looked up with GetFNum, the same
  // lookup MakeFontMenu uses to find its item.
  popup->GetMenuItemText(popup->GetCurrentMenuItem(), name);
  SInt16 font = 0;
  GetFNum(name, &font);
  return font;
}

SInt16 CSelectFontDialog::GetFontSize(LPopupButton* popup) {
  return SInt16(UAppDialogs::ItemNumber(*popup, popup->GetCurrentMenuItem()).value_or(0));
}

void CSelectFontDialog::MakeFontMenu(LPopupButton* popup, SInt16 font) {
  // Without the silencer, choosing an item here would broadcast a font message as if the user had
  // made the choice, and msg_Reset calls this from inside the message callback.
  const StBroadcastSilencer silence(*popup);
  popup->DeleteAllMenuItems();
  popup->AppendResMenu(FourCC("FONT"));
  for (SInt16 item = 1; item <= popup->GetMaxValue(); ++item) {
    Str255 name;
    SInt16 number = 0;
    GetFNum(popup->GetMenuItemText(item, name), &number);
    if (number == font) {
      popup->SetCurrentMenuItem(item);
      break;
    }
  }
}

void CSelectFontDialog::MakeFontSizeMenu(LPopupButton* popup, SInt16 font, SInt16 size) {
  const StBroadcastSilencer silence(*popup);
  popup->DeleteAllMenuItems();
  for (SInt16 points = kSmallestSize; points <= kLargestSize; ++points) {
    // Sizes the font lacks are left out, so an item's position says nothing about its size: if
    // only 9, 10 and 12 are offered, 12 is item 3. GetFontSize therefore reads the item's text.
    if (!RealFont(font, points)) {
      continue;
    }
    const std::string text = std::to_string(points);
    Str255 item;
    // Builds the length-prefixed form by hand: 12 becomes a length of 2 followed by the two
    // digits.
    item[0] = UInt8(text.size());
    std::copy(text.begin(), text.end(), item + 1);
    popup->AppendMenu(item);
    if (points == size) {
      // The item just appended is the last one, so the item count is its number.
      popup->SetCurrentMenuItem(popup->GetMenuItemCount());
    }
  }
}
