// Patch names as the table shows them and as the patch keeps them.
#pragma once

#include <string>

class CEntityNameConverter {
 public:
  // Every byte from 00H to 1FH becomes a blank; all others pass unchanged.
  static std::string ToViewName(const std::string& name);
  // An unchanged copy.
  static std::string ToBufferName(const std::string& name);
};
