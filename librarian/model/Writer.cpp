/*
 * Sends patches block by block to the unit, or collects the same data sets as events in a memory
 * image of a Standard MIDI File. Write and WriteSmf set the source and the mode, then share
 * DoWrite, which goes through WriteBlocks down to WriteBlock, where the mode splits the path.
 * Source and mode are members, so they must be right before a block is written. A block that fails
 * ends the whole write, and the blocks before it stay sent or appended.
 */
#include "librarian/model/Writer.h"

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/FrameWork/ZubProgressBar.h"
#include "Zub/FrameWork/ZubWaitCursor.h"
#include "librarian/model/Domain.h"
#include "librarian/model/MessageCodes.h"
#include "librarian/model/ParameterAddress.h"
#include "librarian/model/Reader.h"

namespace {

constexpr int kSubTypeStep = 0x100;
constexpr double kExportTempoBpm = 120.0;

}  // namespace

CWriter::CWriter() = default;

CWriter::~CWriter() = default;

long CWriter::WriteData(long offset, const std::vector<unsigned char>& bytes) {
  return WriteDataTo(mSmfBuffer, offset, bytes);
}

// Without a reader in the domain the unit cannot be confirmed; that is reported like a failed check.
bool CWriter::Write(int type, const std::vector<int>& rows, CParameterArray* source) {
  mSource = source;
  if (!Domain().CheckMidiDeviceSetting()) {
    HandleErrorS(MessageMidiNotSetUp);
    return false;
  }
  AReader* const reader = Domain().GetReader();
  if (reader == nullptr) {
    HandleErrorS(MessageConnectionProblem);
    return false;
  }
  // The check shows its own message when it fails, so none is added here.
  if (!reader->CheckTargetModel()) return false;

  if (mProgressBar) mProgressBar->Start(long(rows.size()), std::string(), true);
  // WriteSmf leaves this set, so it has to be cleared before blocks can go to the unit.
  mSmfMode = false;
  const bool result = DoWrite(type, rows);
  if (mProgressBar) mProgressBar->End();
  return result;
}

bool CWriter::WriteSmf(std::ofstream& stream, int type, const std::vector<int>& rows, CParameterArray* source) {
  const CZubWaitCursor waitCursor;
  mSource = source;
  mSmfBuffer.clear();
  // A new file starts from an empty image and puts its first data set at delta time 0, whatever an
  // earlier export left here.
  mNextDeltaTime = 0;
  if (!WriteBegin()) return false;
  mSmfMode = true;
  if (!WriteTrackBegin()) return false;
  CMetaEvent tempo(CZubSmf::MetaTempo);
  tempo.SetTempoBpm(kExportTempoBpm);
  if (!WriteMetaEvent(0, tempo)) return false;
  if (!DoWrite(type, rows)) return false;
  // The time of the last data set still has to pass, so the end of the track takes it as its delta
  // time.
  if (!WriteTrackEnd(mNextDeltaTime)) return false;
  if (WriteEnd() == 0) return false;
  // The stream is first touched here, so an export that fails earlier writes nothing to it.
  stream.write(reinterpret_cast<const char*>(mSmfBuffer.data()), std::streamsize(mSmfBuffer.size()));
  return !stream.fail();
}

bool CWriter::DoWrite(int type, const std::vector<int>& rows) {
  for (const int row : rows) {
    if (!mSmfMode && mProgressBar) mProgressBar->SetStep(mProgressBar->GetStep() + 1);
    // Rows of a type that is not a patch type are passed over and still count as success.
    if (CParameterAddress::IsPatchType(type) && !WriteBlocks(type, row)) return false;
  }
  return true;
}

// A row that holds no patch cannot be written: it ends the write instead of reading a missing block.
bool CWriter::WriteBlocks(int type, int row) {
  if (mSource == nullptr || row < 0 || std::size_t(row) >= mSource->size() || (*mSource)[std::size_t(row)] == nullptr)
    return false;
  const CParameter& patch = *(*mSource)[std::size_t(row)];
  for (int k = 0; k < CPatch::TransferBlockCount; ++k) {
    // The sub types of the transfer blocks lie 100H apart: k = 2 gives SubTypePatch + 200H.
    const int subType = CParameterAddress::SubTypePatch + kSubTypeStep * k;
    for (int block = 0; block < patch.GetBlockCount(k); ++block)
      if (!WriteBlock(type, row, subType, block)) return false;
  }
  return true;
}

bool CWriter::WritePatch(int type, int row) { return !CParameterAddress::IsPatchType(type) || WriteBlocks(type, row); }

// A block too short for the transfer block it should hold ends the write rather than sending bytes from past
// its end.
bool CWriter::WriteBlock(int type, int number, int subType, int block) {
  const CParameterAddress map;
  const CZubAddress address(UInt32(map.GetAddress(type, number, subType, block)));
  const int k = map.SubTypeToBlockType(subType);
  const long offset = CPatch::GetBlockOffsetW(k);
  const long size = map.GetSize(type, subType, true);
  const CBlock* const data = map.GetParam(type, number, subType, block, mSource);
  if (data == nullptr || size <= 0 || offset < 0 || std::size_t(offset + size) > data->size()) return false;
  const std::vector<unsigned char> bytes(data->begin() + offset, data->begin() + offset + size);

  if (mSmfMode) {
    if (mMidiOut == nullptr) return false;
    const CZubMavrelMessage message = CZubMavrelMessage::MakeDt1(*mMidiOut, address, bytes);
    if (!WriteLongMessage(mNextDeltaTime, message)) return false;
    // The size of this message sets the delay of the next event, so that its bytes have time to go
    // out first.
    mNextDeltaTime = SInt32(MessageSizeToDeltaTime(long(message.GetMessage().size())));
    return true;
  }

  if (mProgressBar) {
    mProgressBar->SetText(map.GetParamString(type, number, subType, block));
    // A cancel takes effect between blocks, before this one is sent.
    if (mProgressBar->IsCanceled()) return false;
  }
  return Send(address, bytes);
}
