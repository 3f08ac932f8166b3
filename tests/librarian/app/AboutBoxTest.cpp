// The about box's resource, made and run as the program does it: its panes and their classes, the icon
// loaded from the bundle, OK by click and by key, and how it looks in both languages.
#include <gtest/gtest.h>

#include <string>

#include "LibMac/PP/Supports/BundleIconView.h"
#include "LibMac/PP/Supports/CarbonDialogHandler.h"
#include "LibMac/Utility/FileUtils.h"
#include "Platform/PowerPlant/LDialogBox.h"
#include "Platform/PowerPlant/LPushButton.h"
#include "Platform/PowerPlant/LStaticText.h"
#include "librarian/app/AppDialogs.h"
#include "tests/librarian/app/DialogTestSupport.h"

namespace {

using namespace DialogTest;

// Each test builds the about box from its resource through a handler that has the fixture's
// application object as commander, and fills it with text from the bundle's properties and an icon
// from a bundle file. Answers are queued in the modal script before the dialog is run, since the
// running loop takes them from there. The base fixture's tear-down fails a test that leaves a
// response untaken, so a test that queues a spare one must clear the script itself.
constexpr ResIDT kAboutBox = 2005;
constexpr PaneIDT kIcon = FourCC("ICON");
constexpr PaneIDT kVersion = FourCC("VERS");
constexpr PaneIDT kRights = FourCC("COPY");

class AboutBox : public CDialogFixture {
 protected:
  // The class has to be registered before a handler is made, because the panes are created from
  // the resource by their registered classes.
  void SetUp() override {
    CDialogFixture::SetUp();
    // The program registers the icon view with the others at start-up.
    URegistrar::RegisterClass<CBundleIconView>();
  }

  // Fills the box as the program's about command does.
  static void Fill(LWindow& dialog) {
    PaneOf<LStaticText>(dialog, kVersion).SetText("Version " + UFileUtils::GetAppProperty("CFBundleVersion"));
    const std::string info = UFileUtils::GetAppProperty("CFBundleGetInfoString");
    const std::size_t rights = info.find("Copyright");
    PaneOf<LStaticText>(dialog, kRights).SetText(rights != std::string::npos ? info.substr(rights) : info);
    ASSERT_TRUE(PaneOf<CBundleIconView>(dialog, kIcon).LoadBundleIcnsFile(P("App.icns"), false));
  }
};

TEST_F(AboutBox, HoldsTheIconTheTwoTextsAndAnOKButton) {
  StCarbonDialogHandler handler(kAboutBox, &mApp);
  LWindow& dialog = *handler.GetDialog();
  EXPECT_NE(dynamic_cast<CBundleIconView*>(dialog.FindPaneByID(kIcon)), nullptr);
  EXPECT_NE(dynamic_cast<LStaticText*>(dialog.FindPaneByID(kVersion)), nullptr);
  EXPECT_NE(dynamic_cast<LStaticText*>(dialog.FindPaneByID(kRights)), nullptr);
  auto& box = dynamic_cast<LDialogBox&>(dialog);
  auto& ok = PaneOf<LPushButton>(dialog, box.GetDefaultButtonID());
  EXPECT_EQ(ok.GetValueMessage(), msg_OK);
  // One button serves as both default and cancel button, so Escape gives msg_OK as Return does.
  EXPECT_EQ(box.GetCancelButtonID(), box.GetDefaultButtonID());
  Fill(dialog);
  EXPECT_NE(PaneOf<CBundleIconView>(dialog, kIcon).GetIcon(), nullptr);
  EXPECT_FALSE(dialog.IsVisible()) << "its user shows it";
}

TEST_F(AboutBox, EndsWithOKByClickReturnOrEscape) {
  struct SCase {
    const char* what;
    std::function<void(LWindow&)> act;
  };
  const SCase cases[] = {
      {"click", [](LWindow& dialog) { Click(PaneOf<LPushButton>(dialog, 1)); }},
      {"Return", [](LWindow&) { PressKey(kReturnCharCode, kVK_Return); }},
      {"Escape", [](LWindow&) { PressKey(kEscapeCharCode, kVK_Escape); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    StCarbonDialogHandler handler(kAboutBox, &mApp);
    Fill(*handler.GetDialog());
    handler.GetDialog()->Show();
    // This response carries no item, so the loop goes on with whatever the click or key made the
    // button broadcast.
    QueueModalResponse(WhileShown(c.act));
    QueueModalResponse(Button(msg_Cancel));  // only taken if the action did not end it
    EXPECT_EQ(UAppDialogs::Run(handler), msg_OK);
    // The Cancel response must still be waiting. It is then cleared, or the next case would take
    // it first.
    EXPECT_EQ(CountModalResponses(), 1u);
    ClearModalScript();
  }
}

TEST_F(AboutBox, LooksRightInBothLanguages) {
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    // The language is set before the handler builds the dialog, and goes back to English only
    // after the handler is destroyed.
    const StLanguage language(japanese);
    StCarbonDialogHandler handler(kAboutBox, &mApp);
    Fill(*handler.GetDialog());
    handler.GetDialog()->Show();
    // Here the response itself carries msg_OK, so the dialog ends after the picture without a
    // click.
    QueueModalResponse(WhileShown(
        [&](LWindow& dialog) {
          EXPECT_TRUE(Screenshot(dialog.GetMacWindow(),
                                 std::string("AboutBox") + (japanese ? "Japanese" : "English") + ".png"));
        },
        msg_OK));
    EXPECT_EQ(UAppDialogs::Run(handler), msg_OK);
  }
}

}  // namespace
