// Every test binary runs headless and with a configuration folder of its own, so that no test reads or
// writes the user's preferences.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  KZTest::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
