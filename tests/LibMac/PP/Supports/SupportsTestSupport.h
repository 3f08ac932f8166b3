// Helpers of the support widgets' tests: length-prefixed strings, where screenshots go, a locale for a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Toolbox/MacTypes.h"
#include "Platform/Toolbox/ModalScript.h"

namespace SupportsTest {

// A length-prefixed copy of a text (at most 255 characters).
class P {
 public:
  P(std::string_view text) {  // NOLINT: implicit on purpose, the tests pass plain texts
    mBytes[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(mBytes + 1, text.data(), mBytes[0]);
  }
  operator const unsigned char*() const { return mBytes; }

 private:
  unsigned char mBytes[256] = {};
};

inline std::string Text(const unsigned char* pstring) {
  return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

// A folder of the build tree (beside the test binary) for the pictures the tests render.
inline std::filesystem::path ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder / name;
}

// LC_ALL for the lifetime of the object (the system script and region follow it).
class StLocale {
 public:
  explicit StLocale(const char* locale) {
    if (const char* former = std::getenv("LC_ALL")) {
      mFormer = former;
    }
    ::setenv("LC_ALL", locale, 1);
  }
  ~StLocale() {
    if (mFormer) {
      ::setenv("LC_ALL", mFormer->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  StLocale(const StLocale&) = delete;
  StLocale& operator=(const StLocale&) = delete;

 private:
  std::optional<std::string> mFormer;
};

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
