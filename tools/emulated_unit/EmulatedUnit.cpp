/*
 * Packets arriving at the destination pass through ReadProc into the assembler, which calls Handle
 * once for each whole message. Handle logs the message, then acts on it: data sets go into the
 * patch memory, while identity and data requests lead to Answer, which logs the reply and queues
 * it on the sender's own thread. The log, behaviour, memory and answers share mMutex, so the
 * accessors return copies that later messages cannot change.
 */
#include "tools/emulated_unit/EmulatedUnit.h"

#include <stdexcept>

namespace KZTool {

namespace {

void Check(OSStatus status, const char* what) {
  if (status != noErr) throw std::runtime_error(std::string("emulated unit: ") + what + " failed");
}

}  // namespace

CEmulatedUnit::CEmulatedUnit() : CEmulatedUnit(SOptions{}) {}

CEmulatedUnit::CEmulatedUnit(const SOptions& options)
    : mOptions(options), mAssembler([this](const Bytes& message, MIDITimeStamp stamp) { Handle(message, stamp); }) {
  Check(MIDIClientCreate(mOptions.name.c_str(), nullptr, nullptr, &mClient), "MIDIClientCreate");
  // The destructor does not run for an object whose constructor throws, so a failure here has to
  // undo the client and sender by hand.
  try {
    if (mOptions.withSource) {
      Check(MIDISourceCreate(mClient, SourceName().c_str(), &mSource), "MIDISourceCreate");
      mSender = std::make_unique<CPacedSender>(mSource);
    }
    if (mOptions.withDestination) {
      // Made last, because ReadProc may run as soon as the destination exists and Answer needs
      // mSender to be in place by then.
      Check(MIDIDestinationCreate(mClient, DestinationName().c_str(), &CEmulatedUnit::ReadProc, this, &mDestination),
            "MIDIDestinationCreate");
    }
  } catch (...) {
    // Joins the sending thread before the client goes, since that thread sends from the client's
    // source.
    mSender.reset();
    MIDIClientDispose(mClient);
    throw;
  }
}

CEmulatedUnit::~CEmulatedUnit() {
  // No receiver call runs after the destination is gone, so nothing is queued once the sender stops.
  if (mDestination != 0) MIDIEndpointDispose(mDestination);
  mSender.reset();
  MIDIClientDispose(mClient);
}

std::string CEmulatedUnit::SourceName() const { return mOptions.name + " MIDI OUT"; }

std::string CEmulatedUnit::DestinationName() const { return mOptions.name + " MIDI IN"; }

void CEmulatedUnit::SetBehaviour(const SUnitBehaviour& behaviour) {
  const std::lock_guard<std::mutex> lock(mMutex);
  // Replaced as a whole under the lock, so one message is handled entirely by the old settings or
  // entirely by the new ones.
  mBehaviour = behaviour;
}

SUnitBehaviour CEmulatedUnit::GetBehaviour() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mBehaviour;
}

bool CEmulatedUnit::SetUserPatch(int number, const Bytes& image) {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mMemory.SetUserPatch(number, image);
}

bool CEmulatedUnit::SetTemporaryPatch(const Bytes& image) {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mMemory.SetTemporaryPatch(image);
}

Bytes CEmulatedUnit::GetUserPatch(int number) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mMemory.GetUserPatch(number);
}

Bytes CEmulatedUnit::GetTemporaryPatch() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mMemory.GetTemporaryPatch();
}

std::vector<CEmulatedUnit::SReceived> CEmulatedUnit::Received() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mReceived;
}

std::vector<CEmulatedUnit::SReceived> CEmulatedUnit::Received(EMessageKind kind) const {
  const std::lock_guard<std::mutex> lock(mMutex);
  std::vector<SReceived> result;
  for (const SReceived& received : mReceived) {
    if (received.Kind() == kind) result.push_back(received);
  }
  return result;
}

void CEmulatedUnit::ClearReceived() {
  const std::lock_guard<std::mutex> lock(mMutex);
  // Leaves mAnswers alone; WaitForReceived then counts from zero again.
  mReceived.clear();
}

bool CEmulatedUnit::WaitForReceived(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mMutex);
  // Returns at once when enough messages are already logged. Handle keeps the lock until it has
  // finished with a message, so the memory and mAnswers already reflect every message counted
  // here.
  return mReceivedChanged.wait_for(lock, limit, [&] { return mReceived.size() >= count; });
}

std::vector<Bytes> CEmulatedUnit::Answers() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mAnswers;
}

bool CEmulatedUnit::WaitUntilIdle(std::chrono::milliseconds limit) {
  // Without a source there is no sender and nothing to wait for. mMutex is not taken, so messages
  // can still be handled during the wait.
  return mSender == nullptr || mSender->WaitUntilIdle(limit);
}

void CEmulatedUnit::ReadProc(const MIDIPacketList* list, void* readRefCon, void*) {
  static_cast<CEmulatedUnit*>(readRefCon)->mAssembler.Add(list);
}

void CEmulatedUnit::Handle(const Bytes& message, MIDITimeStamp stamp) {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    // Logged before it is classified, so messages the unit ignores are kept too.
    mReceived.push_back({message, stamp});
    switch (Classify(message)) {
      case EMessageKind::IdentityRequest: HandleIdentityRequest(message); break;
      case EMessageKind::Rq1:
      case EMessageKind::Dt1:
        if (const auto mavrel = ParseMavrel(message)) HandleMavrel(*mavrel);
        break;
      default: break;
    }
  }
  // Notified after the lock is released, so a woken waiter can take the mutex straight away.
  mReceivedChanged.notify_all();
}

void CEmulatedUnit::HandleIdentityRequest(const Bytes& message) {
  // The length is tested first, which makes reading byte 2, the device ID, valid. With ID 0x10,
  // requests to 0x10 and 0x7F pass and one to 0x11 is ignored.
  if (message.size() != 6 || (message[2] != mBehaviour.deviceId && message[2] != kBroadcastDeviceId)) return;
  if (!mBehaviour.answerIdentity) return;
  Answer(BuildIdentityReply(mBehaviour.ReplyDeviceId(), mBehaviour.family[0], mBehaviour.family[1]));
}

void CEmulatedUnit::HandleMavrel(const SMavrelMessage& message) {
  // A real unit drops a message with a bad checksum or for another device without a word.
  if (message.deviceId != mBehaviour.deviceId || !message.checksumValid) return;
  if (message.command == kCommandDt1) {
    // A data set gets no reply; bytes that fall outside a patch are dropped by Write.
    mMemory.Write(message.address, message.data);
  } else if (message.command == kCommandRq1 && message.data.size() == 4) {
    // DigitsValue receives a bare pointer, so the four bytes it is given are checked for
    // beforehand.
    AnswerDataRequest(message.address, DigitsValue(message.data.data()));
  }
}

void CEmulatedUnit::AnswerDataRequest(UInt32 address, UInt32 size) {
  // A dataSetSize of 0 would keep the loop below from ever advancing.
  if (!mBehaviour.answerDataRequests || mBehaviour.dataSetSize == 0) return;
  // Read stops at the end of the patch and gives nothing outside one, in which case no answer goes
  // out at all. A full patch of 2178 bytes at 242 per message makes nine DT1s.
  const Bytes data = mMemory.Read(address, size);
  int index = 0;
  for (std::size_t at = 0; at < data.size(); at += mBehaviour.dataSetSize, ++index) {
    // The index and address still advance, so leaving out index 1 opens a gap at bytes 242 to 483
    // and the later messages keep their own addresses.
    if (mBehaviour.droppedDataSets.contains(index)) continue;
    const std::size_t end = std::min(at + mBehaviour.dataSetSize, data.size());
    Bytes dt1 = BuildDt1(mBehaviour.ReplyDeviceId(), address + UInt32(at),
                         Bytes(data.begin() + long(at), data.begin() + long(end)));
    // The checksum is the byte before the closing F7. The mask keeps it a data byte: 0x7F becomes
    // 0x00.
    if (mBehaviour.wrongChecksum) dt1[dt1.size() - 2] = UInt8((dt1[dt1.size() - 2] + 1) & 0x7F);
    Answer(std::move(dt1));
  }
}

// The caller holds mMutex, which keeps mAnswers in the order of posting. Answers are logged even
// when no source exists to send them. Packet sizes and pacing are fixed at this moment, so a later
// SetBehaviour does not alter queued messages.
void CEmulatedUnit::Answer(Bytes message) {
  mAnswers.push_back(message);
  if (mSender) {
    mSender->Post(std::move(message), mBehaviour.packetBytes, mBehaviour.packetsPerList, !mBehaviour.fullSpeed);
  }
}

}  // namespace KZTool
