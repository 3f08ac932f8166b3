/*
 * Keeps the routing table of the in ports and switches between MIDI systems. Initialize sizes the
 * table, the static setters then change single entries, and each access takes the in-port lock, so
 * that the read thread never sees an entry half changed. SetCurrent drives the change of system:
 * the old one's Release stops the attached queues, a pause follows, and then the new one's Setup
 * runs. The virtual methods here are neutral defaults, which a concrete system overrides where it
 * has something to do.
 */
#include "Zub/Mac/MidiOperation.h"

#include <algorithm>
#include <cstring>

#include "Platform/Toolbox/Clock.h"
#include "Zub/Mac/MidiInQueue.h"

namespace {

constexpr auto& kNoSystemName = "None"_pstr;
// What the hardware is given to settle between two systems.
constexpr unsigned long kSwitchDelayTicks = 16;
// Together with the length byte this fills a Str32 exactly.
constexpr std::size_t kMaxIdentifierLength = 32;

}  // namespace

std::mutex& CMidiOperation::InportLock() {
  // Made on the first call, which the language guarantees happens once even with several threads.
  static std::mutex lock;
  return lock;
}

void CMidiOperation::Initialize(unsigned long signature, const unsigned char* name, unsigned long ins,
                                unsigned long outs) {
  sAppSignature = static_cast<OSType>(signature);
  // A name of 40 characters is cut to 32; a null name gives length 0, an empty identifier.
  const std::size_t length = name == nullptr ? 0 : std::min<std::size_t>(name[0], kMaxIdentifierLength);
  sAppIdentifier[0] = static_cast<unsigned char>(length);
  if (length > 0) std::memcpy(sAppIdentifier + 1, name + 1, length);

  // Allocated before the lock is taken. Since `table` is declared before `lock`, the old entries
  // swapped into it are freed after the lock is released, so the read thread waits only for the
  // swap.
  std::vector<SMidiInAction> table(ins);
  const std::lock_guard<std::mutex> lock(InportLock());
  sInportCounts = ins;
  sOutportCounts = outs;
  sMidiInAction.swap(table);
}

void CMidiOperation::Uninitialize() {
  std::vector<SMidiInAction> table;
  const std::lock_guard<std::mutex> lock(InportLock());
  // From here on the table is empty, so the port functions find no entry and do nothing.
  sMidiInAction.swap(table);
  // The counts stay: they size the tables of systems that may still exist.
}

void CMidiOperation::SetCurrent(CMidiOperation* op) {
  // Choosing the current system again must not stop its queues or set it up twice.
  if (op == sCurrentOperation) return;
  if (sCurrentOperation != nullptr) {
    sCurrentOperation->Release();
    Delay(kSwitchDelayTicks);
  }
  // Entered before Setup, so that code running inside Setup already finds this system as the
  // current one. With null the old system is released and none follows.
  sCurrentOperation = op;
  if (op != nullptr) op->Setup();
}

void CMidiOperation::SetInportEnabled(long port, bool enabled) {
  const std::lock_guard<std::mutex> lock(InportLock());
  // The table size is tested besides the count, because after Uninitialize the count still stands
  // while the table is empty.
  if (port < 0 || static_cast<std::size_t>(port) >= sMidiInAction.size() || !IsInport(port)) return;
  sMidiInAction[static_cast<std::size_t>(port)].enabled = enabled;
}

bool CMidiOperation::IsInportEnabled(long port) {
  const std::lock_guard<std::mutex> lock(InportLock());
  if (port < 0 || static_cast<std::size_t>(port) >= sMidiInAction.size() || !IsInport(port)) return false;
  return sMidiInAction[static_cast<std::size_t>(port)].enabled;
}

void CMidiOperation::SetMidiInQueue(long port, CMidiInQueue* queue) {
  const std::lock_guard<std::mutex> lock(InportLock());
  if (port < 0 || static_cast<std::size_t>(port) >= sMidiInAction.size() || !IsInport(port)) return;
  SMidiInAction& action = sMidiInAction[static_cast<std::size_t>(port)];
  // Replaces whatever queue the port had; null detaches it. The flag follows the pointer, so the
  // two always agree.
  action.queue = queue;
  if (queue != nullptr) {
    action.flags |= kActionQueue;
  } else {
    action.flags &= ~kActionQueue;
  }
}

void CMidiOperation::SetThruPort(long inPort, long outPort) {
  const std::lock_guard<std::mutex> lock(InportLock());
  if (inPort < 0 || static_cast<std::size_t>(inPort) >= sMidiInAction.size() || !IsInport(inPort)) return;
  SMidiInAction& action = sMidiInAction[static_cast<std::size_t>(inPort)];
  // Port and flag change under the same lock, so soft thru is never seen switched on with the
  // former port.
  action.thruPort = static_cast<SInt32>(outPort);
  if (outPort == -1) {
    action.flags &= ~kActionThru;
  } else {
    action.flags |= kActionThru;
  }
}

void CMidiOperation::MidiInQueueDied(CMidiInQueue* queue) {
  const std::lock_guard<std::mutex> lock(InportLock());
  // The loop goes on after a match, because one queue may be attached to several in ports.
  for (SMidiInAction& action : sMidiInAction) {
    if ((action.flags & kActionQueue) != 0 && action.queue == queue) {
      action.flags &= ~kActionQueue;
      action.queue = nullptr;
    }
  }
}

CMidiOperation::SMidiInAction CMidiOperation::GetMidiInAction(long port) {
  const std::lock_guard<std::mutex> lock(InportLock());
  if (port < 0 || static_cast<std::size_t>(port) >= sMidiInAction.size()) return SMidiInAction{};
  return sMidiInAction[static_cast<std::size_t>(port)];
}

OSType CMidiOperation::GetCurrentClassID() {
  return sCurrentOperation != nullptr ? sCurrentOperation->GetClassID() : 0;
}

const unsigned char* CMidiOperation::GetCurrentSystemName() {
  return sCurrentOperation != nullptr ? sCurrentOperation->GetSystemName() : kNoSystemName;
}

CMidiOperation::~CMidiOperation() {
  // Destroying a system that is not the current one leaves the current one in place.
  if (sCurrentOperation == this) sCurrentOperation = nullptr;
}

OSType CMidiOperation::GetClassID() const { return 0; }

const unsigned char* CMidiOperation::GetSystemName() const { return kNoSystemName; }

// Having nothing to set up counts as success.
long CMidiOperation::Setup() { return 0; }

void CMidiOperation::Release() {
  // Collected first: stopping a queue takes the in-port lock itself.
  std::vector<CMidiInQueue*> queues;
  {
    const std::lock_guard<std::mutex> lock(InportLock());
    for (const SMidiInAction& action : sMidiInAction) {
      if ((action.flags & kActionQueue) != 0 && action.queue != nullptr) queues.push_back(action.queue);
    }
  }
  // A queue attached to two ports is listed twice; the second call returns at once, because the
  // queue no longer watches.
  for (CMidiInQueue* queue : queues) queue->StopQueueWatching();
}

bool CMidiOperation::IsSystemAvailable() const { return false; }

// Without a system behind it no port is valid, in or out, whatever its number.
bool CMidiOperation::ValidInport(long) const { return false; }

bool CMidiOperation::ValidOutport(long) const { return false; }

bool CMidiOperation::LoadPreference() { return false; }

void CMidiOperation::SavePreference() {}

long CMidiOperation::DoSystemSetting(long, void*) { return 0; }

void CMidiOperation::Resume() {}

void CMidiOperation::Suspend() {}

void CMidiOperation::SelectOutportDeviceMenu(long, short) {}

void CMidiOperation::SelectInportDeviceMenu(long, short) {}

// Sends nothing and does not touch the bytes; a system with real out ports overrides this and
// SendSysxMsg.
long CMidiOperation::SendMidiMsg(long, const unsigned char*, long) { return 0; }

long CMidiOperation::SendSysxMsg(long, const unsigned char*, long) { return 0; }

void CMidiOperation::PreSettingDevice() {}
