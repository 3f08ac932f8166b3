// Strings from and to the encodings of the program: Mac Roman, Shift-JIS, UTF-8, UTF-16.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/CoreFoundation/CoreFoundation.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// Owns one reference.
class CFHolder {
 public:
  // Takes over the caller's reference without retaining it, so it is meant for the results of
  // Create functions. Null may be passed: the destructor then calls CFRelease on null, which
  // ConstantsAndReferenceCounts expects to work.
  explicit CFHolder(CFTypeRef ref) : mRef(ref) {}
  ~CFHolder() { CFRelease(mRef); }
  // A copy would release the same single reference a second time.
  CFHolder(const CFHolder&) = delete;
  CFHolder& operator=(const CFHolder&) = delete;
  // An unchecked cast, valid only while the holder has a string; the number tests go through Get
  // instead.
  CFStringRef String() const { return static_cast<CFStringRef>(mRef); }
  CFTypeRef Get() const { return mRef; }

 private:
  CFTypeRef mRef;
};

// Sizes the buffer by the string's length, which counts UTF-16 units, and lets the string write
// straight into it. A character outside the basic plane therefore fills two elements.
std::u16string Characters(CFStringRef string) {
  std::u16string chars(static_cast<std::size_t>(CFStringGetLength(string)), u'\0');
  CFStringGetCharacters(string, CFRangeMake(0, CFStringGetLength(string)), reinterpret_cast<UniChar*>(chars.data()));
  return chars;
}

// The text and its terminator must fit in 256 bytes. Both a longer text and a character without a
// code in the encoding come back as "(failed)".
std::string CString(CFStringRef string, CFStringEncoding encoding) {
  char buffer[256];
  return CFStringGetCString(string, buffer, sizeof buffer, encoding) ? buffer : "(failed)";
}

// One text as bytes and as UTF-16. It is used in both directions, so the bytes must be exactly
// what encoding the characters yields, and must hold no zero byte, since they are passed as a C
// string.
struct SEncodingCase {
  const char* bytes;
  CFStringEncoding encoding;
  std::u16string characters;
};

class EncodedStrings : public testing::TestWithParam<SEncodingCase> {};

TEST_P(EncodedStrings, DecodeAndEncodeBack) {
  const SEncodingCase& c = GetParam();
  const CFHolder string(CFStringCreateWithCString(kCFAllocatorDefault, c.bytes, c.encoding));
  // Ends the case here if decoding failed, before the null string is measured and read.
  ASSERT_NE(string.String(), nullptr);
  EXPECT_EQ(Characters(string.String()), c.characters);
  EXPECT_EQ(CString(string.String(), c.encoding), c.bytes);
}

// The same character appears under different codes, which tells the tables apart: the ellipsis is
// C9 in Mac Roman but 81 63 in Mac Japanese, and the euro sign is DB in Mac Roman but 80 in
// Windows Latin 1. The backslash and tilde case makes sure that 5C and 7E keep their ASCII meaning
// in DOS Japanese.
INSTANTIATE_TEST_SUITE_P(Encodings, EncodedStrings,
                         testing::Values(SEncodingCase{"Save As\xC9", kCFStringEncodingMacRoman, u"Save As…"},
                                         SEncodingCase{"\xA9\xA5\xDB", kCFStringEncodingMacRoman, u"©•€"},
                                         SEncodingCase{"Save As\x81\x63", kCFStringEncodingMacJapanese, u"Save As…"},
                                         // A trail byte 5CH is part of the character, not a backslash.
                                         SEncodingCase{"\x89\xC2\x94\x5C", kCFStringEncodingShiftJIS, u"可能"},
                                         SEncodingCase{"\\~", kCFStringEncodingDOSJapanese, u"\\~"},
                                         SEncodingCase{"\xE9\x80\xB2\xE8\xA1\x8C", kCFStringEncodingUTF8, u"進行"},
                                         SEncodingCase{"\xE9", kCFStringEncodingISOLatin1, u"é"},
                                         SEncodingCase{"\x80", kCFStringEncodingWindowsLatin1, u"€"},
                                         SEncodingCase{"plain", kCFStringEncodingASCII, u"plain"},
                                         SEncodingCase{"", kCFStringEncodingUTF8, u""}));

TEST(CFString, InvalidBytesMakeNoString) {
  // FF occurs nowhere in valid UTF-8. The results in this test are expected to be null, so there
  // is no reference to release.
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xFF\xFE", kCFStringEncodingUTF8), nullptr);
  // 81 is a lead byte, and here the text ends before its trail byte.
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\x81", kCFStringEncodingShiftJIS), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\x80", kCFStringEncodingASCII), nullptr);
  // An encoding number that is not supported gives null even for plain ASCII text.
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "a", 0x12345), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingUTF8), nullptr);
  EXPECT_FALSE(CFStringIsEncodingAvailable(0x12345));
  EXPECT_TRUE(CFStringIsEncodingAvailable(kCFStringEncodingMacJapanese));
}

TEST(CFString, GetCStringFailsWithoutRoomOrCode) {
  const CFHolder string(CFStringCreateWithCString(kCFAllocatorDefault, "©ab", kCFStringEncodingUTF8));
  char buffer[8];
  // Filled with a visible letter so that a terminator found later must have been written by the
  // call.
  std::memset(buffer, 'x', sizeof buffer);
  // Exactly enough: A9, 61 and 62 take three bytes and the terminator the fourth.
  EXPECT_TRUE(CFStringGetCString(string.String(), buffer, 4, kCFStringEncodingMacRoman));
  // The literal is split because a hex escape runs on as long as hex digits follow; unsplit, "ab"
  // would be taken into the code.
  EXPECT_STREQ(buffer, "\xA9"
                       "ab");
  // The terminator needs its byte too; a failure leaves an empty text.
  EXPECT_FALSE(CFStringGetCString(string.String(), buffer, 3, kCFStringEncodingMacRoman));
  EXPECT_STREQ(buffer, "");
  // No © in Shift-JIS.
  std::memset(buffer, 'x', sizeof buffer);
  // All eight bytes are offered, so only the missing code can make this fail.
  EXPECT_FALSE(CFStringGetCString(string.String(), buffer, sizeof buffer, kCFStringEncodingShiftJIS));
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(CFStringGetCString(nullptr, buffer, sizeof buffer, kCFStringEncodingUTF8));
}

TEST(CFString, PascalStrings) {
  // Five bytes but four characters, since 81 63 is one ellipsis. The length byte in front counts
  // bytes.
  constexpr auto& source = "ab\x81\x63z"_pstr;
  const CFHolder string(CFStringCreateWithPascalString(kCFAllocatorDefault, source, kCFStringEncodingMacJapanese));
  EXPECT_EQ(Characters(string.String()), u"ab…z");
  Str255 out;
  ASSERT_TRUE(CFStringGetPascalString(string.String(), out, sizeof out, kCFStringEncodingMacRoman));
  // In Mac Roman the ellipsis shrinks to the single byte C9, so the length byte is 4 and the whole
  // result takes five bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), 5), "\x04"
                                                                "ab\xC9z");
  // Four bytes cannot hold the length byte and four characters; the failure leaves a string of
  // length zero.
  EXPECT_FALSE(CFStringGetPascalString(string.String(), out, 4, kCFStringEncodingMacRoman));
  EXPECT_EQ(out[0], 0);

  // More than 255 bytes do not fit a length-prefixed string, whatever the buffer.
  const std::string longText(256, 'a');
  const CFHolder tooLong(CFStringCreateWithCString(kCFAllocatorDefault, longText.c_str(), kCFStringEncodingUTF8));
  unsigned char big[512];
  EXPECT_FALSE(CFStringGetPascalString(tooLong.String(), big, sizeof big, kCFStringEncodingUTF8));
  // Skipping the first letter leaves 255, the largest count a length byte can hold. The pair
  // checks both sides of the limit with the same ample buffer.
  const CFHolder fits(CFStringCreateWithCString(kCFAllocatorDefault, longText.c_str() + 1, kCFStringEncodingUTF8));
  EXPECT_TRUE(CFStringGetPascalString(fits.String(), big, sizeof big, kCFStringEncodingUTF8));
  EXPECT_EQ(big[0], 255);
}

// CFStringGetBytes reports two different counts: it returns the number of characters converted,
// while used receives the number of bytes.
TEST(CFString, BytesWithLossAndMeasuring) {
  const CFHolder string(CFStringCreateWithCString(kCFAllocatorDefault, "a©進b", kCFStringEncodingUTF8));
  const CFIndex length = CFStringGetLength(string.String());
  ASSERT_EQ(length, 4);
  UInt8 buffer[16];
  CFIndex used = 0;
  // Without a loss byte the conversion stops at the first character without a code.
  EXPECT_EQ(CFStringGetBytes(string.String(), CFRangeMake(0, length), kCFStringEncodingMacRoman, 0, false, buffer,
                             sizeof buffer, &used),
            2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(used)), "a\xA9");
  // With a loss byte, 進 becomes "?" and the conversion goes on to the end, so all four characters
  // count as converted.
  EXPECT_EQ(CFStringGetBytes(string.String(), CFRangeMake(0, length), kCFStringEncodingMacRoman, '?', false, buffer,
                             sizeof buffer, &used),
            4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(used)), "a\xA9?b");
  // Measuring, and a buffer that holds only whole characters.
  EXPECT_EQ(
      CFStringGetBytes(string.String(), CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used), 4);
  // The UTF-8 sizes of a, ©, 進 and b, reported although no buffer was given.
  EXPECT_EQ(used, 1 + 2 + 3 + 1);
  // With five bytes of room, a and © take three; 進 needs three more, so it is left out whole
  // instead of being cut, and two bytes stay unused.
  EXPECT_EQ(
      CFStringGetBytes(string.String(), CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, buffer, 5, &used), 2);
  EXPECT_EQ(used, 3);
  // The range starts at the last character and asks for two, one more than there is, so nothing is
  // converted.
  EXPECT_EQ(CFStringGetBytes(string.String(), CFRangeMake(3, 2), kCFStringEncodingUTF8, 0, false, buffer, 5, &used), 0);
}

TEST(CFString, Utf16WithByteOrderMarks) {
  // FF FE marks little-endian order: 41 00 is A and 32 90 is 9032, 進. The mark itself must not
  // show up among the characters.
  const UInt8 little[] = {0xFF, 0xFE, 0x41, 0x00, 0x32, 0x90};
  const CFHolder fromLittle(
      CFStringCreateWithBytes(kCFAllocatorDefault, little, sizeof little, kCFStringEncodingUTF16, true));
  EXPECT_EQ(Characters(fromLittle.String()), u"A進");
  const UInt8 big[] = {0xFE, 0xFF, 0x00, 0x41};
  const CFHolder fromBig(CFStringCreateWithBytes(kCFAllocatorDefault, big, sizeof big, kCFStringEncodingUTF16, true));
  EXPECT_EQ(Characters(fromBig.String()), u"A");
  // No mark here; the byte order comes from the encoding's name, and the last argument of the call
  // says that none is to be expected.
  const UInt8 bare[] = {0x00, 0x41};
  const CFHolder fromBare(
      CFStringCreateWithBytes(kCFAllocatorDefault, bare, sizeof bare, kCFStringEncodingUTF16BE, false));
  EXPECT_EQ(Characters(fromBare.String()), u"A");

  const UniChar pair[] = {0xD83C, 0xDFB8, 0x0021};  // a guitar, outside the basic plane
  const CFHolder guitar(CFStringCreateWithCharacters(kCFAllocatorDefault, pair, 3));
  // Length counts units, not characters: the surrogate pair is two and the exclamation mark one.
  // In UTF-8 the pair has to join into one four-byte code, not two codes of three bytes.
  EXPECT_EQ(CFStringGetLength(guitar.String()), 3);
  EXPECT_EQ(CString(guitar.String(), kCFStringEncodingUTF8), "\xF0\x9F\x8E\xB8!");
}

TEST(CFString, ConstantsAndReferenceCounts) {
  // Equal literals have to share one object, as the pointers are compared.
  EXPECT_EQ(CFSTR("CFBundleVersion"), CFSTR("CFBundleVersion"));
  // Releasing a constant must not destroy it; the next line still reads it.
  CFRelease(CFSTR("CFBundleVersion"));
  EXPECT_EQ(CString(CFSTR("CFBundleVersion"), kCFStringEncodingUTF8), "CFBundleVersion");
  EXPECT_STREQ(CFStringGetCStringPtr(CFSTR("ascii"), kCFStringEncodingMacRoman), "ascii");
  // 進 has no Mac Roman code, so there can be no text to point to.
  EXPECT_EQ(CFStringGetCStringPtr(CFSTR("進"), kCFStringEncodingMacRoman), nullptr);

  // Held as a bare reference because the test counts retains and releases itself; a holder would
  // add a release at the end.
  const CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
  EXPECT_EQ(CFGetRetainCount(string), 1);
  EXPECT_EQ(CFRetain(string), string);
  EXPECT_EQ(CFGetRetainCount(string), 2);
  CFRelease(string);
  EXPECT_EQ(CFGetTypeID(string), CFStringGetTypeID());
  // Gives up the last reference, so string must not be used from here on.
  CFRelease(string);
  CFRelease(nullptr);
  EXPECT_EQ(CFRetain(nullptr), nullptr);
}

TEST(CFString, CompareAndAffixes) {
  const CFHolder upper(CFStringCreateWithCString(kCFAllocatorDefault, "About.ICNS", kCFStringEncodingUTF8));
  const CFHolder lower(CFStringCreateWithCString(kCFAllocatorDefault, "about.icns", kCFStringEncodingUTF8));
  // Without options the order is that of the character codes: A (41) comes before a (61).
  EXPECT_EQ(CFStringCompare(upper.String(), lower.String(), 0), kCFCompareLessThan);
  EXPECT_EQ(CFStringCompare(lower.String(), upper.String(), 0), kCFCompareGreaterThan);
  EXPECT_EQ(CFStringCompare(upper.String(), lower.String(), kCFCompareCaseInsensitive), kCFCompareEqualTo);
  // A string that is the beginning of another sorts before it.
  EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("abcd"), 0), kCFCompareLessThan);
  EXPECT_TRUE(CFStringHasSuffix(upper.String(), CFSTR(".ICNS")));
  EXPECT_FALSE(CFStringHasSuffix(upper.String(), CFSTR(".icns")));
  EXPECT_TRUE(CFStringHasPrefix(upper.String(), CFSTR("About")));
  EXPECT_TRUE(CFEqual(upper.String(), CFSTR("About.ICNS")));
  EXPECT_FALSE(CFEqual(upper.String(), lower.String()));
  // "About." takes units 0 to 5, so the extension starts at 6.
  const CFHolder part(CFStringCreateWithSubstring(kCFAllocatorDefault, upper.String(), CFRangeMake(6, 4)));
  EXPECT_TRUE(CFEqual(part.String(), CFSTR("ICNS")));
  // Units 8 to 11 would run past the length of 10; the result is null, not a shortened string.
  EXPECT_EQ(CFStringCreateWithSubstring(kCFAllocatorDefault, upper.String(), CFRangeMake(8, 4)), nullptr);
}

// The system encoding follows the localisation: bytes shown to the user are Shift-JIS in Japanese.
TEST(CFString, SystemEncodingFollowsTheLocalisation) {
  SetBundleLocalization("Japanese");
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacJapanese);
  SetBundleLocalization("English");
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
  // The localisation is process-wide, so it is put back for the tests that follow.
  SetBundleLocalization("");
}

TEST(CFNumbers, ValuesAndConversions) {
  // Above 2147483647, the largest SInt32, so the narrower read has to fail instead of giving a
  // truncated number.
  const SInt64 big = 5000000000;
  const CFHolder number(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &big));
  SInt32 small = 0;
  EXPECT_FALSE(CFNumberGetValue(static_cast<CFNumberRef>(number.Get()), kCFNumberSInt32Type, &small));
  SInt64 back = 0;
  EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(number.Get()), kCFNumberSInt64Type, &back));
  EXPECT_EQ(back, big);
  const double half = 0.5;
  const CFHolder real(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &half));
  // 0.5 has no exact integer value, so the conversion is refused and not rounded.
  EXPECT_FALSE(CFNumberGetValue(static_cast<CFNumberRef>(real.Get()), kCFNumberSInt32Type, &small));
  // Neither of the two failed reads may have written to the variable.
  EXPECT_EQ(small, 0);
  EXPECT_EQ(CFGetTypeID(real.Get()), CFNumberGetTypeID());
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
}

}  // namespace
