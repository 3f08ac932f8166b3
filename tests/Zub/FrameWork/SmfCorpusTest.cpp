// The public corpus of small Standard MIDI Files: what our reader makes of each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/Zub/FrameWork/SmfTestSupport.h"
#include "tests/support/TestSupport.h"

using SmfTest::CRecordingRead;

namespace {

// The corpus lies in the shared test data, so the tests depend on that directory being there.
std::filesystem::path Corpus() { return KZTest::SharedDir() / "testdata/smf-corpus"; }

// The order of the fields is the order of the numbers in the table below, so {1, 2, 32, 0, 8}
// means one header, two tracks, 32 short messages, no long ones and 8 meta events. The defaulted
// comparison lets a whole row be checked in one expectation.
struct SCounts {
  int headers, tracks, shorts, longs, metas;
  friend bool operator==(const SCounts&, const SCounts&) = default;
};

// The first letter of each recorded line tells which callback made it. A line with another letter
// is not counted, so a new kind of line would need a case here and a field in SCounts.
SCounts Count(const std::vector<std::string>& lines) {
  SCounts counts{};
  for (const auto& line : lines) {
    switch (line[0]) {
      case 'H': ++counts.headers; break;
      case 'T': ++counts.tracks; break;
      case 'S': ++counts.shorts; break;
      case 'L': ++counts.longs; break;
      case 'M': ++counts.metas; break;
    }
  }
  return counts;
}

// GoogleTest finds this by its name and argument type, so it has to stay in the namespace of
// SCounts. A mismatch is then printed as, for instance, H1 T2 S32 L0 M8 instead of raw bytes.
void PrintTo(const SCounts& c, std::ostream* os) {
  *os << "H" << c.headers << " T" << c.tracks << " S" << c.shorts << " L" << c.longs << " M" << c.metas;
}

// One row of the table: the file, what Read returns for it, and the callbacks it makes. A failing
// file can have counts other than zero, because the events before the failure have already been
// reported.
struct SCorpusCase {
  const char* file;
  bool result;
  SCounts counts;  // callbacks made, also before a failure
};

// Notes on the files whose result differs from a lenient reader's:
// - corrupt-file-missing-byte: the track ends inside its end-of-track event: false after every other event.
// - corrupt-file-extra-byte: the byte after the last track is never read.
// - non-midi-track: a chunk of another type where a track is expected fails the read.
// - illegal-message-*: F1H to FEH carry no data bytes here; what follows them is read as delta times and data
//   bytes without a status, so the scale's notes still arrive.
// - empty-file, not-a-midi-file and the .syx file have no header chunk.
const SCorpusCase kCases[] = {
    {"test-2-tracks-type-0.mid", true, {1, 2, 32, 0, 8}},
    {"test-2-tracks-type-1.mid", true, {1, 2, 32, 0, 8}},
    {"test-2-tracks-type-2.mid", true, {1, 2, 32, 0, 8}},
    {"test-all-gm-percussion.mid", true, {1, 1, 366, 1, 66}},
    {"test-all-gm-sounds.mid", true, {1, 1, 1152, 0, 133}},
    {"test-all-gm2-sounds.mid", true, {1, 1, 2915, 1, 270}},
    {"test-all-gs-sounds.mid", true, {1, 1, 13871, 1, 1266}},
    {"test-all-microsoft-gs-wavetable-synth-sounds.mid", true, {1, 1, 2486, 1, 231}},
    {"test-all-xg-sounds.mid", true, {1, 1, 12540, 1, 1145}},
    {"test-c-major-scale.mid", true, {1, 1, 16, 0, 14}},
    {"test-control-00-20-bank-select.mid", true, {1, 1, 28, 0, 7}},
    {"test-control-40-damper.mid", true, {1, 1, 18, 0, 8}},
    {"test-control-41-portamento.mid", true, {1, 1, 18, 0, 8}},
    {"test-control-54-portamento-control.mid", true, {1, 1, 5, 0, 6}},
    {"test-control-7c-omni-mode-off.mid", true, {1, 1, 1, 0, 6}},
    {"test-control-7d-omni-mode-on.mid", true, {1, 1, 1, 0, 6}},
    {"test-control-7e-mono-mode-on.mid", true, {1, 1, 1, 0, 6}},
    {"test-control-7f-poly-mode-on.mid", true, {1, 1, 1, 0, 6}},
    {"test-corrupt-file-extra-byte.mid", true, {1, 1, 16, 0, 6}},
    {"test-corrupt-file-missing-byte.mid", false, {1, 1, 16, 0, 5}},
    {"test-empty-file.mid", false, {0, 0, 0, 0, 0}},
    {"test-empty.mid", true, {1, 1, 0, 0, 1}},
    {"test-gm2-doggy-78-00-38-4c.mid", true, {1, 1, 9, 1, 6}},
    {"test-gm2-doggy-79-01-7b.mid", true, {1, 1, 9, 1, 6}},
    {"test-gs-doggy-01-00-7b.mid", true, {1, 1, 9, 1, 6}},
    {"test-illegal-message-all.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f1-xx.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f2-xx-xx.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f3-xx.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f4.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f5.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f6.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f8.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-f9.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-fa.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-fb.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-fc.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-fd.mid", true, {1, 1, 16, 0, 6}},
    {"test-illegal-message-fe.mid", true, {1, 1, 16, 0, 6}},
    {"test-karaoke-kar.mid", true, {1, 3, 59, 0, 35}},
    {"test-multichannel-chords-0.mid", true, {1, 1, 48, 0, 13}},
    {"test-multichannel-chords-1.mid", true, {1, 3, 48, 0, 15}},
    {"test-multichannel-chords-2.mid", true, {1, 2, 48, 0, 14}},
    {"test-multichannel-chords-3.mid", true, {1, 3, 48, 0, 15}},
    {"test-non-midi-track.mid", false, {1, 0, 0, 0, 0}},
    {"test-not-a-midi-file.mid", false, {0, 0, 0, 0, 0}},
    {"test-note-on-velocity.mid", true, {1, 1, 18, 0, 15}},
    {"test-rpn-00-00-pitch-bend-range.mid", true, {1, 1, 3875, 0, 10}},
    {"test-rpn-00-01-fine-tuning.mid", true, {1, 1, 62, 0, 6}},
    {"test-rpn-00-02-coarse-tuning.mid", true, {1, 1, 43, 0, 6}},
    {"test-rpn-00-05-modulation-depth-range.mid", true, {1, 1, 1965, 0, 10}},
    {"test-running-status-metaevent.mid", true, {1, 1, 16, 0, 6}},
    {"test-running-status-sysex.mid", true, {1, 1, 16, 1, 5}},
    {"test-silence-all-notes-off.mid", true, {1, 1, 1, 0, 5}},
    {"test-silence-end-of-track.mid", true, {1, 1, 0, 0, 4}},
    {"test-silence-text-metaevent.mid", true, {1, 1, 0, 0, 5}},
    {"test-smpte-offset.mid", true, {1, 1, 16, 0, 7}},
    {"test-sysex-7e-06-01-id-request.mid", true, {1, 1, 0, 1, 6}},
    {"test-sysex-7e-09-01-gm1-enable.mid", true, {1, 1, 0, 1, 6}},
    {"test-sysex-7e-09-02-gm-disable.mid", true, {1, 1, 0, 1, 6}},
    {"test-sysex-7e-09-03-gm2-enable.mid", true, {1, 1, 0, 1, 6}},
    {"test-sysex-7f-04-03-master-fine-tuning.mid", true, {1, 1, 10, 7, 6}},
    {"test-sysex-7f-04-04-master-coarse-tuning.mid", true, {1, 1, 16, 10, 6}},
    {"test-sysex-7x-08-0x-scale-tuning.mid", true, {1, 1, 130, 8, 11}},
    {"test-sysex-gs-40-1x-15-drum-part-change.mid", true, {1, 1, 16, 3, 7}},
    {"test-sysex-gs-40-1x-4x-scale-tuning.mid", true, {1, 1, 6, 5, 8}},
    {"test-track-length.mid", true, {1, 1, 2, 0, 6}},
    {"test-vlq-2-byte.mid", true, {1, 1, 16, 0, 6}},
    {"test-vlq-3-byte.mid", true, {1, 1, 16, 0, 6}},
    {"test-vlq-4-byte.mid", true, {1, 1, 16, 0, 6}},
    {"test-xg-doggy-40-00-30.mid", true, {1, 1, 9, 1, 6}},
    {"test-xg-doggy-7e-00-00-54.mid", true, {1, 1, 9, 1, 6}},
    {"test-syx-7e-06-01-id-request.syx", false, {0, 0, 0, 0, 0}},
};

TEST(SmfCorpus, EveryFileGivesItsResult) {
  // Collects the names in the table for the opposite check below, from the directory back to the
  // table.
  std::set<std::string> listed;
  for (const auto& c : kCases) {
    listed.insert(c.file);
    const auto bytes = KZTest::ReadBytes(Corpus() / c.file);
    CRecordingRead reader(bytes);
    EXPECT_EQ(reader.Read(), c.result) << c.file;
    EXPECT_EQ(Count(reader.mLines), c.counts) << c.file;
    // The reader may reach the end of the data but never ask for anything beyond it, also for the
    // files that are cut short.
    EXPECT_LE(reader.mFurthestOffset, static_cast<long>(bytes.size())) << c.file;
  }
  // A file added to the corpus without a row in the table fails here, so it cannot go untested
  // unnoticed. Files with other extensions may lie beside them.
  for (const auto& entry : std::filesystem::directory_iterator(Corpus())) {
    const auto name = entry.path().filename().string();
    if (entry.path().extension() == ".mid" || entry.path().extension() == ".syx") {
      EXPECT_TRUE(listed.count(name)) << name << " has no expected result";
    }
  }
}

TEST(SmfCorpus, RunningStatusGoesOnAfterSystemExclusiveAndMetaEvents) {
  // In a Standard MIDI File a System Exclusive or meta event ends the running status, yet these
  // two files go on without a new status byte. The reader has to keep the last channel status over
  // such events, or the notes after them would be lost or misread.
  for (const char* file : {"test-running-status-sysex.mid", "test-running-status-metaevent.mid"}) {
    CRecordingRead reader(KZTest::ReadBytes(Corpus() / file));
    ASSERT_TRUE(reader.Read()) << file;
    std::vector<std::string> notes;
    // Only the short messages are kept, so the events that lie between the notes do not shift the
    // positions checked below.
    for (const auto& line : reader.mLines)
      if (line[0] == 'S') notes.push_back(line);
    const std::vector<std::string> scale = {"3C", "3E", "40", "41", "43", "45", "47", "48"};
    // Eight tones with an on and an off message each make 16 lines. The check has to stop the test
    // on a mismatch, since the loop below indexes up to the last of them.
    ASSERT_EQ(notes.size(), 2 * scale.size()) << file;
    for (std::size_t i = 0; i < scale.size(); ++i) {
      // A line holds its letter, the delta time in decimal and the message in hex. The first tone
      // gives S 0 90 3C 7F and then S 96 90 3C 00: it is ended by a note-on with velocity 0, so
      // the status 90 serves for both.
      EXPECT_EQ(notes[2 * i], "S 0 90 " + scale[i] + " 7F") << file;
      EXPECT_EQ(notes[2 * i + 1], "S 96 90 " + scale[i] + " 00") << file;
    }
  }
  CRecordingRead reader(KZTest::ReadBytes(Corpus() / "test-running-status-sysex.mid"));
  ASSERT_TRUE(reader.Read());
  // Shows that the interrupting message was really reported, as one complete frame from F0 to F7,
  // and not just skipped on the way to the notes.
  EXPECT_NE(std::find(reader.mLines.begin(), reader.mLines.end(), "L 0 F0 7E 7F 06 01 F7"), reader.mLines.end());
}

TEST(SmfCorpus, IllegalStatusBytesLeaveTheNotesAtDeltaZero) {
  // The two bytes after F2 are not taken as its data but read on as delta time and data. If any of
  // that were added to the delta time of the next note, the scale would start late.
  CRecordingRead reader(KZTest::ReadBytes(Corpus() / "test-illegal-message-f2-xx-xx.mid"));
  ASSERT_TRUE(reader.Read());
  const auto first =
      std::find_if(reader.mLines.begin(), reader.mLines.end(), [](const std::string& l) { return l[0] == 'S'; });
  // Stops the test when there is no short message at all, because the next line dereferences the
  // iterator.
  ASSERT_NE(first, reader.mLines.end());
  // The first note of the scale, 3C with velocity 7F, still at delta time 0.
  EXPECT_EQ(*first, "S 0 90 3C 7F");
}

TEST(SmfCorpus, ATrackCutShortFailsAfterItsEvents) {
  CRecordingRead reader(KZTest::ReadBytes(Corpus() / "test-corrupt-file-missing-byte.mid"));
  // Read fails at the end of the track, but the callbacks made before that stay recorded. The
  // table has the same result with five meta events, as the end-of-track event is the one that
  // never arrives.
  EXPECT_FALSE(reader.Read());
  ASSERT_FALSE(reader.mLines.empty());
  // Only the kind and the delta time are compared, so this holds for any meta event at delta time
  // 0.
  EXPECT_EQ(reader.mLines.back().substr(0, 4), "M 0 ") << "the closing text still arrived";
}

}  // namespace
