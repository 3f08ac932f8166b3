// The compiled resource file in the classic resource file layout (big-endian): a 16-byte header, 240
// reserved bytes, the data (each resource's length and bytes), then the map (header copy, 8 reserved bytes,
// attributes, offsets of the type and name lists, the type list with one reference list per type, the
// names). Types are written in ascending code order, resources in ascending ID order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Rezc {

struct SCompiledResource {
  std::uint32_t type = 0;
  std::int16_t id = 0;
  std::string name;  // in the localisation's encoding; empty: none
  std::vector<unsigned char> data;
};

// Throws std::length_error when the data or the map outgrow the layout's offsets.
std::vector<unsigned char> WriteResourceFile(std::vector<SCompiledResource> resources);

}  // namespace Rezc
