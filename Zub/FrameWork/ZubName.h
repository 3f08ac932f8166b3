// A dotted name of the device-memory model: components separated by ".".
#pragma once

#include <string>
#include <utility>

class CZubName {
 public:
  CZubName() = default;
  CZubName(std::string name) : mName(std::move(name)) {}
  CZubName(const char* name) : mName(name ? name : "") {}
  friend bool operator==(const CZubName&, const CZubName&) = default;

  const std::string& GetName() const { return mName; }
  bool IsEmpty() const { return mName.empty(); }

  // This name seen from base: empty when both are equal, the rest after "base." when this name lies below
  // base; false (result untouched) otherwise.
  bool GetRelativeName(const CZubName& base, CZubName& result) const;
  // count components from component first (from 0) on; count -1 takes all that remain.
  CZubName GetSubName(long first, long count) const;

 private:
  std::string mName;
};
