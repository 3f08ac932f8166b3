// The Script Manager: which writing system the program runs in.
//
// The system script is Japanese in a Japanese locale and Roman otherwise. The locale is the first non-empty
// of LC_ALL, LC_MESSAGES and LANG, read at each call; it is Japanese when it starts with "ja". Roman text is
// Mac Roman, Japanese text Shift-JIS (TextEncoding.h).
#pragma once

#include "Platform/Toolbox/Files.h"  // ScriptCode, smSystemScript, smCurrentScript, smRoman

using LangCode = SInt16;
using RegionCode = SInt16;

inline constexpr ScriptCode smJapanese = 1;
enum : LangCode { langEnglish = 0, langJapanese = 11 };
enum : RegionCode { verUS = 0, verJapan = 14 };

// Selectors of GetScriptManagerVariable.
enum : SInt16 {
  smSysScript = 18,   // the system script
  smKeyScript = 22,   // the keyboard script: the system script here
  smRegionCode = 40,  // the system region: verJapan or verUS
};
// Selectors of GetScriptVariable.
enum : SInt16 {
  smScriptLang = 2,  // the script's default language
};

// Whether the locale is Japanese: the one fact behind the system script, the bundle's localisation and the
// text script of drawing.
bool IsJapaneseLocale();

// The value of a selector; 0 for selectors this layer does not know.
long GetScriptManagerVariable(SInt16 selector);
// smScriptLang of smRoman or smJapanese (smSystemScript stands for the system script); 0 otherwise.
long GetScriptVariable(SInt16 script, SInt16 selector);

// Byte classes of CharacterByteType.
enum : SInt16 { smSingleByte = 0, smFirstByte = -1, smLastByte = 1, smMiddleByte = 2 };

// What the byte at `textOffset` is within the text, read from its start: in Japanese a Shift-JIS lead byte
// (81H to 9FH, E0H to FCH) and the byte after it form one character; every byte is single in Roman.
SInt16 CharacterByteType(const char* textBuf, SInt16 textOffset, ScriptCode script);
