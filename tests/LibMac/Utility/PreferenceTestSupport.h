// Shared by the preference store's tests: length-prefixed strings from text, a look at the store's text,
// and a fixture that starts and ends every test with an empty store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "LibMac/Utility/Preference.h"

namespace PrefTest {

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

// The store's own state, for tests only.
struct Store : UPreference {
  static bool HasText() { return sDataH.has_value(); }
  static std::string Content() { return sDataH ? std::string(sDataH->begin(), sDataH->end()) : std::string(); }
  static SInt32 Size() { return sDataSize; }
  static SInt32 TagPos() { return sTagPos; }
  static SInt32 ParamPos() { return sParamPos; }
  static SInt32& Cursor() { return sCurrPos; }
  static const unsigned char* Work() { return sWorkString; }
  static const char* Data() { return sDataH->data(); }
  // Replaces the text: the state right after loading a file of these bytes.
  static void SetContent(const std::string& text) {
    CleanUp();
    sDataH.emplace(text.begin(), text.end());
    sDataSize = static_cast<SInt32>(text.size());
  }
};

class PreferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { UPreference::CleanUp(); }
  void TearDown() override { UPreference::CleanUp(); }
};

}  // namespace PrefTest
