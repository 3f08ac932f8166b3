/*
 * Keeps a file specification in the preference store as volume reference number, parent directory
 * ID and name. SeekTag selects the section the later UPreference calls work on, so it comes first
 * in both functions; only saving lets it create one.
 */
#include "librarian/model/DefaultLocation.h"

#include <algorithm>
#include <cstring>

#include "LibMac/Utility/Preference.h"

namespace {

constexpr auto& kVRefNum = "VRefNum"_pstr;
constexpr auto& kParID = "ParID"_pstr;
constexpr auto& kName = "Name"_pstr;
constexpr unsigned char kEmpty[] = "";

// Str63 is a length byte and 63 characters: 64 - 1 = 63.
constexpr std::size_t kMaxNameLength = sizeof(Str63) - 1;

}  // namespace

bool SaveDefaultLocation(const FSSpec& spec, const unsigned char* tag) {
  if (!UPreference::SeekTag(tag, true)) {
    return false;
  }
  UPreference::SetParamValue(kVRefNum, spec.vRefNum, 0);
  UPreference::SetParamValue(kParID, spec.parID, 0);
  // A length byte beyond the name's buffer must not make us read past it.
  Str255 name = {};
  name[0] = static_cast<unsigned char>(std::min<std::size_t>(spec.name[0], kMaxNameLength));
  std::memcpy(name + 1, spec.name + 1, name[0]);
  UPreference::SetParamString(kName, name, 0);
  return true;
}

bool LoadDefaultLocation(FSSpec& spec, const unsigned char* tag) {
  if (!UPreference::SeekTag(tag, false)) {
    return false;
  }
  spec.vRefNum = static_cast<SInt16>(UPreference::GetParamValue(kVRefNum, 0, 0));
  spec.parID = static_cast<SInt32>(UPreference::GetParamValue(kParID, 0, 0));
  const unsigned char* name = UPreference::GetParamString(kName, kEmpty, 0);
  // A null name counts as empty, and a length byte of 200 becomes 63.
  const std::size_t length = name == nullptr ? 0 : std::min<std::size_t>(name[0], kMaxNameLength);
  // Clears the field so that nothing of a longer former name remains.
  std::memset(spec.name, 0, sizeof spec.name);
  spec.name[0] = static_cast<unsigned char>(length);
  if (length > 0) {
    std::memcpy(spec.name + 1, name + 1, length);
  }
  return true;
}
