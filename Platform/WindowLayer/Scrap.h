// The Scrap Manager over the desktop's clipboard: text flavours are shared with other programs ('TEXT' in
// the text script of QuickDraw.h, 'utxt' as UTF-16); other flavours stay within the program. Implemented by
// the window layer's Qt backend. Main thread only.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

struct OpaqueScrapRef;
using ScrapRef = OpaqueScrapRef*;
using ScrapFlavorType = FourCharCode;
using ScrapFlavorFlags = UInt32;

inline constexpr ScrapFlavorType kScrapFlavorTypeText = FourCC("TEXT");
inline constexpr ScrapFlavorType kScrapFlavorTypeUnicode = FourCC("utxt");
enum : ScrapFlavorFlags { kScrapFlavorMaskNone = 0 };

enum : OSStatus {
  noScrapErr = -100,
  noTypeErr = -102,
  internalScrapErr = -4988,
  badScrapRefErr = -4986,
};

OSStatus GetCurrentScrap(ScrapRef* scrap);
// Empties the clipboard; a scrap taken before then becomes stale (badScrapRefErr).
OSStatus ClearCurrentScrap();
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags flags, Size size, const void* data);
// noTypeErr when the clipboard holds no such flavour.
OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType flavor, ScrapFlavorFlags* flags);
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavor, Size* size);
// Copies at most *byteCount bytes and sets *byteCount to the number copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavor, Size* byteCount, void* destination);
