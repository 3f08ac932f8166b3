// The clipboard as the class library uses it: whole flavours of bytes.
#pragma once

#include <string>

#include "Platform/WindowLayer/Scrap.h"

class UScrap {
 public:
  // Puts the bytes as the flavour; with clear the clipboard is emptied first. Throws the Scrap Manager's
  // error.
  static void SetData(ScrapFlavorType flavor, const void* data, SInt32 length, Boolean clear = true);
  static void SetData(ScrapFlavorType flavor, const std::string& bytes, Boolean clear = true) {
    SetData(flavor, bytes.data(), static_cast<SInt32>(bytes.size()), clear);
  }
  // The flavour's bytes; false when the clipboard holds none of it.
  static Boolean GetData(ScrapFlavorType flavor, std::string& outBytes);
  static Boolean HasData(ScrapFlavorType flavor);
  static void ClearData();
};
