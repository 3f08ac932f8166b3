// Linear device addresses and their digit encodings on the wire.
#pragma once

#include <vector>

#include "Platform/Toolbox/MacTypes.h"

// A 32-bit linear address in the unit's memory. On the wire it travels as 7-bit digits, most significant first.
class CZubAddress {
 public:
  CZubAddress(UInt32 address = 0) : mAddress(address) {}

  UInt32 GetValue() const { return mAddress; }
  void SetValue(UInt32 address) { mAddress = address; }
  operator UInt32() const { return mAddress; }

  // 7-bit digits: 1 to 4 of them (a size below 1 gives 1, above 4 gives 4); higher bits are dropped.
  std::vector<unsigned char> GetNibbledAddress(long size) const;
  void SetNibbledAddress(const std::vector<unsigned char>& digits);

  // The same with 8-bit digits.
  std::vector<unsigned char> GetAddress(long size) const;
  void SetAddress(const std::vector<unsigned char>& digits);

 private:
  UInt32 mAddress;
};

// The half-open range [begin, end); comparisons are made on signed 32-bit values.
class CZubAddressRange {
 public:
  CZubAddressRange() = default;
  CZubAddressRange(const CZubAddress& begin, const CZubAddress& end) : mBegin(begin), mEnd(end) {}

  void SetAddress(const CZubAddress& begin, const CZubAddress& end) {
    mBegin = begin;
    mEnd = end;
  }
  void GetAddress(CZubAddress& begin, CZubAddress& end) const {
    begin = mBegin;
    end = mEnd;
  }
  const CZubAddress& GetBegin() const { return mBegin; }
  const CZubAddress& GetEnd() const { return mEnd; }
  SInt32 GetSize() const;

  bool Contains(const CZubAddress& address) const;
  bool Contains(const CZubAddressRange& range) const;

  // This range becomes the overlap of both; true when it is not empty.
  bool Intersect(const CZubAddressRange& r1, const CZubAddressRange& r2);
  // This range becomes the hull of both; true when a gap lies between them.
  bool Union(const CZubAddressRange& r1, const CZubAddressRange& r2);

 private:
  CZubAddress mBegin;
  CZubAddress mEnd;
};

bool Intersects(const CZubAddressRange& r1, const CZubAddressRange& r2);
