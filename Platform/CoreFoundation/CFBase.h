// Base types of CoreFoundation: reference-counted objects behind opaque references.
//
// Every object made by a function with Create or Copy in its name belongs to the caller, who releases it
// with CFRelease; functions with Get in their name return objects they do not hand over. Releasing or
// retaining a null reference does nothing. Reference counts are atomic; the objects themselves are
// immutable, so they may be shared between threads.
#pragma once

#include "Platform/Toolbox/MacTypes.h"

using CFIndex = long;
using CFTypeID = unsigned long;
using CFOptionFlags = unsigned long;
using CFHashCode = unsigned long;
using CFTypeRef = const void*;

struct CFOpaqueAllocator;
using CFAllocatorRef = const CFOpaqueAllocator*;
// Only the default allocator exists.
inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

struct CFRange {
  CFIndex location = 0;
  CFIndex length = 0;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

enum CFComparisonResult : CFIndex {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1,
};

inline constexpr CFIndex kCFNotFound = -1;

CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);
CFIndex CFGetRetainCount(CFTypeRef cf);
CFTypeID CFGetTypeID(CFTypeRef cf);
// Objects of the same type with the same contents.
Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2);

// ---- Booleans and numbers, as Info.plist values ------------------------------------------------------

struct CFOpaqueBoolean;
using CFBooleanRef = const CFOpaqueBoolean*;
extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;
CFTypeID CFBooleanGetTypeID();
Boolean CFBooleanGetValue(CFBooleanRef boolean);

struct CFOpaqueNumber;
using CFNumberRef = const CFOpaqueNumber*;
enum CFNumberType : CFIndex {
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat64Type = 6,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberDoubleType = 13,
};
CFTypeID CFNumberGetTypeID();
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType theType, const void* valuePtr);
// Converts to the asked type; false when the value does not fit exactly (the nearest value is stored).
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr);
