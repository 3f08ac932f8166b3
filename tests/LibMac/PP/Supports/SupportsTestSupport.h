// Helpers of the support widgets' tests: length-prefixed strings, where screenshots go, a locale for a test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/Toolbox/MacTypes.h"
#include "Platform/Toolbox/ModalScript.h"
#include "tests/support/Locale.h"
#include "tests/support/PString.h"

namespace SupportsTest {

using KZTest::P;
using KZTest::Text;

// A folder of the build tree (beside the test binary) for the pictures the tests render.
inline std::filesystem::path ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder / name;
}

using KZTest::StLocale;

// Every test starts and ends with an empty modal script, and a script left over fails the test.
class ScriptedTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearModalScript(); }
  void TearDown() override {
    EXPECT_TRUE(IsModalScriptEmpty()) << "a scripted response was not taken";
    for (const SModalHistoryEntry& entry : GetModalHistory()) {
      EXPECT_FALSE(entry.mismatched) << "a response went to the wrong loop: " << entry.description;
    }
    ClearModalScript();
  }
};

}  // namespace SupportsTest
