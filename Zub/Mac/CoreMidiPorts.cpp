// Binding the application's ports to endpoints: by unique ID, by name, from a device menu choice, and from and
// to the preference store.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "LibMac/Utility/Preference.h"
#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/CoreMidi.h"

namespace {

constexpr auto& kSettingsTag = "CoreMIDI Settings"_pstr;
constexpr const char* kInportIDKey = "Inport ID ";
// The device menus look up the saved name under the same text and port number, so the two
// spellings must stay alike.
constexpr const char* kInportNameKey = "Inport Device Name ";
constexpr const char* kOutportIDKey = "Outport ID ";
constexpr const char* kOutportNameKey = "Outport Device Name ";
constexpr const char* kNoDeviceName = "None";
// The item of a device menu that stands for no device; endpoints follow from the next item on.
constexpr short kNoDeviceItem = 1;
constexpr short kFirstEndpointItem = 2;

// A length-prefixed copy of a text, cut to 255 characters.
class CPString {
 public:
  explicit CPString(const std::string& text) {
    // The length has to fit in byte 0, so a text of 300 bytes keeps its first 255.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    mText[0] = static_cast<unsigned char>(length);
    std::memcpy(mText + 1, text.data(), length);
  }
  const unsigned char* Get() const { return mText; }

 private:
  Str255 mText = {};
};

CPString Key(const char* text, std::size_t port) { return CPString(text + std::to_string(port)); }

}  // namespace

// ---- Look-ups ----

CCoreMidi::CInPort* CCoreMidi::UniqueIDToInPort(long id) const {
  // 0 stands for no device, so it is not looked for among the endpoints.
  if (id == 0) return nullptr;
  for (CInPort* port : mSources) {
    if (port != nullptr && port->GetUniqueID() == static_cast<SInt32>(id)) return port;
  }
  return nullptr;
}

CCoreMidi::COutPort* CCoreMidi::UniqueIDToOutPort(long id) const {
  if (id == 0) return nullptr;
  for (COutPort* port : mDestinations) {
    if (port != nullptr && port->GetUniqueID() == static_cast<SInt32>(id)) return port;
  }
  return nullptr;
}

// Names need not be unique: the first endpoint in list order with the name wins.
CCoreMidi::CInPort* CCoreMidi::NameToInPort(const std::string& name) const {
  for (CInPort* port : mSources) {
    if (port != nullptr && port->GetName() == name) return port;
  }
  return nullptr;
}

CCoreMidi::COutPort* CCoreMidi::NameToOutPort(const std::string& name) const {
  for (COutPort* port : mDestinations) {
    if (port != nullptr && port->GetName() == name) return port;
  }
  return nullptr;
}

// A vector of derived pointers does not convert to one of base pointers, so the pointers are
// copied. Null entries stay, which keeps every index in step with the items of the device menu.
std::vector<CCoreMidi::CPort*> CCoreMidi::AsPorts(const std::vector<COutPort*>& list) {
  return std::vector<CPort*>(list.begin(), list.end());
}

std::vector<CCoreMidi::CPort*> CCoreMidi::AsPorts(const std::vector<CInPort*>& list) {
  return std::vector<CPort*>(list.begin(), list.end());
}

std::vector<std::string> CCoreMidi::GetValidDeviceNames(const std::vector<CPort*>& list) {
  std::vector<std::string> names;
  for (const CPort* port : list) {
    if (port != nullptr) names.push_back(port->GetName());
  }
  return names;
}

std::vector<std::string> CCoreMidi::GetInDevNames() const { return GetValidDeviceNames(AsPorts(mSources)); }

std::vector<std::string> CCoreMidi::GetOutDevNames() const { return GetValidDeviceNames(AsPorts(mDestinations)); }

// Gives "None" for ID 0, the name of a device that is present, and an empty text for an ID without
// an endpoint, which SavePreference takes as the sign to leave the stored name alone.
std::string CCoreMidi::GetInPortDeviceName(long id) const {
  if (id == 0) return kNoDeviceName;
  const CInPort* const port = UniqueIDToInPort(id);
  return port != nullptr ? port->GetName() : std::string();
}

std::string CCoreMidi::GetOutPortDeviceName(long id) const {
  if (id == 0) return kNoDeviceName;
  const COutPort* const port = UniqueIDToOutPort(id);
  return port != nullptr ? port->GetName() : std::string();
}

// ---- Binding by name ----

bool CCoreMidi::SetInPortInfo(int port, const std::string& name) {
  if (port < 0 || static_cast<std::size_t>(port) >= mInPortTable.size() || !IsInport(port)) return false;
  // Has to come before the table changes, because disconnecting finds the old endpoint through the
  // entry. It releases the sources of all ports, so InportConnect below has to connect the whole
  // table again.
  InportDisconnect();
  CInPort* const source = NameToInPort(name);
  // An unknown name, "None" included unless an endpoint bears it, unbinds the port and still
  // counts as success.
  const SInt32 id = source != nullptr ? source->GetUniqueID() : 0;
  {
    // The scope ends before InportConnect, which takes this same mutex; holding it across that
    // call would deadlock.
    const std::lock_guard<std::mutex> lock(InportLock());
    // Clearing the sysex flag keeps the first bytes of the new source from being queued as the
    // middle of a message the old one left open.
    mInPortTable[static_cast<std::size_t>(port)] = SInPortInfo{id, source, false};
  }
  InportConnect();
  return true;
}

bool CCoreMidi::SetInPortInfo(const CZubMidiIn& in, const std::string& name) {
  const long port = MidiIns().FindIndex(in);
  if (port < 0) return false;
  return SetInPortInfo(static_cast<int>(port), name);
}

// Needs no disconnect: the endpoint is named at each send, so a new table entry is enough.
bool CCoreMidi::SetOutPortInfo(int port, const std::string& name) {
  if (port < 0 || static_cast<std::size_t>(port) >= mOutPortTable.size() || !IsOutport(port)) return false;
  COutPort* const destination = NameToOutPort(name);
  const SInt32 id = destination != nullptr ? destination->GetUniqueID() : 0;
  // The soft thru reads the out-port table on the read thread.
  const std::lock_guard<std::mutex> lock(InportLock());
  mOutPortTable[static_cast<std::size_t>(port)] = SOutPortInfo{id, destination};
  return true;
}

bool CCoreMidi::SetOutPortInfo(const CZubMidiOut& out, const std::string& name) {
  const long port = MidiOuts().FindIndex(out);
  if (port < 0) return false;
  return SetOutPortInfo(static_cast<int>(port), name);
}

// ---- Device menu choices ----

bool CCoreMidi::SelectDeviceMenu(const std::vector<CPort*>& list, long& id, short item) {
  // On true, id holds the value to store; on false it is unchanged.
  if (!mAvailable) return false;
  if (item == kNoDeviceItem) {
    id = 0;
    return true;
  }
  // With three endpoints, item 2 gives k = 0, item 4 gives k = 2, and item 5 gives k = 3, the
  // absent device. Item 0 gives k = -2 and is refused.
  const long k = static_cast<long>(item) - kFirstEndpointItem;
  if (k >= 0 && static_cast<std::size_t>(k) < list.size()) {
    const CPort* const port = list[static_cast<std::size_t>(k)];
    if (port == nullptr) return false;
    const SInt32 unique = port->GetUniqueID();
    if (unique == id) return false;
    id = unique;
    return true;
  }
  // The item after the endpoints: the remembered device that is absent.
  if (k >= 0 && static_cast<std::size_t>(k) == list.size()) {
    // Not being 0, this ID does not mean "None". As long as no endpoint has it, the port is
    // unbound, saving keeps the stored name, and the menu selects the absent device again.
    id = -1;
    return true;
  }
  return false;
}

void CCoreMidi::SelectInportDeviceMenu(long port, short item) {
  if (!IsInport(port) || static_cast<std::size_t>(port) >= mInPortTable.size()) return;
  // Runs even when the choice is then refused, which is why InportConnect is called outside the
  // condition.
  InportDisconnect();
  SInPortInfo& entry = mInPortTable[static_cast<std::size_t>(port)];
  long id = entry.uniqueID;
  if (SelectDeviceMenu(AsPorts(mSources), id, item)) {
    CInPort* const source = UniqueIDToInPort(id);
    const std::lock_guard<std::mutex> lock(InportLock());
    entry.uniqueID = static_cast<SInt32>(id);
    entry.port = source;
  }
  InportConnect();
}

void CCoreMidi::SelectOutportDeviceMenu(long port, short item) {
  if (!IsOutport(port) || static_cast<std::size_t>(port) >= mOutPortTable.size()) return;
  SOutPortInfo& entry = mOutPortTable[static_cast<std::size_t>(port)];
  long id = entry.uniqueID;
  if (SelectDeviceMenu(AsPorts(mDestinations), id, item)) {
    COutPort* const destination = UniqueIDToOutPort(id);
    // The read thread follows this entry's pointer for the soft thru, so ID and pointer change
    // together under the lock.
    const std::lock_guard<std::mutex> lock(InportLock());
    entry.uniqueID = static_cast<SInt32>(id);
    entry.port = destination;
  }
}

// ---- Preferences ----

bool CCoreMidi::LoadPreference() {
  if (!UPreference::SeekTag(kSettingsTag, false)) return false;
  InportDisconnect();
  for (std::size_t port = 0; port < mOutPortTable.size(); ++port) {
    // Stored as 32-bit values.
    const auto id = static_cast<SInt32>(UPreference::GetParamValue(Key(kOutportIDKey, port).Get(), 0, 0));
    COutPort* const destination = UniqueIDToOutPort(id);
    const std::lock_guard<std::mutex> lock(InportLock());
    mOutPortTable[port] = SOutPortInfo{id, destination};
  }
  for (std::size_t port = 0; port < mInPortTable.size(); ++port) {
    const auto id = static_cast<SInt32>(UPreference::GetParamValue(Key(kInportIDKey, port).Get(), 0, 0));
    CInPort* const source = UniqueIDToInPort(id);
    const std::lock_guard<std::mutex> lock(InportLock());
    // The ID is kept even when no endpoint has it now: the port receives nothing, but the next
    // save writes the same ID again.
    mInPortTable[port].uniqueID = id;
    mInPortTable[port].port = source;
  }
  InportConnect();
  return true;
}

void CCoreMidi::SavePreference() {
  if (!UPreference::SeekTag(kSettingsTag, true)) return;
  for (std::size_t port = 0; port < mInPortTable.size(); ++port) {
    const SInt32 id = mInPortTable[port].uniqueID;
    UPreference::SetParamValue(Key(kInportIDKey, port).Get(), id, 0);
    // A device absent now keeps the name it was saved with.
    const std::string name = GetInPortDeviceName(id);
    if (!name.empty()) UPreference::SetParamString(Key(kInportNameKey, port).Get(), CPString(name).Get(), 0);
  }
  for (std::size_t port = 0; port < mOutPortTable.size(); ++port) {
    const SInt32 id = mOutPortTable[port].uniqueID;
    UPreference::SetParamValue(Key(kOutportIDKey, port).Get(), id, 0);
    const std::string name = GetOutPortDeviceName(id);
    // If a port holds ID 7 and that device is absent, 7 is written and the old name stays, so the
    // menu can list it as unconnected. ID 0 replaces the old name with "None".
    if (!name.empty()) UPreference::SetParamString(Key(kOutportNameKey, port).Get(), CPString(name).Get(), 0);
  }
}
