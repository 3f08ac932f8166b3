// Reading and writing a Standard MIDI File of a full export (1800 data sets of 255 bytes), each against a
// memcpy of the file's bytes. Reading is measured as the readers read, from the file in memory, and through the
// ReadData callback that serves any other source.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMidi.h"
#include "Zub/FrameWork/ZubSmfRead.h"
#include "Zub/FrameWork/ZubSmfWrite.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kDataSets = 1800;

class CBufferWrite : public CZubSmfWrite {
 public:
  long WriteData(long offset, const std::vector<unsigned char>& bytes) override {
    return WriteDataTo(mFile, offset, bytes);
  }
  Bytes mFile;
};

class CBufferRead : public CZubSmfRead {
 public:
  explicit CBufferRead(const Bytes& file) : mFile(file) {}
  // Adds up the message sizes, by which ReadExport can tell a full read from a partial one.
  void ReadLongMessage(long, const CZubLongMessage& message) override { mBytes += message.GetMessage().size(); }
  std::vector<unsigned char> ReadData(long offset, long size) override { return ReadDataFrom(mFile, offset, size); }
  std::size_t mBytes = 0;

 private:
  // Held by reference, so the bytes must outlive the reader. ExportFile returns a static, which
  // does.
  const Bytes& mFile;
};

CZubMidi Unit() {
  CZubMidi unit;
  unit.mModelId = {0x00, 0x00, 0x60};
  return unit;
}

// The nine data sets of each of 200 patches, as the export builds them.
const std::vector<CZubMavrelMessage>& DataSets() {
  static const std::vector<CZubMavrelMessage> sets = [] {
    std::vector<CZubMavrelMessage> all;
    all.reserve(kDataSets);
    for (int i = 0; i < kDataSets; ++i) {
      // Patches lie 0x4000 apart and their nine sets 242 apart. Set 10 is the second set of the
      // second patch: 0x02000000 + 0x4000 + 242 = 0x020040F2. The ninth set ends at offset 2178,
      // well before the next patch.
      const UInt32 address = 0x02000000 + static_cast<UInt32>(i / 9) * 0x4000 + static_cast<UInt32>(i % 9) * 242;
      all.push_back(CZubMavrelMessage::MakeDt1(Unit(), address, Bytes(242, static_cast<unsigned char>(i & 0x7F))));
    }
    return all;
  }();
  return sets;
}

// Writes in the order of the file's parts: header, track start, tempo, messages, track end, file
// end. The first step that fails ends the export.
bool WriteExport(CBufferWrite& writer) {
  if (!writer.WriteBegin() || !writer.WriteTrackBegin()) return false;
  CZubSmf::CMetaEvent tempo(CZubSmf::MetaTempo);
  tempo.SetTempoBpm(120.0);
  if (!writer.WriteMetaEvent(0, tempo)) return false;
  long delta = 0;
  for (const auto& message : DataSets()) {
    if (!writer.WriteLongMessage(delta, message)) return false;
    // The time a message needs depends on its own size, so it becomes the delta of the event after
    // it. The first message starts at 0, and the delta of the last one goes to the track end.
    delta = CZubSmfWrite::MessageSizeToDeltaTime(static_cast<long>(message.GetMessage().size()));
  }
  return writer.WriteTrackEnd(delta) && writer.WriteEnd() > 0;
}

const Bytes& ExportFile() {
  static const Bytes file = [] {
    CBufferWrite writer;
    WriteExport(writer);
    return writer.mFile;
  }();
  return file;
}

void BM_SmfWrite(benchmark::State& state) {
  CBufferWrite writer;
  // The call to ExportFile also builds the static data sets before timing starts. With the room
  // reserved here, and clear keeping it, the loop does not measure the growth of the vector.
  writer.mFile.reserve(ExportFile().size());
  for (auto _ : state) {
    writer.mFile.clear();
    if (!WriteExport(writer)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(writer.mFile.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ExportFile().size()));
}

void ReadExport(benchmark::State& state, bool fromMemory) {
  const Bytes& file = ExportFile();
  for (auto _ : state) {
    // A new reader for each iteration, since mBytes has to start from 0 for the check below.
    CBufferRead reader(file);
    const bool read = fromMemory ? reader.Read(file) : reader.Read();
    // A full read yields 1800 * 255 = 459000 message bytes, so a read that succeeds but loses
    // messages counts as failed too.
    if (!read || reader.mBytes != static_cast<std::size_t>(kDataSets) * 255) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader.mBytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void BM_SmfRead(benchmark::State& state) { ReadExport(state, true); }

void BM_SmfReadThroughReadData(benchmark::State& state) { ReadExport(state, false); }

// The baseline of each of them.
void BM_FileCopy(benchmark::State& state) {
  const Bytes& file = ExportFile();
  Bytes out(file.size());
  for (auto _ : state) {
    std::memcpy(out.data(), file.data(), file.size());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the copied bytes as used, so that it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

}  // namespace

// One copy function is registered three times, so that each benchmark has a partner with its own
// name plus "_Baseline", measured in the same run.
BENCHMARK(BM_FileCopy)->Name("BM_SmfWrite_Baseline");
BENCHMARK(BM_SmfWrite);
BENCHMARK(BM_FileCopy)->Name("BM_SmfRead_Baseline");
BENCHMARK(BM_SmfRead);
BENCHMARK(BM_FileCopy)->Name("BM_SmfReadThroughReadData_Baseline");
BENCHMARK(BM_SmfReadThroughReadData);
