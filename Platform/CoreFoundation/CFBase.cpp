/*
 * Implements the reference counting, type query and comparison that work on any CoreFoundation
 * object, and the boolean and number objects themselves. Opaque references are cast back to
 * CFObject, whose virtual Equals and destructor then lead to the concrete type. A number keeps
 * either a 64-bit integer or a double, and is converted only when CFNumberGetValue asks for a
 * type. The two booleans are static objects marked immortal, so retain and release must check that
 * mark before touching a count.
 */
#include "Platform/CoreFoundation/CFBase.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "Platform/CoreFoundation/CFObject.h"

// Only two instances exist in this source, both static. Being immortal keeps CFRelease from ever
// deleting them.
struct CFOpaqueBoolean : CFObject {
  explicit CFOpaqueBoolean(bool v) : CFObject(kCFTypeIDBoolean), value(v) { MakeImmortal(); }
  bool Equals(const CFObject& other) const override {
    return value == static_cast<const CFOpaqueBoolean&>(other).value;
  }
  const bool value;
};

// The variant compares its alternative before its value, so an integer 1 and a double 1.0 are not
// equal. The cast in Equals relies on CFEqual having compared the types first.
struct CFOpaqueNumber : CFObject {
  explicit CFOpaqueNumber(std::variant<SInt64, double> v) : CFObject(kCFTypeIDNumber), value(v) {}
  bool Equals(const CFObject& other) const override { return value == static_cast<const CFOpaqueNumber&>(other).value; }
  const std::variant<SInt64, double> value;
};

namespace {

const CFOpaqueBoolean sTrue{true};
const CFOpaqueBoolean sFalse{false};

template <typename T>
Boolean Store(const std::variant<SInt64, double>& value, void* out) {
  if (const auto* integer = std::get_if<SInt64>(&value)) {
    const bool fits = *integer >= std::numeric_limits<T>::lowest() && *integer <= std::numeric_limits<T>::max();
    *static_cast<T*>(out) = static_cast<T>(*integer);
    return fits;
  }
  const double real = std::get<double>(value);
  if constexpr (std::is_floating_point_v<T>) {
    *static_cast<T*>(out) = static_cast<T>(real);
    return true;
  } else {
    // Clamping comes before the cast because converting an out-of-range double to an integer is
    // undefined. For SInt32, 3e9 is stored as 2147483647, and NaN is stored as 0.
    const double clamped = std::isnan(real)
                               ? 0.0
                               : std::fmax(static_cast<double>(std::numeric_limits<T>::lowest()),
                                           std::fmin(real, static_cast<double>(std::numeric_limits<T>::max())));
    *static_cast<T*>(out) = static_cast<T>(clamped);
    // True only if nothing was lost: 7.0 passes, 2.5 is stored as 2 but gives false, and NaN gives
    // false because it equals nothing.
    return clamped == real && std::trunc(real) == real;
  }
}

}  // namespace

const CFBooleanRef kCFBooleanTrue = &sTrue;
const CFBooleanRef kCFBooleanFalse = &sFalse;

CFTypeRef CFRetain(CFTypeRef cf) {
  if (const auto* object = static_cast<const CFObject*>(cf); object && !object->IsImmortal()) object->Retain();
  return cf;
}

void CFRelease(CFTypeRef cf) {
  const auto* object = static_cast<const CFObject*>(cf);
  // Release is true for the call that takes the count from 1 to 0, so exactly one caller deletes
  // the object. The virtual destructor frees the concrete type.
  if (object && !object->IsImmortal() && object->Release()) delete object;
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
  const auto* object = static_cast<const CFObject*>(cf);
  return object ? object->Count() : 0;
}

CFTypeID CFGetTypeID(CFTypeRef cf) {
  const auto* object = static_cast<const CFObject*>(cf);
  // Type IDs start at 1, so 0 for a null reference matches no real type and callers can compare
  // without a null check.
  return object ? object->Type() : 0;
}

Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2) {
  const auto* a = static_cast<const CFObject*>(cf1);
  const auto* b = static_cast<const CFObject*>(cf2);
  // The same pointer is equal at once, which also makes two null references equal. The type check
  // below must precede Equals, whose overrides cast without checking.
  if (a == b) return true;
  if (!a || !b || a->Type() != b->Type()) return false;
  return a->Equals(*b);
}

CFTypeID CFBooleanGetTypeID() { return kCFTypeIDBoolean; }

Boolean CFBooleanGetValue(CFBooleanRef boolean) { return boolean && boolean->value; }

CFTypeID CFNumberGetTypeID() { return kCFTypeIDNumber; }

// theType decides how many bytes are read from valuePtr, so it must match the variable behind it.
// Integers are widened to SInt64; an unlisted type gives null.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
  if (!valuePtr) return nullptr;
  switch (theType) {
    case kCFNumberSInt32Type:
    case kCFNumberIntType: return new CFOpaqueNumber(SInt64{*static_cast<const SInt32*>(valuePtr)});
    case kCFNumberSInt64Type: return new CFOpaqueNumber(*static_cast<const SInt64*>(valuePtr));
    case kCFNumberLongType: return new CFOpaqueNumber(SInt64{*static_cast<const long*>(valuePtr)});
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType: return new CFOpaqueNumber(*static_cast<const double*>(valuePtr));
  }
  return nullptr;
}

// valuePtr must have room for the type named by theType. A null argument or an unlisted type
// returns false and stores nothing.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
  if (!number || !valuePtr) return false;
  switch (theType) {
    case kCFNumberSInt32Type:
    case kCFNumberIntType: return Store<SInt32>(number->value, valuePtr);
    case kCFNumberSInt64Type: return Store<SInt64>(number->value, valuePtr);
    case kCFNumberLongType: return Store<long>(number->value, valuePtr);
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType: return Store<double>(number->value, valuePtr);
  }
  return false;
}
