/*
 * Derives the script, region and language codes from the locale and classifies the bytes of
 * Shift-JIS text. The queries go through SystemScript, which asks IsJapaneseLocale afresh, so
 * nothing is cached and a changed environment shows at the next call.
 */
#include "Platform/Toolbox/Script.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

ScriptCode SystemScript() { return IsJapaneseLocale() ? smJapanese : ScriptCode(smRoman); }

ScriptCode Resolve(SInt16 script) {
  return (script == smSystemScript || script == smCurrentScript) ? SystemScript() : script;
}

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

// The locale that decides the language of messages decides the script too, so that resource texts in the
// localisation's encoding are always read in the encoding they were written in.
bool IsJapaneseLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable settles the answer, even when a later one names Japanese.
    if (value != nullptr && *value != '\0') return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

long GetScriptManagerVariable(SInt16 selector) {
  switch (selector) {
    case smSysScript:
    case smKeyScript: return SystemScript();
    case smRegionCode: return SystemScript() == smJapanese ? verJapan : verUS;
    default: return 0;
  }
}

long GetScriptVariable(SInt16 script, SInt16 selector) {
  if (selector != smScriptLang) {
    return 0;
  }
  switch (Resolve(script)) {
    case smRoman: return langEnglish;
    case smJapanese: return langJapanese;
    default: return 0;
  }
}

SInt16 CharacterByteType(const char* textBuf, SInt16 textOffset, ScriptCode script) {
  if (textBuf == nullptr || textOffset < 0 || Resolve(script) != smJapanese) {
    return smSingleByte;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(textBuf);
  SInt16 at = 0;
  // Walks whole characters from the start, because a second byte can have a lead byte's value. For
  // 82 A0 41, offset 1 is stepped over (0 to 2) and is a last byte; offset 2 is reached exactly
  // and is single.
  while (at < textOffset) {
    at = static_cast<SInt16>(at + (IsLeadByte(bytes[at]) ? 2 : 1));
  }
  if (at > textOffset) {
    return smLastByte;
  }
  return IsLeadByte(bytes[at]) ? smFirstByte : smSingleByte;
}
