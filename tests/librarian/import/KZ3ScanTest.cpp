// The scanner over a KZ-3 dump's Standard MIDI File bytes.
#include <gtest/gtest.h>

#include "tests/librarian/import/KZ3TestSupport.h"

namespace {

using ImportTest::Bytes;
using ImportTest::Concat;
using ImportTest::Quantity;
using ImportTest::RawHeader;
using ImportTest::RawTrack;

// A message that names KZ-3 patch p: it sets the patch name's first character to c.
Bytes NameMessage(int patch, unsigned char c) { return ImportTest::Kz3Dt1(ImportTest::Kz3Address(patch, 11, 0), {c}); }

// The message as a System Exclusive event after a zero delta: F0, length, the bytes after F0.
Bytes SysexEvent(const Bytes& message) {
  return Concat({{0x00, 0xF0}, Quantity(message.size() - 1), Bytes(message.begin() + 1, message.end())});
}

const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

struct SScanCase {
  const char* label;
  Bytes file;
  int images;
  // The name character expected in each image, in image order.
  std::vector<unsigned char> names;
};

class KZ3Scan : public ImportTest::KZ3Fixture, public testing::WithParamInterface<SScanCase> {};
class KZ3Message : public ImportTest::KZ3Fixture {};

TEST_P(KZ3Scan, FindsTheSystemExclusiveEvents) {
  const SScanCase& c = GetParam();
  ASSERT_EQ(ConvertFile(c.file), c.images);
  for (std::size_t n = 0; n < c.names.size(); ++n) EXPECT_EQ(At(static_cast<int>(n), 510), c.names[n]) << n;
}

Bytes OneTrack(const Bytes& events) { return Concat({RawHeader(1), RawTrack(Concat({events, kEndOfTrack}))}); }

// A KZ-3 message of exactly total bytes, its data running through patch 0's FX2 parameters.
Bytes MessageOfLength(std::size_t total) {
  const Bytes data(total - 12, 0x00);
  return ImportTest::Kz3Dt1(ImportTest::Kz3Address(0, 5, 0), data);
}

std::vector<SScanCase> ScanCases() {
  const Bytes a = SysexEvent(NameMessage(1, 'A'));
  const Bytes b = SysexEvent(NameMessage(2, 'B'));
  std::vector<SScanCase> cases = {
      {"written_by_the_framework", ImportTest::SmfOfSysex({{NameMessage(3, 'A'), NameMessage(4, 'B')}}), 2, {'A', 'B'}},
      {"several_tracks", ImportTest::SmfOfSysex({{NameMessage(1, 'A')}, {}, {NameMessage(2, 'B')}}), 2, {'A', 'B'}},
      {"not_a_midi_file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6}, 0, {}},
      {"empty", Bytes{}, 0, {}},
      {"header_only", RawHeader(1), 0, {}},
      {"first_chunk_not_a_track", Concat({RawHeader(1), Bytes{'M', 'T', 'r', 'X', 0, 0, 0, 0}, a}), 0, {}},
      {"second_chunk_not_a_track",
       Concat({RawHeader(2), RawTrack(Concat({a, kEndOfTrack})), Bytes{'J', 'U', 'N', 'K', 0, 0, 0, 0}}),
       0,
       {}},
      {"a_few_bytes_after_the_last_track", Concat({OneTrack(a), Bytes{'M', 'T'}}), 1, {'A'}},
      {"track_length_not_used",
       Concat({RawHeader(1), Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 0}, a, b, kEndOfTrack}),
       2,
       {'A', 'B'}},
      {"running_status_two_bytes", OneTrack(Concat({{0x00, 0x90, 0x3C, 0x40, 0x00, 0x3C, 0x00}, a})), 1, {'A'}},
      {"running_status_one_byte", OneTrack(Concat({{0x00, 0xC0, 0x05, 0x00, 0x06}, a})), 1, {'A'}},
      {"pitch_bend_and_pressure", OneTrack(Concat({{0x00, 0xE0, 0x00, 0x40, 0x00, 0xD0, 0x10}, a})), 1, {'A'}},
      // After the System Exclusive event a lone data byte is skipped alone; a running note status would
      // also swallow the next event's delta time.
      {"running_status_cleared_by_sysex",
       OneTrack(Concat({{0x00, 0x90, 0x3C, 0x40}, a, {0x00, 0x3C}, b})),
       2,
       {'A', 'B'}},
      {"data_byte_without_running_status", OneTrack(Concat({{0x00, 0x45}, a})), 1, {'A'}},
      {"escape_skipped", OneTrack(Concat({{0x00, 0xF7, 0x03, 0xF0, 0x41, 0x10}, a})), 1, {'A'}},
      {"escape_holding_a_whole_message",
       OneTrack(Concat({{0x00, 0xF7}, Quantity(NameMessage(1, 'Z').size()), NameMessage(1, 'Z'), b})),
       1,
       {'B'}},
      {"meta_text_skipped", OneTrack(Concat({{0x00, 0xFF, 0x01, 0x04, 'F', 0xF0, 'x', 'y'}, a})), 1, {'A'}},
      {"system_common_read_as_meta", OneTrack(Concat({{0x00, 0xF2, 0x00, 0x02, 0x10, 0x20}, a})), 1, {'A'}},
      {"long_delta_time", OneTrack(Concat({{0x81, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}, a})), 1, {'A'}},
      {"sysex_cut_off_by_the_end", Concat({RawHeader(1), RawTrack(a), Bytes(b.begin(), b.end() - 3)}), 1, {'A'}},
      {"sysex_length_past_the_end", Concat({RawHeader(1), RawTrack(a), Bytes{0x00, 0xF0, 0x8F, 0xFF, 0x7F}}), 1, {'A'}},
      {"quantity_running_off_the_end", Concat({RawHeader(1), RawTrack(a), Bytes{0x00, 0xF0, 0x8F}}), 1, {'A'}},
      {"meta_length_past_the_end", Concat({RawHeader(1), RawTrack(a), Bytes{0x00, 0xFF, 0x01, 0x7F, 'x'}}), 1, {'A'}},
      {"channel_event_cut_off", Concat({RawHeader(1), RawTrack(a), Bytes{0x00, 0x90, 0x3C}}), 1, {'A'}},
      {"other_maker",
       OneTrack(SysexEvent({0xF0, 0x43, 0x10, 0x00, 0x46, 0x12, 0x30, 0x00, 0x58, 0x00, 'Q', 0x00, 0xF7})),
       0,
       {}},
      {"other_model",
       OneTrack(SysexEvent({0xF0, 0x41, 0x10, 0x00, 0x47, 0x12, 0x30, 0x00, 0x58, 0x00, 'Q', 0x00, 0xF7})),
       0,
       {}},
      {"other_command",
       OneTrack(SysexEvent({0xF0, 0x41, 0x10, 0x00, 0x46, 0x11, 0x30, 0x00, 0x58, 0x00, 'Q', 0x00, 0xF7})),
       0,
       {}},
      {"too_short_for_an_address", OneTrack(SysexEvent({0xF0, 0x41, 0x10, 0x00, 0x46, 0x12, 0x30, 0xF7})), 0, {}},
      {"any_device_id",
       OneTrack(SysexEvent(ImportTest::Kz3Dt1(ImportTest::Kz3Address(0, 11, 0), {'D'}, 0x7F))),
       1,
       {'D'}},
      // 510 bytes after F0H are decoded, 511 are skipped whole.
      {"longest_event_decoded", OneTrack(SysexEvent(MessageOfLength(511))), 1, {'I'}},
      {"longer_event_skipped", OneTrack(SysexEvent(MessageOfLength(512))), 0, {}},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, KZ3Scan, testing::ValuesIn(ScanCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Addresses outside the patch parameters are skipped byte by byte; the rest of the message still counts.
TEST_F(KZ3Message, SpanParametersBlocksAndPatches) {
  struct SCase {
    const char* label;
    long address;
    Bytes data;
    int images;
  };
  const SCase kCases[] = {
      {"below_the_patches", 0xBFFFFF, {'x'}, 0},
      {"patch_140", ImportTest::Kz3Address(140, 11, 0), {'x'}, 0},
      {"block_23", ImportTest::Kz3Address(0, 23, 0), {'x'}, 0},
      {"past_the_block_count", ImportTest::Kz3Address(0, 12, 3), {'x'}, 0},  // EXP has 3 parameters
      {"last_parameter", ImportTest::Kz3Address(139, 22, 11), {0x05}, 1},
      {"into_the_patches", 0xBFFFFF, {'x', 0x7F}, 1},
  };
  for (const SCase& c : kCases) {
    EXPECT_EQ(Convert({ImportTest::Kz3Dt1(c.address, c.data)}), c.images) << c.label;
  }
  EXPECT_EQ(At(0, 0), 1);  // the byte at C00000H is FX1 on, limited to 1
}

}  // namespace
