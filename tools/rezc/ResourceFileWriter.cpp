/*
 * Lays out compiled resources as one byte vector: a data block, then a map that points back into
 * it by offset. The data pass runs first because the map's references need the offsets it records,
 * and the header is built last because it holds both final sizes. Values too large for their
 * fields end in std::length_error.
 */
#include "tools/rezc/ResourceFileWriter.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Rezc {

namespace {

constexpr std::size_t kDataOffset = 256;
constexpr std::size_t kTypeListOffset = 28;

void Put(std::vector<unsigned char>& out, std::uint64_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutAt(std::vector<unsigned char>& out, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out[at + i] = static_cast<unsigned char>(value >> ((width - 1 - i) * 8));
}

void Check(bool fits, const char* what) {
  if (!fits) throw std::length_error(what);
}

}  // namespace

std::vector<unsigned char> WriteResourceFile(std::vector<SCompiledResource> resources) {
  // dataOffsets and byType refer to resources by index in this order, so the vector must not be
  // reordered afterwards.
  std::stable_sort(resources.begin(), resources.end(), [](const SCompiledResource& a, const SCompiledResource& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });

  std::vector<unsigned char> data;
  std::vector<std::size_t> dataOffsets;
  for (const SCompiledResource& resource : resources) {
    dataOffsets.push_back(data.size());
    // References store this offset in three bytes, so it must stay below 0x1000000. It points at
    // the length field, not at the first data byte.
    Check(data.size() < (1u << 24), "resource data beyond 16 MB");
    Put(data, resource.data.size(), 4);
    data.insert(data.end(), resource.data.begin(), resource.data.end());
  }

  std::map<std::uint32_t, std::vector<std::size_t>> byType;
  for (std::size_t i = 0; i < resources.size(); ++i) byType[resources[i].type].push_back(i);

  std::vector<unsigned char> map(kTypeListOffset, 0);
  const std::size_t typeList = map.size();
  // Counts are stored minus one: two types give 1, and no types wrap to 0xFFFF.
  Put(map, (byType.size() - 1) & 0xFFFF, 2);
  const std::size_t typeEntries = map.size();
  map.resize(map.size() + 8 * byType.size());
  std::vector<unsigned char> names;
  std::size_t typeIndex = 0;
  for (const auto& [type, members] : byType) {
    const std::size_t entry = typeEntries + 8 * typeIndex++;
    Check(map.size() - typeList < 0x10000, "resource map beyond 64 KB");
    PutAt(map, entry, type, 4);
    PutAt(map, entry + 4, members.size() - 1, 2);
    // Counted from the type count field: with two types the first list starts at 2 + 16 = 18, and
    // if it holds one 12-byte reference the second starts at 30.
    PutAt(map, entry + 6, map.size() - typeList, 2);
    for (const std::size_t i : members) {
      const SCompiledResource& resource = resources[i];
      Put(map, static_cast<std::uint16_t>(resource.id), 2);
      if (resource.name.empty()) {
        // 0xFFFF marks a missing name, so the check below keeps real name offsets under it.
        Put(map, 0xFFFF, 2);
      } else {
        Check(resource.name.size() < 256 && names.size() < 0xFFFF, "resource name too long");
        Put(map, names.size(), 2);
        names.push_back(static_cast<unsigned char>(resource.name.size()));
        names.insert(names.end(), resource.name.begin(), resource.name.end());
      }
      Put(map, 0, 1);
      Put(map, dataOffsets[i], 3);
      Put(map, 0, 4);
    }
  }
  const std::size_t nameList = map.size();
  Check(nameList < 0x10000, "resource map beyond 64 KB");
  map.insert(map.end(), names.begin(), names.end());

  std::vector<unsigned char> header;
  Put(header, kDataOffset, 4);
  Put(header, kDataOffset + data.size(), 4);
  Put(header, data.size(), 4);
  Put(header, map.size(), 4);
  // Overwrites the first 16 reserved bytes without changing the map's size, so the length already
  // in the header stays right.
  std::copy(header.begin(), header.end(), map.begin());
  PutAt(map, 24, typeList, 2);
  PutAt(map, 26, nameList, 2);

  std::vector<unsigned char> file = header;
  file.resize(kDataOffset, 0);
  file.insert(file.end(), data.begin(), data.end());
  file.insert(file.end(), map.begin(), map.end());
  return file;
}

}  // namespace Rezc
