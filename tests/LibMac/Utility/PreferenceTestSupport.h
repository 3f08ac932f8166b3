// Shared by the preference store's tests: length-prefixed strings from text, a look at the store's text,
// and a fixture that starts and ends every test with an empty store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "LibMac/Utility/Preference.h"
#include "tests/support/PString.h"

namespace PrefTest {

using KZTest::P;
inline std::string Text(const unsigned char* pstring) { return KZTest::Text(pstring); }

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
