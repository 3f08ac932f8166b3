/*
 * Reads a compiled resource file into a flat list of entries with type, ID, attributes, name and
 * data. ReadResourceFile checks the file's kind and size, loads it whole and passes the bytes to
 * ParseResourceFile, which follows the offsets from header to map, type list, references and data.
 * Each offset is checked against the map or data area before it is used, and a failed check ends
 * the parse with mapReadErr.
 */
#include "Platform/Toolbox/ResourcesFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>

#include "Platform/Toolbox/Resources.h"

namespace {

// Big-endian access to the bytes, which it only refers to, so the vector must outlive it. Get and
// At check nothing: the caller must have proved the range first.
class CReader {
 public:
  explicit CReader(const std::vector<unsigned char>& bytes) : mBytes(bytes) {}

  bool Has(std::size_t offset, std::size_t count) const {
    // Subtracts rather than adding offset and count, so that large values cannot wrap round and
    // pass.
    return offset <= mBytes.size() && count <= mBytes.size() - offset;
  }
  UInt32 Get(std::size_t offset, int width) const {
    UInt32 value = 0;
    // The bytes 00 00 01 2C give 300.
    for (int i = 0; i < width; ++i) value = (value << 8) | mBytes[offset + i];
    return value;
  }
  const unsigned char* At(std::size_t offset) const { return mBytes.data() + offset; }

 private:
  const std::vector<unsigned char>& mBytes;
};

constexpr std::size_t kHeaderSize = 16;
// The least length of a map; it also covers the two offsets read at 24 and 26 below.
constexpr std::size_t kMapHeaderSize = 30;
constexpr std::size_t kTypeEntrySize = 8;
constexpr std::size_t kReferenceSize = 12;
// Every resource's data begins within the 16 MiB that a 3-byte offset reaches, and none is larger: no real
// file comes near this.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(32) << 20;

}  // namespace

OSErr ParseResourceFile(const std::vector<unsigned char>& bytes, std::vector<SResourceEntry>& entries) {
  entries.clear();
  const CReader in(bytes);
  if (!in.Has(0, kHeaderSize)) return mapReadErr;
  const std::size_t dataOffset = in.Get(0, 4);
  const std::size_t mapOffset = in.Get(4, 4);
  const std::size_t dataLength = in.Get(8, 4);
  const std::size_t mapLength = in.Get(12, 4);
  if (!in.Has(dataOffset, dataLength) || !in.Has(mapOffset, mapLength) || mapLength < kMapHeaderSize) {
    return mapReadErr;
  }
  // Both lists are given relative to the start of the map, while the reference lists further down
  // are relative to the type list.
  const std::size_t typeList = mapOffset + in.Get(mapOffset + 24, 2);
  const std::size_t nameList = mapOffset + in.Get(mapOffset + 26, 2);
  const std::size_t mapEnd = mapOffset + mapLength;
  if (typeList + 2 > mapEnd || nameList > mapEnd) return mapReadErr;

  // An empty file writes a count of -1: no types.
  const std::size_t typeCount = (in.Get(typeList, 2) + 1) & 0xFFFF;
  if (typeList + 2 + typeCount * kTypeEntrySize > mapEnd) return mapReadErr;
  for (std::size_t t = 0; t < typeCount; ++t) {
    const std::size_t typeEntry = typeList + 2 + t * kTypeEntrySize;
    const ResType type = in.Get(typeEntry, 4);
    // The file stores one less than the number of resources, so 0 means 1.
    const std::size_t count = in.Get(typeEntry + 4, 2) + 1;
    const std::size_t references = typeList + in.Get(typeEntry + 6, 2);
    if (references + count * kReferenceSize > mapEnd) return mapReadErr;
    for (std::size_t r = 0; r < count; ++r) {
      const std::size_t ref = references + r * kReferenceSize;
      SResourceEntry entry;
      entry.type = type;
      // IDs are signed: FFFF becomes -1.
      entry.id = static_cast<ResIDT>(in.Get(ref, 2));
      const UInt32 nameOffset = in.Get(ref + 2, 2);
      entry.attributes = static_cast<UInt8>(in.Get(ref + 4, 1));
      const std::size_t data = dataOffset + in.Get(ref + 5, 3);
      // FFFF marks a resource without a name. Otherwise the offset leads to a length byte followed
      // by the characters.
      if (nameOffset != 0xFFFF) {
        const std::size_t name = nameList + nameOffset;
        if (name >= mapEnd || name + 1 + in.Get(name, 1) > mapEnd) return mapReadErr;
        entry.name.assign(reinterpret_cast<const char*>(in.At(name + 1)), in.Get(name, 1));
      }
      if (data + 4 > dataOffset + dataLength) return mapReadErr;
      const std::size_t size = in.Get(data, 4);
      // The check above makes sure this subtraction cannot go below zero. With a data area of 20
      // bytes, a resource at its start may hold 16, as 4 go to the length.
      if (size > dataOffset + dataLength - data - 4) return mapReadErr;
      entry.data.assign(in.At(data + 4), in.At(data + 4) + size);
      entries.push_back(std::move(entry));
    }
  }
  return noErr;
}

OSErr ReadResourceFile(const std::string& path, std::vector<SResourceEntry>& entries) {
  entries.clear();
  // A folder opens as a stream without error, then fails the first read.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return fnfErr;
  if (!std::filesystem::is_regular_file(status)) return ioErr;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return ioErr;
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileSize) return mapReadErr;
  std::ifstream file(path, std::ios::binary);
  if (!file) return fnfErr;
  try {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Fewer bytes than file_size reported count as a read error, so a partly filled buffer is not
    // parsed.
    if (file.bad() || static_cast<std::uintmax_t>(file.gcount()) != size) return ioErr;
    return ParseResourceFile(bytes, entries);
  } catch (const std::bad_alloc&) {
    // Memory may run out in the middle of parsing; the entries gathered so far are dropped.
    entries.clear();
    return memFullErr;
  }
}
