// Textual definitions from which the MIDI manager can build its inputs and outputs.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One key and its value, such as "addressSize" and "4".
class CZubElementDef {
 public:
  CZubElementDef() = default;
  CZubElementDef(std::string key, std::string value) : mKey(std::move(key)), mValue(std::move(value)) {}
  friend bool operator==(const CZubElementDef&, const CZubElementDef&) = default;

  std::string mKey;
  std::string mValue;
};

using CZubElementDefs = std::vector<CZubElementDef>;

// The definition of one input or output.
class CZubDef {
 public:
  CZubDef() = default;
  CZubDef(std::string name, CZubElementDefs elementDefs)
      : mName(std::move(name)), mElementDefs(std::move(elementDefs)) {}

  std::string mName;
  CZubElementDefs mElementDefs;
};

using CZubDefs = std::vector<CZubDef>;
