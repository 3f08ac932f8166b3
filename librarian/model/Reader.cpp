/*
 * Reads patches from the connected unit or from a standard MIDI file into a CData. A device read
 * first confirms the unit by an identity exchange, then requests each row's image and polls the
 * MIDI input for a fixed time. Data sets from both sources end in DoReceiveMessage, which stores
 * them through CParameterAddress. mState decides which incoming messages count, and mArrived
 * records which image bytes have come, so that an incomplete row fails the read.
 */
#include "librarian/model/Reader.h"

#include <algorithm>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/FrameWork/ZubProgressBar.h"
#include "Zub/FrameWork/ZubTimeCounter.h"
#include "Zub/FrameWork/ZubWaitCursor.h"
#include "librarian/model/Data.h"
#include "librarian/model/Domain.h"
#include "librarian/model/MessageCodes.h"
#include "librarian/model/ParameterAddress.h"

namespace {

constexpr long kTimer = 0;
// The fixed wait after each patch request, in clock units.
constexpr long kPatchWait = 2000;
constexpr long kSmfAddressSize = 4;

constexpr unsigned char kGeneralInformation = 0x06;
constexpr unsigned char kIdentityRequest = 0x01;
constexpr unsigned char kIdentityReply = 0x02;
constexpr std::size_t kIdentityReplySize = 15;
constexpr unsigned char kFamily[] = {0x60, 0x02};

}  // namespace

AReader::AReader() = default;

AReader::~AReader() = default;

bool AReader::ReceiveMessage(const CZubMavrelMessage& message) {
  // Data sets that come outside a running read, such as late ones, are dropped.
  if (mState != RequestWaitingData) return false;
  return DoReceiveMessage(message);
}

// A reply of the maker but of another family ends the wait without confirming the unit; anything else that is
// no identity reply of the maker leaves the wait running.
bool AReader::ReceiveMessage(const CZubLongMessage& message) {
  if (mState != RequestWaitingReply || mMidiOut == nullptr) return false;
  const std::vector<unsigned char>& bytes = message.GetMessage();
  // The size is tested first, so the indexes that follow stay within the message.
  if (bytes.size() != kIdentityReplySize || bytes[2] != mMidiOut->mDeviceId || bytes[3] != kGeneralInformation ||
      bytes[4] != kIdentityReply || bytes[5] != CZubMavrelMessage::kMakerId)
    return false;
  if (bytes[6] != kFamily[0] || bytes[7] != kFamily[1]) {
    // The wait ends, but mTargetState stays -1, which CheckTargetModel reports as a connection
    // problem.
    mState = RequestReplyReceived;
    return false;
  }
  // This is the confirmation that CheckTargetModel looks for once its request returns.
  Domain().mTargetState = 0;
  return CZubMidiRequester::ReceiveMessage(message);
}

void AReader::ReadLongMessage(long, const CZubLongMessage& message) {
  if (mMidiOut == nullptr) return;
  CZubMavrelMessage mavrel;
  // File data bypass the mState test, since no request is pending while a file is read.
  if (mavrel.ParseDataSet(message.GetMessage(), *mMidiOut, kSmfAddressSize)) DoReceiveMessage(mavrel);
}

std::vector<unsigned char> AReader::ReadData(long offset, long size) { return ReadDataFrom(mSmfBuffer, offset, size); }

bool AReader::Read(int type, const std::vector<int>& rows, CData* target) {
  mTarget = target;
  mRows = rows;
  if (!Domain().CheckMidiDeviceSetting()) {
    HandleErrorS(MessageMidiNotSetUp);
    return false;
  }
  if (!CheckTargetModel()) return false;

  if (mProgressBar) mProgressBar->Start(long(rows.size()), std::string(), true);
  // An earlier ReadSmf leaves this true, and then no arrivals would be recorded and each row would
  // fail.
  mSmfMode = false;
  // Marks of an earlier read would let a row pass although nothing came for it this time.
  mArrived.clear();
  // Set after the identity check, which needs the state RequestWaitingReply for its answer to be
  // accepted.
  mState = RequestWaitingData;
  bool result = true;
  for (const int row : rows) {
    if (mProgressBar) mProgressBar->SetStep(mProgressBar->GetStep() + 1);
    if (!CParameterAddress::IsPatchType(type)) continue;
    // Fails on a cancel or a missing MIDI port. Rows stored before that stay in the target.
    if (!ReadBlock(type, row, CParameterAddress::SubTypePatch, 0, kPatchWait)) {
      result = false;
      break;
    }
    // A unit that answered the identity but not this request (unplugged, set to another device ID, a reply
    // garbled) is a broken connection: the window must not take its old contents for the unit's.
    if (!HasArrivedWhole(row)) {
      HandleErrorS(MessageConnectionProblem);
      result = false;
      break;
    }
  }
  mState = RequestIdle;
  if (mProgressBar) mProgressBar->End();
  return result;
}

bool AReader::ReadSmf(std::ifstream& stream, CData* target) {
  const CZubWaitCursor waitCursor;
  mTarget = target;
  // A file has no selected rows, so its data are offered row 0 alone.
  mRows = {0};
  mSmfMode = true;
  return ReadStream(stream, mSmfBuffer);
}

bool AReader::CheckTargetModel() {
  // Reset before each request, so that a confirmation from an earlier read does not count.
  Domain().mTargetState = -1;
  if (mMidiOut == nullptr) return false;
  CZubLongMessage request;
  request.SetVenderId(CZubLongMessage::kUniversalNonRealTime);
  request.SetData({mMidiOut->mDeviceId, kGeneralInformation, kIdentityRequest});
  if (!CZubMidiRequester::Request(request)) return false;
  if (Domain().mTargetState == -1) {
    HandleErrorS(MessageConnectionProblem);
    return false;
  }
  return true;
}

bool AReader::ReadBlock(int type, int number, int subType, int block, long timeOut) {
  const CParameterAddress map;
  if (mProgressBar) {
    mProgressBar->SetText(map.GetParamString(type, number, subType, block));
    // Checked before sending, so a cancel takes effect between two requests and not during a wait.
    if (mProgressBar->IsCanceled()) return false;
  }
  const CZubAddress address(UInt32(map.GetAddress(type, number, subType, block)));
  const long size = map.GetSize(type, subType, false);
  return Request(address, size, timeOut);
}

bool AReader::ReadPatch(int type, int number, long timeOut) {
  return ReadBlock(type, number, CParameterAddress::SubTypePatch, 0, timeOut);
}

// Waits the full time even when the data come early. True means that the request was sent and the
// wait is over, not that anything arrived; Read checks that with HasArrivedWhole.
bool AReader::Request(const CZubAddress& address, long size, long timeOut) {
  if (mMidiIn == nullptr || mMidiOut == nullptr) return false;
  CZubTimeCounter counter;
  counter.Set(kTimer, timeOut);
  static_cast<IZubMidiOut&>(*mMidiOut).SendMavrelRq1Message(address, size);
  while (!counter.IsTimeout(kTimer)) mMidiIn->ProcessQueue();
  return true;
}

bool AReader::DoReceiveMessage(const CZubMavrelMessage& message) {
  CZubAddress address;
  address.SetNibbledAddress(message.Get(CZubMavrelMessage::FieldAddress));
  const CParameterAddress map;
  const std::vector<unsigned char> data = message.Get(CZubMavrelMessage::FieldData);
  int row = 0;
  long offset = 0;
  // Only data that were really stored are marked. Locate repeats SetParam's decision to learn the
  // row and offset.
  if (map.SetParam(address.GetValue(), data, mTarget, mRows, mSmfMode) && !mSmfMode &&
      map.Locate(address.GetValue(), mRows, mSmfMode, row, offset)) {
    std::vector<bool>& arrived = mArrived[row];
    // Gives a new row one false flag per image byte; on later data sets the size is unchanged and
    // the marks stay.
    arrived.resize(CPatch::ImageSize);
    // Data running past the image are cut at its end. A set of 242 bytes at offset 484 marks bytes
    // 484 to 725.
    const std::size_t end = std::min<std::size_t>(std::size_t(offset) + data.size(), arrived.size());
    std::fill(arrived.begin() + offset, arrived.begin() + long(end), true);
  }
  return true;
}

bool AReader::HasArrivedWhole(int row) const {
  const auto found = mArrived.find(row);
  // A row that received nothing has no entry and counts as incomplete. Marking by byte allows data
  // sets in any order, and repeated ones do not hide a gap.
  return found != mArrived.end() && std::all_of(found->second.begin(), found->second.end(), [](bool b) { return b; });
}
