// The object behind every CoreFoundation reference: a type and an atomic reference count.
#pragma once

#include <atomic>

#include "Platform/CoreFoundation/CFBase.h"

enum : CFTypeID {
  kCFTypeIDBoolean = 1,
  kCFTypeIDNumber,
  kCFTypeIDString,
  kCFTypeIDURL,
  kCFTypeIDBundle,
};

class CFObject {
 public:
  explicit CFObject(CFTypeID type) : mType(type) {}
  virtual ~CFObject() = default;
  CFObject(const CFObject&) = delete;
  CFObject& operator=(const CFObject&) = delete;

  CFTypeID Type() const { return mType; }
  // Objects that live for the whole run (constants) ignore retain and release.
  void MakeImmortal() { mImmortal = true; }
  bool IsImmortal() const { return mImmortal; }

  void Retain() const { mCount.fetch_add(1, std::memory_order_relaxed); }
  // True when this was the last reference.
  bool Release() const { return mCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  CFIndex Count() const { return mCount.load(std::memory_order_relaxed); }

  // Same type is checked by the caller.
  virtual bool Equals(const CFObject& other) const { return this == &other; }

 private:
  CFTypeID mType;
  bool mImmortal = false;
  mutable std::atomic<CFIndex> mCount{1};
};

// The object of a reference of a known type; null when the reference is null or of another type.
template <typename T>
const T* CFObjectAs(CFTypeRef ref, CFTypeID type) {
  const auto* object = static_cast<const CFObject*>(ref);
  return object && object->Type() == type ? static_cast<const T*>(object) : nullptr;
}
