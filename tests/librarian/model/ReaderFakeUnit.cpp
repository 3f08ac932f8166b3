/*
 * Plays the far end of a MIDI connection so that the reader and writer can run without hardware. A
 * sent message passes through CUnitOutDevice to CFakeUnit, which reads or changes its memory and
 * puts answers into the queue of CUnitInDevice; ProcessQueue later delivers them. CTransferSetup
 * connects these parts to the global registries and the domain, and its destructor detaches them.
 * The registries own the devices, so the raw pointers to them are cleared when a device is
 * removed.
 */
#include "tests/librarian/model/ReaderFakeUnit.h"

#include <algorithm>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidi.h"
#include "Zub/FrameWork/ZubTimeCounter.h"
#include "librarian/model/Domain.h"

namespace TransferTest {

namespace {

// User patch n starts at kUserBase + n * kUserStride. The stride is larger than an image, which
// leaves a gap after each patch.
constexpr UInt32 kUserBase = 0x02000000;
constexpr UInt32 kUserStride = 0x4000;
constexpr UInt32 kTemporary = 0x0C000000;

UInt32 Linear(const Bytes& digits) {
  CZubAddress address;
  address.SetNibbledAddress(digits);
  return address.GetValue();
}

}  // namespace

// Longer names are cut at 16 bytes. The mask keeps pattern bytes below 80H, as data inside a
// system exclusive message must be; seed 5 at position 16 gives 35 + 208 = 243, masked to 115.
Bytes PatchImage(const std::string& name, int seed) {
  Bytes image(kImageSize);
  for (std::size_t i = 0; i < 16; ++i) image[i] = i < name.size() ? static_cast<unsigned char>(name[i]) : ' ';
  for (std::size_t i = 16; i < kImageSize; ++i) image[i] = static_cast<unsigned char>((seed * 7 + i * 13) & 0x7F);
  return image;
}

Bytes Dt1(unsigned char deviceId, UInt32 address, const Bytes& data) {
  CZubMidi unit;
  unit.mDeviceId = deviceId;
  unit.mModelId = {0x00, 0x00, 0x60};
  return CZubMavrelMessage::MakeDt1(unit, address, data).GetMessage();
}

Bytes IdentityReply(unsigned char deviceId) {
  return {0xF0, 0x7E, deviceId, 0x06, 0x02, 0x41, 0x60, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
}

Bytes Image(const CData& data, int row) {
  Bytes image(kImageSize);
  data.GetParameterArray()->at(std::size_t(row))->CopyToBuffer(image.data());
  return image;
}

// Names and seeds differ from the OLD patches that CTransferSetup loads, so a received patch can
// be told from an untouched one.
CFakeUnit::CFakeUnit() : mIdentityReply(IdentityReply()), mTemporary(PatchImage("UNIT TEMP", 999)) {
  for (int n = 0; n < kUserPatches; ++n) mUser[std::size_t(n)] = PatchImage("UNIT " + std::to_string(n), n);
}

// Finds the image holding an address and the position in it; offset means nothing when the result
// is null. 0x02014010 gives patch 5, offset 16, while 0x02000882 has offset 2178, falls in the gap
// after patch 0 and gives null.
Bytes* CFakeUnit::Memory(UInt32 address, std::size_t& offset) {
  if (address >= kUserBase && address < kUserBase + kUserPatches * kUserStride) {
    const UInt32 n = (address - kUserBase) / kUserStride;
    offset = address - kUserBase - n * kUserStride;
    return offset < kImageSize ? &mUser[n] : nullptr;
  }
  if (address >= kTemporary && address < kTemporary + kImageSize) {
    offset = address - kTemporary;
    return &mTemporary;
  }
  return nullptr;
}

void CFakeUnit::Receive(const Bytes& message, std::deque<Bytes>& answers) {
  if (message.size() == 6 && message[1] == 0x7E && (message[2] == mDeviceId || message[2] == 0x7F) &&
      message[3] == 0x06 && message[4] == 0x01) {
    if (!mIdentityReply.empty()) answers.push_back(mIdentityReply);
    return;
  }
  CZubMavrelMessage mavrel;
  if (message.size() < 2 || message[1] != 0x41 || !mavrel.ParseMessage(message, 4)) return;
  // A foreign device or model ID or a wrong checksum gets no answer and leaves no record, so the
  // sender just sees silence.
  if (mavrel.Get(CZubMavrelMessage::FieldDeviceId) != Bytes{mDeviceId} ||
      mavrel.Get(CZubMavrelMessage::FieldModelId) != Bytes{0x00, 0x00, 0x60} ||
      mavrel.GetCheckSum() != mavrel.CheckSum())
    return;
  const Bytes command = mavrel.Get(CZubMavrelMessage::FieldCommand);
  const UInt32 address = Linear(mavrel.Get(CZubMavrelMessage::FieldAddress));
  std::size_t offset = 0;
  Bytes* const memory = Memory(address, offset);
  if (memory == nullptr) return;
  if (command == CZubMavrelMessage::sCommandRq1) {
    mRequests.push_back(message);
    // The length uses the same digit form as an address. Reading stops at the end of the image, so
    // 300 bytes from offset 2000 yield 178.
    const std::size_t size = Linear(mavrel.Get(CZubMavrelMessage::FieldData));
    const std::size_t end = std::min(offset + size, kImageSize);
    std::vector<Bytes> dataSets;
    // A whole image in chunks of 242 makes nine data sets, each addressed to its own first byte.
    // mChunk must be above zero for the loop to advance.
    for (std::size_t at = offset; at < end; at += mChunk) {
      const std::size_t stop = std::min(at + mChunk, end);
      dataSets.push_back(Dt1(mDeviceId, address + UInt32(at - offset),
                             Bytes(memory->begin() + long(at), memory->begin() + long(stop))));
    }
    // The request is already recorded, so size minus one is its number, 0 for the first. Extra
    // messages are added afterwards and do not pass through the hook.
    if (mAlterAnswer) mAlterAnswer(dataSets, mRequests.size() - 1);
    answers.insert(answers.end(), dataSets.begin(), dataSets.end());
    for (const Bytes& extra : mExtraAnswers) answers.push_back(extra);
  } else if (command == CZubMavrelMessage::sCommandDt1) {
    mDataSets.push_back(message);
    const Bytes data = mavrel.Get(CZubMavrelMessage::FieldData);
    // Memory only returns offsets inside the image, so the subtraction cannot wrap; data past the
    // end is dropped.
    const std::size_t count = std::min(data.size(), kImageSize - offset);
    std::copy_n(data.begin(), count, memory->begin() + long(offset));
  }
}

void CUnitInDevice::ProcessQueue() {
  for (int i = 0; i < 4 && !mQueue.empty(); ++i) {
    // The message is copied and removed before delivery, so a receiver that changes the queue
    // cannot disturb it.
    const Bytes bytes = mQueue.front();
    mQueue.pop_front();
    ReceiveMessage(bytes);
  }
}

void CUnitOutDevice::SendMessage(const Bytes& bytes) {
  const UInt64 start = Microseconds();
  std::deque<Bytes> answers;
  mUnit.Receive(bytes, answers);
  if (mAnswers) mAnswers->mQueue.insert(mAnswers->mQueue.end(), answers.begin(), answers.end());
  // 0.32 ms a byte from the start of the send.
  const UInt64 wire = bytes.size() * 320;
  // The answers are already queued during this wait. A 6-byte identity request holds the caller
  // for 1920 microseconds.
  while (Microseconds() - start < wire) {}
  mSent.push_back({bytes, start, Microseconds()});
}

// The comma expression calls ZubL() and Domain() before the manager is built.
CTransferSetup::CTransferSetup(double timeScale)
    : mManager((ZubL(), Domain(), std::make_unique<CZubMidiManager>())), mScale(timeScale) {
  Domain().InitializeTextCodeTable();
  TextCodeTable().SetPage(KZ::CTextCodeTable::PageEnglish);

  // In() and Out() return element 0, so both lists need an entry before the lines below.
  MidiIns().resize(1);
  MidiOuts().resize(1);
  In().mModelId = {0x00, 0x00, 0x60};
  Out().mModelId = {0x00, 0x00, 0x60};
  mInDevice = new CUnitInDevice;
  mInDevice->Link(In());
  mOutDevice = new CUnitOutDevice(mUnit, mInDevice);
  Out().mDevice = mOutDevice;
  mErrors = new CRecordingErrorOut;
  ZubL().SetErrorOut(mErrors);

  auto reader = std::make_unique<CAppReader>();
  reader->mMidiIn = &In();
  reader->mMidiOut = &Out();
  reader->mProgressBar = &mProgress;
  // Only counts calls and nesting: two suspends followed by two resumes end with mDepth 0 and
  // mMaxDepth 2.
  reader->SetQueueSuspender([](CZubMidiInDevice& device, bool suspend) {
    auto* unitDevice = dynamic_cast<CUnitInDevice*>(&device);
    if (unitDevice == nullptr) return;
    if (suspend) {
      ++unitDevice->mSuspends;
      unitDevice->mMaxDepth = std::max(unitDevice->mMaxDepth, ++unitDevice->mDepth);
    } else {
      ++unitDevice->mResumes;
      --unitDevice->mDepth;
    }
  });
  // The plain pointer has to be taken before the move hands ownership to the domain.
  mReader = reader.get();
  In().mReceiver = mReader;
  Domain().SetReader(std::move(reader));

  auto writer = std::make_unique<CWriter>();
  writer->mMidiOut = &Out();
  writer->mProgressBar = &mProgress;
  mWriter = writer.get();
  Domain().SetWriter(std::move(writer));

  CConcreteParameterArray<CPatch>& patches = *mData.GetParameterArray();
  patches.Resize(kUserPatches);
  for (int n = 0; n < kUserPatches; ++n) {
    CPatch& patch = *patches.GetAt(std::size_t(n));
    const Bytes image = PatchImage("OLD " + std::to_string(n), 500 + n);
    patch.CopyFromBuffer(image.data());
    patch.SetMemo(1, "memo " + std::to_string(n));
  }
}

// The body runs before the members are destroyed, so mProgress, to which the reader and writer
// point, still exists here.
CTransferSetup::~CTransferSetup() {
  Domain().Initialize();
  ZubL().SetErrorOut(nullptr);
}

std::vector<Bytes> CTransferSetup::Sent(const std::string& kind) const {
  std::vector<Bytes> sent;
  if (mOutDevice == nullptr) return sent;
  for (const CUnitOutDevice::SSent& s : mOutDevice->mSent) {
    const Bytes& b = s.bytes;
    const bool identity = b.size() > 1 && b[1] == 0x7E;
    // With the three-byte model ID the command stands at index 6, after F0H, 41H, the device ID
    // and the model ID.
    const bool rq1 = b.size() > 6 && b[1] == 0x41 && b[6] == 0x11;
    const bool dt1 = b.size() > 6 && b[1] == 0x41 && b[6] == 0x12;
    if ((kind == "identity" && identity) || (kind == "RQ1" && rq1) || (kind == "DT1" && dt1)) sent.push_back(b);
  }
  return sent;
}

void CTransferSetup::RemoveInDevice() {
  MidiInDevices().Initialize();
  mInDevice = nullptr;
  // The output device must stop queuing answers into an input device that has left the registry.
  if (mOutDevice) mOutDevice->mAnswers = nullptr;
}

void CTransferSetup::RemoveOutDevice() {
  // The output lets go of the device before the registry is emptied. Sent() returns nothing from
  // then on.
  Out().mDevice = nullptr;
  MidiOutDevices().Initialize();
  mOutDevice = nullptr;
}

}  // namespace TransferTest
