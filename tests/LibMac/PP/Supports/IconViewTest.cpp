// The bundle icon view: an icon family from the main bundle's resources, by name with or without ".icns",
// drawn centred in the pane's frame.
#include <gtest/gtest.h>

#include <memory>

#include "LibMac/PP/Supports/BundleIconView.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Platform/Toolbox/Events.h"
#include "tests/LibMac/PP/Supports/TimerTextOutTestSupport.h"

namespace {

// Each test gets a fresh window holding one icon pane. SetUp builds the pane inside the window, so
// mWindow owns it and mIcon is only a borrowed pointer that must not be deleted or used after the
// window is reset.
class IconViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mWindow = std::make_unique<LWindow>(LWindow::kind_Document, Rect{100, 100, 228, 228}, windAttr_CloseBox, nullptr,
                                        nullptr);
    SPaneInfo pane;
    pane.paneID = 7;
    pane.width = 96;
    pane.height = 64;
    pane.left = 16;
    // With left 16, top 32, width 96 and height 64, the frame spans 16 to 112 across and 32 to 96
    // down.
    pane.top = 32;
    pane.superView = mWindow.get();
    mIcon = new CBundleIconView(pane);
    mWindow->FinishCreate();
    mWindow->Show();
  }
  void TearDown() override {
    mWindow.reset();
    // Drains what is still queued once the window is gone, so that the next test starts with an
    // empty queue.
    DispatchPendingEvents();
  }

  std::unique_ptr<LWindow> mWindow;
  CBundleIconView* mIcon = nullptr;
};

TEST_F(IconViewFixture, LoadsTheBundlesIconWithOrWithoutItsExtensionInAnyCase) {
  const unsigned char* names[] = {
      "App"_pstr,
      "App.ICNS"_pstr,
      "App.icns"_pstr,
  };
  for (const unsigned char* name : names) {
    // The names are Pascal strings, so name + 1 skips the length byte to print the text.
    EXPECT_TRUE(mIcon->LoadBundleIcnsFile(name, true)) << name + 1;
    EXPECT_NE(mIcon->GetIcon(), nullptr);
  }
}

TEST_F(IconViewFixture, ANameThatLeadsToNoIconFailsAndLeavesNoIcon) {
  const unsigned char* names[] = {
      nullptr, ""_pstr, ".icns"_pstr, "Nonexisting"_pstr, "Info.plist"_pstr,
  };
  for (const unsigned char* name : names) {
    // Loading a good icon first in each round means the null icon below proves that the failed
    // load dropped the old one, not merely that none was ever set.
    ASSERT_TRUE(mIcon->LoadBundleIcnsFile("App"_pstr, false));
    EXPECT_FALSE(mIcon->LoadBundleIcnsFile(name, true));
    EXPECT_EQ(mIcon->GetIcon(), nullptr);
  }
}

TEST_F(IconViewFixture, DrawsTheIconCentredInItsFrameOnly) {
  mWindow->UpdatePort();
  const Rect frame{32, 16, 96, 112};
  // Baseline: the frame is blank before the load, so pixels found later come from the icon.
  EXPECT_EQ(TimerTextOutTest::CountDarkPixels(mWindow->GetMacWindow(), frame), 0);

  ASSERT_TRUE(mIcon->LoadBundleIcnsFile("App"_pstr, true));
  mWindow->UpdatePort();
  const WindowRef window = mWindow->GetMacWindow();
  // A square icon in a frame wider than high lies in the middle 64 by 64 pixels.
  EXPECT_NE(TimerTextOutTest::ContentPixel(window, 64, 64), 0xFFFFFFu);
  // The icon covers 32 to 96 across, so 17 and 110 fall in the frame's side margins, while height
  // 20 lies above the frame.
  EXPECT_EQ(TimerTextOutTest::ContentPixel(window, 17, 64), 0xFFFFFFu);
  EXPECT_EQ(TimerTextOutTest::ContentPixel(window, 110, 64), 0xFFFFFFu);
  EXPECT_EQ(TimerTextOutTest::ContentPixel(window, 64, 20), 0xFFFFFFu);
  EXPECT_EQ(RenderWindowToPNG(window, TimerTextOutTest::ScreenshotPath("BundleIconView.png").string()), noErr);

  mIcon->ReleaseIcon();
  EXPECT_EQ(mIcon->GetIcon(), nullptr);
}

}  // namespace
