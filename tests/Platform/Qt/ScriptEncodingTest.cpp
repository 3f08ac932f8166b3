/*
 * Checks the Toolbox calls that turn UTF-16 into Mac Roman or Shift-JIS bytes and back, and the
 * script calls whose answer depends on the locale. Several tests walk a table of inputs and
 * expected results. FromUnicode and ToUnicode hide the life of a converter (create, convert one
 * length-prefixed string, dispose), so a table row deals in plain strings. StLocale changes the
 * environment of the whole process, and its effect lasts until its destructor runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Toolbox/Script.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace {

// Sets the locale variables for one test and puts the former values back.
class StLocale {
 public:
  // A null argument unsets the variable, while "" sets it to an empty value; the tests need both.
  // All three old values are read before the first Set.
  StLocale(const char* all, const char* messages, const char* lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive a later setenv or
      // unsetenv. nullopt keeps "was unset" apart from "was empty".
      mSaved.emplace_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~StLocale() {
    // mSaved holds one entry per name in the order of kNames, so the same index pairs them.
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      Set(kNames[i], mSaved[i] ? mSaved[i]->c_str() : nullptr);
    }
  }
  // A copy would restore the saved values a second time, at a moment nobody expects.
  StLocale(const StLocale&) = delete;
  StLocale& operator=(const StLocale&) = delete;

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  std::vector<std::optional<std::string>> mSaved;
};

// Byte 0 holds the length and the text starts at byte 1. Taking the length from there keeps zero
// bytes inside the text.
std::string Bytes(ConstStr255Param text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The caller must pass at most 255 bytes: that is what the length byte can express and what fits
// behind it in a Str255.
void ToPascal(const std::string& bytes, Str255 out) {
  out[0] = static_cast<unsigned char>(bytes.size());
  std::memcpy(out + 1, bytes.data(), bytes.size());
}

// Unicode to a length-prefixed string through a converter of the encoding.
OSStatus FromUnicode(TextEncoding encoding, const std::u16string& text, std::string& bytes) {
  UnicodeToTextInfo info = nullptr;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // returns a status.
  EXPECT_EQ(CreateUnicodeToTextInfoByEncoding(encoding, &info), noErr);
  // Zeroed, so a conversion that writes nothing reads back as the empty string.
  Str255 out = {};
  // The converter takes its input length in bytes, two for each UTF-16 unit.
  const OSStatus status =
      ConvertFromUnicodeToPString(info, text.size() * 2, reinterpret_cast<const UniChar*>(text.data()), out);
  DisposeUnicodeToTextInfo(&info);
  // Disposal takes the address of the reference in order to clear it.
  EXPECT_EQ(info, nullptr);
  // Filled in on failure too, so that a test can check how much was converted before the error.
  bytes = Bytes(out);
  return status;
}

OSStatus ToUnicode(TextEncoding encoding, const std::string& bytes, std::u16string& text) {
  TextToUnicodeInfo info = nullptr;
  EXPECT_EQ(CreateTextToUnicodeInfoByEncoding(encoding, &info), noErr);
  Str255 in;
  ToPascal(bytes, in);
  // Room for 256 units, enough for a full 255-byte string at one unit per byte.
  UniChar buffer[256] = {};
  ByteCount length = 0;
  const OSStatus status = ConvertFromPStringToUnicode(info, in, sizeof buffer, &length, buffer);
  DisposeTextToUnicodeInfo(&info);
  // The converter reports bytes, hence the halving. As length starts at 0, a call that fails
  // without setting it gives empty text.
  text.assign(reinterpret_cast<const char16_t*>(buffer), length / 2);
  return status;
}

}  // namespace

// LC_ALL is looked at first, then LC_MESSAGES, then LANG, and the first that is not empty decides
// alone. With LC_MESSAGES "de_DE" and LANG "ja_JP" the answer is Roman, as LANG is never reached.
// A bare "ja" without a country is enough for Japanese.
TEST(ScriptManager, SystemScriptFollowsTheFirstLocaleVariableSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    ScriptCode script;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, "ja_JP.UTF-8", smJapanese}, {nullptr, nullptr, "en_US.UTF-8", smRoman},
      {nullptr, nullptr, nullptr, smRoman},          {"C", nullptr, "ja_JP.UTF-8", smRoman},  // LC_ALL wins
      {"", "ja_JP.eucJP", "en_GB", smJapanese},  // an empty variable counts as unset
      {nullptr, "de_DE", "ja_JP", smRoman},          {"ja", nullptr, nullptr, smJapanese},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case starts from the original environment.
    StLocale locale(c.all, c.messages, c.lang);
    // The table knows two scripts only, so one flag picks the matching region, language and
    // encoding.
    const bool japanese = c.script == smJapanese;
    EXPECT_EQ(GetScriptManagerVariable(smSysScript), c.script) << (c.lang ? c.lang : "-");
    EXPECT_EQ(GetScriptManagerVariable(smKeyScript), c.script);
    EXPECT_EQ(GetScriptManagerVariable(smRegionCode), japanese ? verJapan : verUS);
    EXPECT_EQ(GetScriptVariable(smSystemScript, smScriptLang), japanese ? langJapanese : langEnglish);
    EXPECT_EQ(GetApplicationTextEncoding(),
              japanese ? TextEncoding(kTextEncodingMacJapanese) : TextEncoding(kTextEncodingMacRoman));
  }
}

// The lengths differ between the two forms: "KZ-500 ライブラリ" is 12 units but 17 bytes, 7 single and
// 5 double. The long text ends in 94 5C, whose trail byte is the code of a backslash and must not
// be read as one.
TEST(TextEncoding, ShiftJisRoundTrips) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {u"パッチ", "\x83\x70\x83\x62\x83\x60"},
      {u"すべての書類を選択可能",
       "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x8F\x91\x97\xDE\x82\xF0\x91\x49\x91\xF0\x89\xC2\x94\x5C"},
      {u"KZ-500 ライブラリ", "KZ-500 \x83\x89\x83\x43\x83\x75\x83\x89\x83\x8A"},
      {u"ｱｲｳ", "\xB1\xB2\xB3"},      // half-width katakana are single bytes
      {u"①～", "\x87\x40\x81\x60"},  // the code page's own characters
      {u"\\~", "\\~"},               // ASCII stays ASCII
      {u"", ""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(FromUnicode(kTextEncodingMacJapanese, c.text, bytes), noErr);
    EXPECT_EQ(bytes, c.bytes);
    std::u16string text;
    // Starts from the expected bytes, not from the ones just produced, so a fault in one direction
    // does not blur the result of the other.
    EXPECT_EQ(ToUnicode(kTextEncodingMacJapanese, c.bytes, text), noErr);
    EXPECT_EQ(text, c.text);
    // The same through the whole-text helpers, and through the Shift-JIS encoding's own number.
    EXPECT_EQ(TextToUTF16(c.bytes, kTextEncodingShiftJIS), c.text);
    // Starts as false, so the helper has to set it.
    bool lossless = false;
    EXPECT_EQ(TextFromUTF16(c.text, kTextEncodingShiftJIS, &lossless), c.bytes);
    EXPECT_TRUE(lossless);
  }
}

// One byte must give one unit and come back unchanged. Two bytes sharing a character would fail
// here, since the way back can yield only one of them. Byte 0 is included, so the helpers must go
// by the string's size and not stop at a zero.
TEST(TextEncoding, EveryMacRomanByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string bytes(1, char(byte));
    const std::u16string text = TextToUTF16(bytes, kTextEncodingMacRoman);
    ASSERT_EQ(text.size(), 1u) << byte;
    bool lossless = false;
    EXPECT_EQ(TextFromUTF16(text, kTextEncodingMacRoman, &lossless), bytes) << byte;
    EXPECT_TRUE(lossless);
  }
  EXPECT_EQ(TextToUTF8("caf\x8E \xDB \xAA", kTextEncodingMacRoman), "café € ™");
}

TEST(TextEncoding, UnicodeToPStringReportsWhatDoesNotFit) {
  struct Case {
    const char* name;
    TextEncoding encoding;
    std::u16string text;
    OSStatus status;
    std::size_t length;  // of the string produced
  };
  // One character but two UTF-16 units after the "a".
  const std::u16string emoji = u"a\U0001F600";
  const std::vector<Case> cases = {
      {"kanji in Roman", kTextEncodingMacRoman, u"日本", kTECUnmappableElementErr, 0},
      {"emoji in Japanese", kTextEncodingMacJapanese, emoji, kTECUnmappableElementErr, 1},
      {"lone surrogate", kTextEncodingMacJapanese, std::u16string(1, char16_t(0xD800)), kTextMalformedInputErr, 0},
      {"256 letters", kTextEncodingMacRoman, std::u16string(256, u'a'), kTECOutputBufferFullStatus, 255},
      // 128 double-byte characters: the string stops at a whole character, never at a lead byte.
      {"128 kana", kTextEncodingMacJapanese, std::u16string(128, u'あ'), kTECOutputBufferFullStatus, 254},
      {"127 kana and a letter", kTextEncodingMacJapanese, std::u16string(127, u'あ') + u"a", noErr, 255},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(FromUnicode(c.encoding, c.text, bytes), c.status) << c.name;
    // Checked for the failures too: the text before the trouble is kept. "a" and an emoji leave
    // length 1, and 127 kana with a letter fill 127 * 2 + 1 = 255 bytes exactly.
    EXPECT_EQ(bytes.size(), c.length) << c.name;
  }
}

TEST(TextEncoding, BytesThatFormNoCharacterAreMalformed) {
  // A lead byte alone, a lead byte at the end of good text, and a lead byte followed by a space,
  // which is no trail byte.
  for (const std::string& bytes : {std::string("\x83"), std::string("ab\x83"), std::string("\x83\x20")}) {
    std::u16string text;
    EXPECT_EQ(ToUnicode(kTextEncodingMacJapanese, bytes, text), kTextMalformedInputErr);
    // For display the bad byte becomes a replacement character and the rest stays readable.
    const std::u16string shown = TextToUTF16(bytes, kTextEncodingMacJapanese);
    EXPECT_NE(shown.find(u'\uFFFD'), std::u16string::npos);
  }
  // Only the lead byte is replaced; the space after it survives as a character of its own.
  EXPECT_EQ(TextToUTF16("\x83 x", kTextEncodingMacJapanese), u"\uFFFD x");
}

TEST(TextEncoding, WholeTextHelpersFallBackToQuestionMarks) {
  bool lossless = true;
  // One question mark for each character lost. The euro sign exists in Mac Roman as DB, so it
  // stays.
  EXPECT_EQ(TextFromUTF8("日本 €", kTextEncodingMacRoman, &lossless), "?? \xDB");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(TextFromUTF8("ok\xFF", kTextEncodingMacRoman, &lossless), "ok?");
  EXPECT_FALSE(lossless);
  // Sequences of one, two, three and four bytes: 10 bytes become 5 units, the last two a surrogate
  // pair.
  EXPECT_EQ(UTF16ToUTF8(UTF8ToUTF16("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80")), "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
  EXPECT_EQ(UTF8ToUTF16("\xE3\x81"), u"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(UTF8ToUTF16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
}

TEST(TextEncoding, GeneralConversionsStopAtWholeCharacters) {
  UnicodeToTextInfo toText = nullptr;
  ASSERT_EQ(CreateUnicodeToTextInfoByEncoding(kTextEncodingMacJapanese, &toText), noErr);
  const std::u16string text = u"aパb";
  char out[2] = {};
  ByteCount read = 0;
  ByteCount written = 0;
  // Six bytes of input meet two bytes of room. The counts tell a caller where to resume: one unit
  // read, one byte written.
  EXPECT_EQ(ConvertFromUnicodeToText(toText, text.size() * 2, reinterpret_cast<const UniChar*>(text.data()), 0, 0,
                                     nullptr, nullptr, nullptr, sizeof out, &read, &written, out),
            kTECOutputBufferFullStatus);
  EXPECT_EQ(written, 1u);  // "a"; the two bytes of the kana do not fit beside it
  EXPECT_EQ(read, 2u);
  char wide[8] = {};
  const std::u16string unmappable = u"a日\U0001F600";
  // With the fallback mask the call goes on past an unmappable character and reports it only in
  // the status. The emoji's two units give a single question mark.
  EXPECT_EQ(ConvertFromUnicodeToText(toText, unmappable.size() * 2, reinterpret_cast<const UniChar*>(unmappable.data()),
                                     kUnicodeUseFallbacksMask, 0, nullptr, nullptr, nullptr, sizeof wide, &read,
                                     &written, wide),
            kTECUsedFallbacksStatus);
  EXPECT_EQ(std::string(wide, written), "a\x93\xFA?");
  DisposeUnicodeToTextInfo(&toText);

  TextToUnicodeInfo toUnicode = nullptr;
  ASSERT_EQ(CreateTextToUnicodeInfoByEncoding(kTextEncodingMacJapanese, &toUnicode), noErr);
  const char source[] = "a\x83\x70\x83";
  UniChar units[8] = {};
  // Here a lead byte at the end is left unread, so the caller can pass it again with the bytes
  // that follow. The length-prefixed call treats the same ending as malformed. The 4 bytes written
  // are two units, "a" and パ.
  EXPECT_EQ(ConvertFromTextToUnicode(toUnicode, 4, source, 0, 0, nullptr, nullptr, nullptr, sizeof units, &read,
                                     &written, units),
            kTECPartialCharErr);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(written, 4u);
  DisposeTextToUnicodeInfo(&toUnicode);

  // Unicode is no target for this kind of converter, and a failed creation must leave the
  // reference null.
  EXPECT_EQ(CreateUnicodeToTextInfoByEncoding(kTextEncodingUnicodeDefault, &toText), kTextUnsupportedEncodingErr);
  EXPECT_EQ(toText, nullptr);
}

TEST(TextEncoding, UpgradeScriptInfoFitsRegionAndLanguageToTheScript) {
  struct Case {
    const char* lang;  // the locale
    ScriptCode script;
    LangCode language;
    RegionCode region;
    OSStatus status;
    TextEncoding encoding;
  };
  const std::vector<Case> cases = {
      // As the in-place editor asks: system script, any language, the system region.
      {"ja_JP.UTF-8", smSystemScript, kTextLanguageDontCare, verJapan, noErr, kTextEncodingMacJapanese},
      {"en_US.UTF-8", smSystemScript, kTextLanguageDontCare, verUS, noErr, kTextEncodingMacRoman},
      // A region of another script is refused, so the editor retries with "don't care".
      {"ja_JP.UTF-8", smSystemScript, kTextLanguageDontCare, verUS, paramErr, 0},
      {"ja_JP.UTF-8", smSystemScript, kTextLanguageDontCare, kTextRegionDontCare, noErr, kTextEncodingMacJapanese},
      {"en_US.UTF-8", smRoman, langJapanese, kTextRegionDontCare, paramErr, 0},
      {"en_US.UTF-8", smJapanese, kTextLanguageDontCare, kTextRegionDontCare, noErr, kTextEncodingMacJapanese},
      {"en_US.UTF-8", 7, kTextLanguageDontCare, kTextRegionDontCare, paramErr, 0},
  };
  for (const Case& c : cases) {
    StLocale locale(nullptr, nullptr, c.lang);
    // A value no row expects, so success without a written result is noticed.
    TextEncoding encoding = 0xFFFF;
    EXPECT_EQ(UpgradeScriptInfoToTextEncoding(c.script, c.language, c.region, nullptr, &encoding), c.status);
    // A refused request promises nothing about the encoding; the 0 in those rows is a filler.
    if (c.status == noErr) {
      EXPECT_EQ(encoding, c.encoding);
    }
  }
  ScriptCode script = 0;
  RegionCode region = 0;
  // The language is not asked for, hence the null. No StLocale is alive here, so the answer must
  // not depend on the locale.
  EXPECT_EQ(RevertTextEncodingToScriptInfo(kTextEncodingMacJapanese, &script, nullptr, &region), noErr);
  EXPECT_EQ(script, smJapanese);
  EXPECT_EQ(region, verJapan);
}

TEST(ScriptManager, CharacterByteTypeKeepsDoubleByteCharactersTogether) {
  // The literal is split because a "b" right after \x5C would be read as another hex digit.
  const char text[] = "a\x83\x70\x81\x5C"
                      "b";  // a, パ, ―, b: the second trail byte is a backslash
  const std::vector<SInt16> japanese = {smSingleByte, smFirstByte, smLastByte, smFirstByte, smLastByte, smSingleByte};
  for (SInt16 offset = 0; offset < SInt16(japanese.size()); ++offset) {
    // Offset 2 holds 70, a plain "p" on its own, and counts as a last byte only because of the 83
    // before it.
    EXPECT_EQ(CharacterByteType(text, offset, smJapanese), japanese[std::size_t(offset)]) << offset;
    EXPECT_EQ(CharacterByteType(text, offset, smRoman), smSingleByte) << offset;
  }
}
