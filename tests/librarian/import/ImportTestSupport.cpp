/*
 * Builds importer inputs as byte vectors, returned by value with no state shared between calls.
 * Messages grow from the inside out: Kz3Dt1 puts address and data together, and DataSet adds
 * header, checksum and end byte. Files come either from the framework's writer, through
 * SmfOfSysex, or from hand-made pieces joined by Concat.
 */
#include "tests/librarian/import/ImportTestSupport.h"

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubSmfWrite.h"
#include "librarian/import/KZMaxImage.h"
#include "librarian/import/Patch.h"

namespace ImportTest {
namespace {

// Collects the writer's output in memory, where SmfOfSysex picks it up after WriteEnd.
class CBytesSmfWrite : public CZubSmfWrite {
 public:
  long WriteData(long offset, const std::vector<unsigned char>& bytes) override {
    return WriteDataTo(mBytes, offset, bytes);
  }
  Bytes mBytes;
};

}  // namespace

Image DefaultPatchImage() {
  Image image{};
  // Only a bare pointer is passed, so the patch must fit the image's 880 bytes.
  KZPL::CPatch().CopyToBuffer(image.data());
  return image;
}

Image ConverterImage() {
  Image image{};
  KZPL::InitPatchKZMax(image.data(), 0);
  return image;
}

unsigned char CheckSum(const Bytes& bytes) {
  unsigned sum = 0;
  for (unsigned char b : bytes) sum += b;
  // Brings the total to a multiple of 128: 0x40 and 0x50 sum to 144, remainder 16, checksum 112.
  // The outer remainder turns 128 into 0.
  return static_cast<unsigned char>((128 - sum % 128) % 128);
}

Bytes Kz3Dt1(long address, const Bytes& data, unsigned char device) {
  Bytes body = CZubAddress(UInt32(address)).GetNibbledAddress(4);
  body.insert(body.end(), data.begin(), data.end());
  return DataSet({0xF0, 0x41, device, 0x00, 0x46, 0x12}, body);
}

Bytes DataSet(const Bytes& header, const Bytes& addressAndData) {
  Bytes message;
  message.reserve(header.size() + addressAndData.size() + 2);
  message.insert(message.end(), header.begin(), header.end());
  message.insert(message.end(), addressAndData.begin(), addressAndData.end());
  message.push_back(CheckSum(addressAndData));
  message.push_back(0xF7);
  return message;
}

long Kz3Address(int patch, int block, int parameter) {
  // Patch 1, block 2, parameter 3 gives 0xC04103, in 7-bit groups 06 01 02 03. Nothing is
  // range-checked: block 128 runs into the next patch.
  return 0xC00000L + (static_cast<long>(patch) << 14) + (block << 7) + parameter;
}

Bytes SmfOfSysex(const std::vector<std::vector<Bytes>>& tracks) {
  CBytesSmfWrite writer;
  writer.WriteBegin();
  for (const auto& track : tracks) {
    writer.WriteTrackBegin();
    for (const Bytes& sysex : track) {
      CZubLongMessage message;
      message.SetMessage(sysex);
      writer.WriteLongMessage(CZubSmfWrite::MessageSizeToDeltaTime(static_cast<long>(sysex.size())), message);
    }
    writer.WriteTrackEnd(0);
  }
  writer.WriteEnd();
  return writer.mBytes;
}

Bytes Quantity(std::size_t value) {
  // The last byte has its top bit clear; higher groups go in front with it set. 200 becomes 81 48,
  // and 0 a single 00.
  Bytes bytes = {static_cast<unsigned char>(value & 0x7F)};
  while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<unsigned char>(0x80 | (value & 0x7F)));
  return bytes;
}

Bytes RawHeader(int tracks) {
  // The count fills one byte, so 255 tracks is the limit.
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<unsigned char>(tracks), 0, 96};
}

Bytes RawTrack(const Bytes& events) {
  const std::size_t n = events.size();
  // The length is big-endian: 300 bytes give 0, 0, 1, 44. No end-of-track event is added; the
  // caller supplies it.
  Bytes track = {'M',
                 'T',
                 'r',
                 'k',
                 static_cast<unsigned char>(n >> 24),
                 static_cast<unsigned char>(n >> 16),
                 static_cast<unsigned char>(n >> 8),
                 static_cast<unsigned char>(n)};
  track.insert(track.end(), events.begin(), events.end());
  return track;
}

Bytes Concat(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace ImportTest
