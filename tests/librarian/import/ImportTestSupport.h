// Builders of the importer's test inputs: images, DT1 messages and Standard MIDI Files.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace ImportTest {

using Bytes = std::vector<unsigned char>;
using Image = std::array<unsigned char, 880>;

// The image of a new importer patch (the block defaults).
Image DefaultPatchImage();
// The converters' default image, unpacked.
Image ConverterImage();

// The maker's checksum over address and data bytes.
unsigned char CheckSum(const Bytes& bytes);
// A KZ-3 DT1 message: F0 41 device 00 46 12, four address bytes, data, checksum, F7.
// A data-set message: the header bytes (F0 up to the command), the address and data, the checksum over both, F7.
Bytes DataSet(const Bytes& header, const Bytes& addressAndData);
Bytes Kz3Dt1(long address, const Bytes& data, unsigned char device = 0x10);
// The address of KZ-3 patch p, block b, parameter q.
long Kz3Address(int patch, int block, int parameter);

// A Standard MIDI File written by the framework's writer: one track per entry, each a list of
// System Exclusive messages (F0 to F7).
Bytes SmfOfSysex(const std::vector<std::vector<Bytes>>& tracks);

// Raw pieces for what the writer never produces (running status, escapes, cut-off files).
Bytes Quantity(std::size_t value);
Bytes RawHeader(int tracks);
Bytes RawTrack(const Bytes& events);
Bytes Concat(const std::vector<Bytes>& parts);

}  // namespace ImportTest
