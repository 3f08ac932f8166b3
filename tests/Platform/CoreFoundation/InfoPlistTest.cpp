/*
 * Puts a numeric character reference into a minimal property list, has InfoPlist::Parse read it
 * and compares the value with the expected UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/CoreFoundation/InfoPlist.h"

namespace {

struct SReferenceCase {
  std::string reference;
  std::string text;
};

class InfoPlistReference : public ::testing::TestWithParam<SReferenceCase> {};

TEST_P(InfoPlistReference, ReadsAsItsCharacterInUTF8) {
  const std::optional<InfoPlist::Values> values =
      InfoPlist::Parse("<plist><dict><key>K</key><string>" + GetParam().reference + "</string></dict></plist>");
  ASSERT_TRUE(values.has_value());
  // U+9032 lies between U+0800 and U+FFFF and so takes three bytes, E9 80 B2. The reference
  // &#x100000041; would wrongly read as "A" (0x41) if its value were cut to 32 bits.
  EXPECT_EQ(std::get<std::string>(values->at("K")), GetParam().text);
}

// What is no character (NUL, a surrogate, past Unicode, past 32 bits) reads as the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoPlistReference,
    ::testing::Values(SReferenceCase{"&#65;&#x42;", "AB"}, SReferenceCase{"&#xE9;", "\xC3\xA9"},
                      SReferenceCase{"&#x9032;", "\xE9\x80\xB2"}, SReferenceCase{"&#x1F3B8;", "\xF0\x9F\x8E\xB8"},
                      SReferenceCase{"&#0;", "\xEF\xBF\xBD"}, SReferenceCase{"&#xD800;", "\xEF\xBF\xBD"},
                      SReferenceCase{"&#x110000;", "\xEF\xBF\xBD"}, SReferenceCase{"&#x100000041;", "\xEF\xBF\xBD"}));

}  // namespace
