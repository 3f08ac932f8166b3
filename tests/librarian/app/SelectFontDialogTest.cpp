// The font dialog: the menus it builds from the installed fonts and the sizes 6 to 24, the stored font and
// size it opens on (also a size outside the menu and a font no longer installed), choosing through the
// popups, reset, OK and Cancel, the preview, and how it looks in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PowerPlant/LPopupButton.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/WindowLayer/Fonts.h"
#include "librarian/app/SelectFontDialog.h"
#include "tests/librarian/app/DialogTestSupport.h"

namespace {

using namespace DialogTest;

// Drives the font dialog through its real modal loop. A test stores settings, queues modal
// responses in the order the loops will take them, and only then opens the dialog. A response with
// a lambda acts on the live window, where Look copies what is visible into an SShown, and a button
// response ends the dialog. What OK or Cancel left behind is then read back from the preferences,
// which are also how a stored choice reaches the next opening.
constexpr char kFontSettings[] = "Font Settings";
const char* const kSample = "Hello!! VARN KZ-500 Librarian.";

// The text is turned into a std::string here because the Str255 it is read into ends with this
// function.
std::string ItemText(const LPopupButton& popup, SInt16 item) {
  Str255 text;
  return Text(popup.GetMenuItemText(item, text));
}

std::string ChosenText(const LPopupButton& popup) { return ItemText(popup, popup.GetCurrentMenuItem()); }

// Menu items count from 1, so the loop includes the count itself, and item n lands at index n - 1
// of the result. An empty menu gives an empty vector.
std::vector<std::string> Items(const LPopupButton& popup) {
  std::vector<std::string> items;
  for (SInt16 item = 1; item <= popup.GetMenuItemCount(); ++item) items.push_back(ItemText(popup, item));
  return items;
}

// The test of a font no longer installed relies on a number without a font giving an empty name
// here.
std::string FontName(SInt16 font) {
  Str255 name;
  GetFontName(font, name);
  return Text(name);
}

// An installed font other than the application font, found through the font menu's own source.
SInt16 AnotherFont() {
  for (SInt16 index = 1; index <= CountFontFamilies(); ++index) {
    Str255 name;
    GetIndFontFamilyName(index, name);
    SInt16 number = 0;
    GetFNum(name, &number);
    // Zero is this function's answer for "none found", so a font whose number is 0 is passed over
    // as well as the application font. Callers must check for 0 before they use the result.
    if (number != 0 && number != GetAppFont()) return number;
  }
  return 0;
}

// The item of a font in the font menu, which lists the installed fonts in their order.
SInt16 FontItem(SInt16 font) {
  for (SInt16 index = 1; index <= CountFontFamilies(); ++index) {
    Str255 name;
    GetIndFontFamilyName(index, name);
    // Fonts are matched by name because the list gives names, not numbers. An unlisted font ends
    // in 0, which is no menu item, as items start at 1.
    if (Text(name) == FontName(font)) return index;
  }
  return 0;
}

// What the dialog shows at one moment.
struct SShown {
  std::vector<std::string> fonts;
  std::string font;
  std::vector<std::string> sizes;
  // Counted from 1 with size 6 as the first item, so an item number is the size minus 5.
  SInt16 sizeItem = 0;
  std::string size;
  // Kept apart from the popups' texts because the two can disagree: with 36 stored, the preview
  // has size 36 while the menu has no such item.
  SInt16 previewFont = 0;
  SInt16 previewSize = 0;
  std::string previewText;
};

// Call it only while the dialog is shown, as it looks the panes up in the live window. Everything
// is copied, so the result can be checked after the dialog has closed.
SShown Look(LWindow& dialog) {
  SShown shown;
  auto& fonts = PaneOf<LPopupButton>(dialog, CSelectFontDialog::kFontPaneID);
  auto& sizes = PaneOf<LPopupButton>(dialog, CSelectFontDialog::kSizePaneID);
  auto& preview = PaneOf<CSelectFontDialog::CSampleText>(dialog, CSelectFontDialog::kSamplePaneID);
  shown.fonts = Items(fonts);
  shown.font = ChosenText(fonts);
  shown.sizes = Items(sizes);
  shown.sizeItem = sizes.GetCurrentMenuItem();
  shown.size = ChosenText(sizes);
  shown.previewFont = preview.GetFontNum();
  shown.previewSize = preview.GetFontSize();
  shown.previewText = Text(preview.GetSampleText());
  return shown;
}

// A popup's menu opened by a click through the event queue, the item answered by the script: queue this
// response right after the one whose whileShown clicks.
SModalResponse PickItem(SInt16 item) { return ModalButton(EModalLoop::Dialog, item); }

// A Point holds the vertical coordinate first, so this is 11 down and 120 across.
void ClickPopup(LWindow& dialog, PaneIDT popup) { Click(PaneOf<LPopupButton>(dialog, popup), Point{11, 120}); }

class SelectFontDialog : public CDialogFixture {
 protected:
  // Each call makes a new dialog object, so between two openings in one test only the preferences
  // carry a choice over. The result is true for OK and false for Cancel.
  bool Open() { return CSelectFontDialog().OpenDialog(&mApp, P(kSample)); }
  // Opens the dialog, looks at it, then ends it with the message.
  SShown OpenAndLook(MessageT end) {
    SShown shown;
    // Looking does not end the dialog, so a second response with the ending button has to follow.
    // Capturing the local by reference works because the loop runs inside Open, before this
    // function returns.
    QueueModalResponse(WhileShown([&](LWindow& dialog) { shown = Look(dialog); }));
    QueueModalResponse(Button(end));
    EXPECT_EQ(Open(), end == msg_OK);
    return shown;
  }
};

TEST_F(SelectFontDialog, WithoutSettingsItOpensOnTheApplicationFontInItsDefaultSize) {
  const SShown shown = OpenAndLook(msg_Cancel);
  EXPECT_EQ(shown.fonts.size(), std::size_t(CountFontFamilies())) << "every installed font";
  EXPECT_EQ(shown.font, FontName(GetAppFont()));
  EXPECT_EQ(shown.size, "12");
  EXPECT_EQ(shown.previewFont, GetAppFont());
  EXPECT_EQ(shown.previewSize, GetDefFontSize());
  EXPECT_EQ(shown.previewText, kSample);
  // This asks for the whole section, not one key, so a section created merely by opening the
  // dialog would fail too.
  EXPECT_FALSE(UPreference::SeekTag(P(kFontSettings), false)) << "Cancel stores nothing";
}

TEST_F(SelectFontDialog, TheSizeMenuHoldsSixToTwentyFourWithTheStoredSizeChosen) {
  Store(kFontSettings, "Font Number", GetAppFont());
  Store(kFontSettings, "Font Size", 13);
  const SShown shown = OpenAndLook(msg_OK);
  std::vector<std::string> expected;
  for (int size = 6; size <= 24; ++size) expected.push_back(std::to_string(size));
  EXPECT_EQ(shown.sizes, expected) << "19 items for a scalable font";
  // Size 13 is item 13 - 6 + 1 = 8.
  EXPECT_EQ(shown.sizeItem, 8);
  EXPECT_EQ(shown.size, "13");
  EXPECT_EQ(StoredValue(kFontSettings, "Font Size"), 13);
  EXPECT_EQ(StoredValue(kFontSettings, "Font Number"), GetAppFont());
}

TEST_F(SelectFontDialog, ASizeOutsideTheMenuIsKeptButChoosesNoItemOfItsOwn) {
  // Only the size is stored; the font number is left out on purpose, so that OK also has to fill
  // in a default beside a kept value.
  Store(kFontSettings, "Font Size", 36);
  const SShown shown = OpenAndLook(msg_OK);
  // The menu is not extended for the stored 36: it still has 24 - 6 + 1 = 19 items.
  EXPECT_EQ(shown.sizes.size(), 19u);
  EXPECT_EQ(shown.previewSize, 36) << "the preview shows the stored size";
  EXPECT_EQ(StoredValue(kFontSettings, "Font Size"), 36) << "OK without a choice keeps it";
  EXPECT_EQ(StoredValue(kFontSettings, "Font Number"), GetAppFont()) << "the missing number took the default";
}

TEST_F(SelectFontDialog, AStoredFontNoLongerInstalledStaysInThePreviewUntilAnotherIsChosen) {
  constexpr SInt16 kGone = 999;
  // Stops the test if the number does belong to a font on this machine, since the checks below
  // would then prove nothing.
  ASSERT_EQ(FontName(kGone), "") << "no font has this number";
  Store(kFontSettings, "Font Number", kGone);
  Store(kFontSettings, "Font Size", 18);
  const SShown shown = OpenAndLook(msg_OK);
  EXPECT_EQ(shown.font, shown.fonts.front()) << "the popup stays on its first item";
  EXPECT_EQ(shown.previewFont, kGone);
  EXPECT_EQ(StoredValue(kFontSettings, "Font Number"), kGone) << "nothing chosen, nothing changed";

  // Choosing a font replaces it, in the preview and in the settings.
  SShown after;
  // The order follows the nesting of the loops: the click opens the popup's menu, that menu takes
  // the next response as its choice, and the dialog's loop then goes on with the look and OK.
  QueueModalResponse(WhileShown([](LWindow& dialog) { ClickPopup(dialog, CSelectFontDialog::kFontPaneID); }));
  QueueModalResponse(PickItem(2));
  QueueModalResponse(WhileShown([&](LWindow& dialog) { after = Look(dialog); }));
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Open());
  SInt16 chosen = 0;
  // The expected number is worked out from the name at index 1, which is the item 2 picked above,
  // so the test depends on no particular installed font.
  GetFNum(P(after.fonts.at(1)), &chosen);
  EXPECT_EQ(after.font, after.fonts.at(1));
  EXPECT_EQ(after.previewFont, chosen);
  EXPECT_EQ(after.size, "18") << "the size menu was rebuilt on the current size";
  EXPECT_EQ(StoredValue(kFontSettings, "Font Number"), chosen);
  EXPECT_EQ(StoredValue(kFontSettings, "Font Size"), 18);
}

TEST_F(SelectFontDialog, ChoosingAFontAndASizeThroughThePopups) {
  const SInt16 other = AnotherFont();
  ASSERT_NE(other, 0) << "a second installed font is needed";
  SShown afterFont;
  SShown afterSize;
  QueueModalResponse(WhileShown([](LWindow& dialog) { ClickPopup(dialog, CSelectFontDialog::kFontPaneID); }));
  QueueModalResponse(PickItem(FontItem(other)));
  QueueModalResponse(WhileShown([&](LWindow& dialog) {
    // The look has to come before the click in the same response: it records the state after the
    // font choice and before the size menu opens.
    afterFont = Look(dialog);
    ClickPopup(dialog, CSelectFontDialog::kSizePaneID);
  }));
  // The last item: item 19 is size 19 + 5 = 24.
  QueueModalResponse(PickItem(19));
  QueueModalResponse(WhileShown([&](LWindow& dialog) {
    afterSize = Look(dialog);
    EXPECT_TRUE(Screenshot(dialog.GetMacWindow(), "FontDialogAnotherFont24.png"));
  }));
  QueueModalResponse(Button(msg_OK));
  EXPECT_TRUE(Open());
  EXPECT_EQ(afterFont.font, FontName(other));
  EXPECT_EQ(afterFont.previewFont, other);
  EXPECT_EQ(afterFont.size, "12");
  EXPECT_EQ(afterSize.size, "24");
  EXPECT_EQ(afterSize.previewSize, 24);
  EXPECT_EQ(afterSize.previewFont, other);
  EXPECT_EQ(StoredValue(kFontSettings, "Font Number"), other);
  EXPECT_EQ(StoredValue(kFontSettings, "Font Size"), 24);
}

TEST_F(SelectFontDialog, ResetChangesTheDialogOnlyAndCancelKeepsTheStoredValues) {
  const SInt16 other = AnotherFont();
  ASSERT_NE(other, 0);
  for (const MessageT end : {msg_Cancel, msg_OK}) {
    SCOPED_TRACE(end);
    // The second pass must not see what the first one left, so the settings are emptied and stored
    // anew for each ending.
    UPreference::CleanUp();
    Store(kFontSettings, "Font Number", other);
    Store(kFontSettings, "Font Size", 20);
    SShown before;
    SShown after;
    QueueModalResponse(WhileShown([&](LWindow& dialog) {
      before = Look(dialog);
      // Pane 12 is the button that resets the dialog. The state is recorded first, so that the
      // checks can show that the stored font and size 20 really were on display before the click.
      Click(PaneOf<LPushButton>(dialog, 12));
    }));
    // A response of its own, so that the click has been dealt with before the dialog is looked at
    // again.
    QueueModalResponse(WhileShown([&](LWindow& dialog) { after = Look(dialog); }));
    QueueModalResponse(Button(end));
    EXPECT_EQ(Open(), end == msg_OK);
    EXPECT_EQ(before.font, FontName(other));
    EXPECT_EQ(before.size, "20");
    EXPECT_EQ(after.font, FontName(GetAppFont()));
    EXPECT_EQ(after.size, "12");
    EXPECT_EQ(after.previewFont, GetAppFont());
    EXPECT_EQ(after.previewSize, 12);
    // Both passes show the same reset dialog and differ only in the ending: OK stores the
    // application font and 12, Cancel leaves the other font and 20.
    EXPECT_EQ(StoredValue(kFontSettings, "Font Number"), end == msg_OK ? GetAppFont() : other);
    EXPECT_EQ(StoredValue(kFontSettings, "Font Size"), end == msg_OK ? 12 : 20);
  }
}

TEST_F(SelectFontDialog, TheMenusOfAFontAtSizes) {
  // The two menu builders on their own, on the dialog's popups.
  CSelectFontDialog dialog;
  QueueModalResponse(WhileShown([&](LWindow& window) {
    auto& sizes = PaneOf<LPopupButton>(window, CSelectFontDialog::kSizePaneID);
    auto& fonts = PaneOf<LPopupButton>(window, CSelectFontDialog::kFontPaneID);
    struct SCase {
      SInt16 size;
      std::string chosen;
    };
    // The first two are the ends of the range. The sizes 5, 25 and 0 lie outside it and fall back
    // to the first item, 6.
    for (const SCase& c : {SCase{6, "6"}, SCase{24, "24"}, SCase{5, "6"}, SCase{25, "6"}, SCase{0, "6"}}) {
      SCOPED_TRACE(c.size);
      // Moves the choice to item 10, size 15, which no case expects, so a builder that left the
      // old choice alone would be noticed.
      sizes.SetCurrentMenuItem(10);
      dialog.MakeFontSizeMenu(&sizes, GetAppFont(), c.size);
      EXPECT_EQ(sizes.GetMenuItemCount(), 19);
      EXPECT_EQ(ChosenText(sizes), c.chosen);
      EXPECT_EQ(dialog.GetFontSize(&sizes), std::stoi(c.chosen));
    }
    const SInt16 other = AnotherFont();
    // Built twice with different fonts, so the second choice has to replace the first and the item
    // count shows whether the old items were removed.
    dialog.MakeFontMenu(&fonts, other);
    EXPECT_EQ(dialog.GetFontNum(&fonts), other);
    dialog.MakeFontMenu(&fonts, GetAppFont());
    EXPECT_EQ(dialog.GetFontNum(&fonts), GetAppFont());
    EXPECT_EQ(fonts.GetMenuItemCount(), CountFontFamilies()) << "rebuilt, not appended";
  }));
  QueueModalResponse(Button(msg_Cancel));
  EXPECT_FALSE(dialog.OpenDialog(&mApp, P(kSample)));
}

TEST_F(SelectFontDialog, LooksRightInBothLanguages) {
  InBothLanguages("FontDialog", [&] { return Open(); });
}

}  // namespace
