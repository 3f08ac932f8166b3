/*
 * Keeps the importer's program-wide object with its reader and model id, and converts patch arrays
 * in place. Each patch is flattened into one buffer, converted into a second and loaded back from
 * there. Other conversion modes leave the array untouched.
 */
#include "librarian/import/Domain.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "librarian/import/ConvertToKZMax.h"
#include "librarian/import/Reader.h"

namespace KZPL {

CDomain::CDomain() = default;
// Defined here, where Reader.h is included, because deleting the reader needs its complete type.
CDomain::~CDomain() = default;

void CDomain::Initialize() { mReader.reset(); }

const std::string& CDomain::GetTargetName() {
  static const std::string name = "KZ-MAX";
  return name;
}

void CDomain::ConvertToEach(CConcreteParameterArray<CPatch>& array, EConvertMode mode) {
  if (mode != kConvertKZ4ToKZMax && mode != kConvertKZMaxToKZ4) return;
  std::vector<unsigned char> source;
  std::array<unsigned char, kKZMaxImageSize> converted{};
  for (std::size_t i = 0; i < array.size(); ++i) {
    CPatch& patch = *array.GetAt(i);
    // Room for the blocks as they are, should one not be at its nominal size.
    source.assign(std::max(static_cast<std::size_t>(patch.GetSize()), converted.size()), 0);
    // Two separate buffers, as the converters do not allow source and destination to overlap.
    patch.CopyToBuffer(source.data());
    if (mode == kConvertKZ4ToKZMax) {
      ConvertToKZMax(source.data(), converted.data());
    } else {
      ConvertToKZ4(source.data(), converted.data());
    }
    patch.CopyFromBuffer(converted.data());
  }
}

void CDomain::SetModelId() const {
  const std::vector<unsigned char> modelId = {0x00, 0x00,
                                              static_cast<unsigned char>(mModelSelector != 0 ? 0x06 : 0x0B)};
  // Element 0 exists only when the list is not empty.
  if (!MidiIns().empty()) MidiIns()[0].mModelId = modelId;
  if (!MidiOuts().empty()) MidiOuts()[0].mModelId = modelId;
}

void CDomain::SetReader(std::unique_ptr<CReader> reader) { mReader = std::move(reader); }

CDomain& Domain() {
  static CDomain domain;
  return domain;
}

}  // namespace KZPL
