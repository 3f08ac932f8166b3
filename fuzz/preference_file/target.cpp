// Reads any bytes as the preference file, the way the program's callers read it, then writes values into it.
// Reading never changes the text; a value written comes back exactly, leaves the other values of its line as
// they read, can never be taken for a section's tag, and writing it again changes nothing. The input is the
// file's text, then, after a 00H byte, the value to write (at most 255 bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"

namespace {

// The store's text, which only the store itself may otherwise touch.
struct CStore : UPreference {
  static void Set(const std::string& text) {
    CleanUp();
    sDataH.emplace(text.begin(), text.end());
    sDataSize = static_cast<SInt32>(text.size());
  }
  static std::string Text() { return sDataH ? std::string(sDataH->begin(), sDataH->end()) : std::string(); }
};

struct SPString {
  explicit SPString(const std::string& text) {
    bytes[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(bytes + 1, text.data(), bytes[0]);
  }
  std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
  Str255 bytes = {};
};

std::string Read(const unsigned char* name, unsigned short index) {
  const unsigned char* value = UPreference::GetParamString(name, nullptr, index);
  return std::string(reinterpret_cast<const char*>(value + 1), value[0]);
}

const char* const kTags[] = {"General Settings",           "Font Settings",        "Grid Settings",
                             "Warning Settings",           "Window Bounds",        "CoreMIDI Settings",
                             "Default Location Data File", "Default Location KZM", "Default Location KZ3",
                             "Default Location KZ4P",      "Default Location SMF", "Fuzz"};
const char* const kNames[] = {"Device ID", "Name", "VRefNum", "ParID", "Main", "Inport Device Name 0", "v"};

// Which of the tags the text holds.
std::vector<bool> TagsFound() {
  std::vector<bool> found;
  for (const char* tag : kTags) found.push_back(UPreference::SeekTag(SPString(tag).bytes, false));
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* const bytes = reinterpret_cast<const char*>(data);
  const char* const split = size > 0 ? static_cast<const char*>(std::memchr(bytes, 0, size)) : nullptr;
  const std::string text =
      size > 0 ? std::string(bytes, split ? static_cast<std::size_t>(split - bytes) : size) : std::string();
  const SPString value(split ? std::string(split + 1, bytes + size) : std::string());
  CStore::Set(text);

  // What the program's callers read, in every section it knows.
  for (const char* tag : kTags) {
    if (!UPreference::SeekTag(SPString(tag).bytes, false)) continue;
    for (const char* name : kNames) {
      const SPString key(name);
      (void)UPreference::GetParamValue(key.bytes, 0, 0);
      for (unsigned short index = 0; index < 4; ++index) (void)Read(key.bytes, index);
      Rect rect;
      UPreference::GetParamRect(key.bytes, rect, nullptr, 0);
    }
  }
  if (CStore::Text() != text) __builtin_trap();

  const std::vector<bool> before = TagsFound();
  const SPString key("v");
  const unsigned short index = value.bytes[0] % 3;
  if (!UPreference::SeekTag(SPString("Fuzz").bytes, true)) return 0;
  std::vector<std::string> others;
  for (unsigned short slot = 0; slot < 4; ++slot) others.push_back(Read(key.bytes, slot));
  UPreference::SetParamString(key.bytes, value.bytes, index);
  const std::string written = CStore::Text();
  if (!UPreference::SeekTag(SPString("Fuzz").bytes, false) || Read(key.bytes, index) != value.Text()) __builtin_trap();
  for (unsigned short slot = 0; slot < 4; ++slot) {
    // Missing slots read as empty, as do those the write adds in front of its own.
    if (slot != index && others[slot] != Read(key.bytes, slot)) __builtin_trap();
  }
  const std::vector<bool> after = TagsFound();
  for (std::size_t t = 0; t < after.size(); ++t) {
    if (after[t] && !before[t] && std::strcmp(kTags[t], "Fuzz") != 0) __builtin_trap();
  }
  UPreference::SeekTag(SPString("Fuzz").bytes, false);
  UPreference::SetParamString(key.bytes, value.bytes, index);
  if (CStore::Text() != written) __builtin_trap();
  UPreference::CleanUp();
  return 0;
}
