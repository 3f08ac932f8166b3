// Every test binary runs headless and with a configuration folder of its own, so that no test reads or
// writes the user's preferences. The headless platform keeps no stacking order of its own: the window layer
// keeps its order without raising or lowering the native windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("KZ_NATIVE_WINDOW_STACKING", "0", 1);
  KZTest::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
