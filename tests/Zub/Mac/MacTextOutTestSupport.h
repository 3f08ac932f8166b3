// Helpers of the tests of the framework's Mac outputs and progress dialog: a clean modal script around each
// test, the Japanese system for a scope, and where the pictures go.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Toolbox/ModalScript.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/QuickDrawPort.h"

namespace MacTextOutTest {

// Every response a test queues must be taken by the loop it was meant for.
class ModalScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearModalScript();
    DispatchPendingEvents();
  }
  void TearDown() override {
    EXPECT_TRUE(IsModalScriptEmpty()) << "a scripted answer was not taken";
    for (const SModalHistoryEntry& entry : GetModalHistory()) {
      EXPECT_FALSE(entry.mismatched) << ModalLoopName(entry.kind) << " took an answer meant for another loop";
    }
    ClearModalScript();
    DispatchPendingEvents();
  }
};

// The system runs in Japanese for a scope: the locale, the bundle's localisation and the text script.
class StJapaneseSystem {
 public:
  StJapaneseSystem() {
    if (const char* former = std::getenv("LC_ALL")) mFormerLocale = former;
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    SetBundleLocalization("Japanese");
    SetQDTextScript(EQDTextScript::Japanese);
  }
  ~StJapaneseSystem() {
    if (mFormerLocale) {
      ::setenv("LC_ALL", mFormerLocale->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
    SetBundleLocalization("");
    SetQDTextScript(EQDTextScript::Roman);
  }
  StJapaneseSystem(const StJapaneseSystem&) = delete;
  StJapaneseSystem& operator=(const StJapaneseSystem&) = delete;

 private:
  std::optional<std::string> mFormerLocale;
};

// The folder of the build tree where the tests leave their pictures.
inline std::filesystem::path ScreenshotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder / name;
}

}  // namespace MacTextOutTest
