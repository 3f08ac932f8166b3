// The interface file owner: this platform has no interface files, so every open fails, the reference stays
// null and nothing is made from it.
#include <gtest/gtest.h>

#include "LibMac/PP/Supports/Nib.h"

namespace {

TEST(Nib, EveryOpenFailsAndLeavesTheReferenceNull) {
  EXPECT_TRUE(CNib::sDefaultNibName.empty());
  CNib byDefault;
  EXPECT_FALSE(byDefault.IsOpen());
  EXPECT_FALSE(byDefault.OpenDefault());

  CNib byName(CFSTR("main"));
  EXPECT_EQ(byName.GetNibRef(), nullptr);
  EXPECT_FALSE(byName.Open(CFSTR("main")));
  EXPECT_FALSE(byName.Open(CFBundleGetMainBundle(), CFSTR("main")));
  EXPECT_FALSE(byName.Open(nullptr));

  CNib inBundle(CFBundleGetMainBundle(), CFSTR("MainMenu"));
  EXPECT_FALSE(inBundle.IsOpen());
}

TEST(Nib, AClosedReferenceMakesNothingAndClosesWithoutError) {
  CNib nib(CFSTR("main"));
  EXPECT_EQ(nib.CreateWindow(CFSTR("MainWindow")), nullptr);
  EXPECT_EQ(nib.CreateMenuBar(CFSTR("MenuBar")), nullptr);
  EXPECT_EQ(nib.CreateMenu(CFSTR("Menu")), nullptr);
  EXPECT_FALSE(nib.CreateAndSetMenuBar(CFSTR("MenuBar")));
  EXPECT_EQ(nib.Close(), noErr);
  EXPECT_EQ(nib.Close(), noErr);
}

}  // namespace
