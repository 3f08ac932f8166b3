/*
 * Replaces control characters in a name with blanks for display, which keeps its length.
 */
#include "librarian/app/EntityNameConverter.h"

std::string CEntityNameConverter::ToViewName(const std::string& name) {
  std::string view = name;
  for (char& c : view) {
    // Where char is signed, bytes from 80H up would be negative without the cast and turn into
    // blanks too.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return view;
}

std::string CEntityNameConverter::ToBufferName(const std::string& name) { return name; }
