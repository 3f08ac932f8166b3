#include "Zub/Mac/MacClipboardOut.h"

#include "Platform/PowerPlant/UScrap.h"

void CMacClipboardOut::DoWrite(const std::string& text) {
  try {
    UScrap::SetData(kScrapFlavorTypeText, text, true);
  } catch (...) {
    // The clipboard is a convenience: a failure to fill it must not end the work that wrote to it.
  }
}
