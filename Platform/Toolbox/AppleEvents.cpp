/*
 * Implements Apple events inside one process: descriptors that own their data, handlers looked up
 * by class and ID, and a queue of events that arrive from outside. A descriptor is a small handle,
 * and functions that store one in a list, record, event or queue put in storage of its own. An
 * event reaches its handler either directly through AESend or by being queued, announced to the
 * main event queue and taken up by AEProcessEvent. Both ways meet in DispatchOwned, which frees
 * event and reply unless the handler suspended the event. A suspended event stays with the single
 * shared SManager until AEResumeTheCurrentEvent.
 */
#include "Platform/Toolbox/AppleEvents.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "Platform/Toolbox/TextEncoding.h"

// A marker with all bits set, not a callable address. AEResumeTheCurrentEvent compares against it
// before it would call a dispatcher, and any new code that takes a dispatcher must do the same.
const AEEventHandlerUPP kAEUseStandardDispatch = reinterpret_cast<AEEventHandlerUPP>(~std::uintptr_t(0));

// What a descriptor holds: bytes, or keyed items (lists use keyword 0), and for an Apple event its
// attributes. Items and attributes own their descriptors.
struct OpaqueAEDataStorageType {
  enum class EKind { Plain, List, Record, Event };

  // The kind decides which members count: Plain uses bytes, List and Record use items, and Event
  // uses items for its parameters plus attributes. AEGetDescDataSize therefore reports 0 for
  // anything that isn't Plain.
  EKind kind = EKind::Plain;
  std::vector<UInt8> bytes;
  // A vector rather than a map, because AEGetNthPtr and AEGetNthDesc address items by position and
  // the order of insertion has to survive. Keywords of records and events stay unique because
  // PutKeyed replaces an existing entry.
  std::vector<std::pair<AEKeyword, AEDesc>> items;
  std::vector<std::pair<AEKeyword, AEDesc>> attributes;

  OpaqueAEDataStorageType() = default;
  // A member-wise copy would leave two owners of the same nested handles and free them twice. Deep
  // copies go through Duplicate instead.
  OpaqueAEDataStorageType(const OpaqueAEDataStorageType&) = delete;
  OpaqueAEDataStorageType& operator=(const OpaqueAEDataStorageType&) = delete;
  ~OpaqueAEDataStorageType() {
    // AEDisposeDesc deletes the nested storage, which runs this destructor again, so a list within
    // a record within an event is freed to its full depth.
    for (auto& [key, desc] : items) {
      AEDisposeDesc(&desc);
    }
    for (auto& [key, desc] : attributes) {
      AEDisposeDesc(&desc);
    }
  }
};

namespace {

using EKind = OpaqueAEDataStorageType::EKind;
using ItemList = std::vector<std::pair<AEKeyword, AEDesc>>;

// Lists are left out, since their items all carry keyword 0 and could not be told apart by key.
bool IsKeyed(const AEDesc* desc) {
  return desc != nullptr && desc->dataHandle != nullptr &&
         (desc->dataHandle->kind == EKind::Record || desc->dataHandle->kind == EKind::Event);
}

bool HasItems(const AEDesc* desc) {
  return desc != nullptr && desc->dataHandle != nullptr && desc->dataHandle->kind != EKind::Plain;
}

// Whether a 1-based index names an item of a list, record or event.
OSErr CheckItemIndex(const AEDesc* desc, long index) {
  // This test must come first, as the range check below reads through dataHandle. With three items
  // the indexes 1 to 3 pass, while 0 and 4 give errAEIllegalIndex.
  if (!HasItems(desc)) {
    return errAEWrongDataType;
  }
  if (index < 1 || index > long(desc->dataHandle->items.size())) {
    return errAEIllegalIndex;
  }
  return noErr;
}

bool IsEvent(const AEDesc* desc) {
  return desc != nullptr && desc->dataHandle != nullptr && desc->dataHandle->kind == EKind::Event;
}

// Copies the bytes into new storage that the caller has to dispose of or hand on. Callers check
// the size for negative values beforehand.
AEDesc MakePlain(DescType type, const void* data, Size size) {
  AEDesc desc;
  desc.descriptorType = type;
  // An empty null descriptor needs no storage and keeps a null handle. Any other type gets storage
  // even at size 0, so an empty text is still a Plain value that Coerce accepts.
  if (type == typeNull && size == 0) {
    return desc;
  }
  desc.dataHandle = new OpaqueAEDataStorageType;
  if (size > 0 && data != nullptr) {
    const auto* bytes = static_cast<const UInt8*>(data);
    desc.dataHandle->bytes.assign(bytes, bytes + size);
  }
  return desc;
}

// Copies recursively, attributes included, so that the copy shares no storage with its source and
// either one can be disposed of first.
AEDesc Duplicate(const AEDesc& source) {
  AEDesc copy;
  copy.descriptorType = source.descriptorType;
  if (source.dataHandle == nullptr) {
    return copy;
  }
  copy.dataHandle = new OpaqueAEDataStorageType;
  copy.dataHandle->kind = source.dataHandle->kind;
  copy.dataHandle->bytes = source.dataHandle->bytes;
  for (const auto& [key, desc] : source.dataHandle->items) {
    copy.dataHandle->items.emplace_back(key, Duplicate(desc));
  }
  for (const auto& [key, desc] : source.dataHandle->attributes) {
    copy.dataHandle->attributes.emplace_back(key, Duplicate(desc));
  }
  return copy;
}

// Stores the raw object bytes in native layout, so T must be trivially copyable. ReadValue is the
// counterpart.
template <typename T>
AEDesc MakeValue(DescType type, const T& value) {
  return MakePlain(type, &value, sizeof value);
}

template <typename T>
bool ReadValue(const AEDesc& desc, T& value) {
  // The size must match exactly: a two-byte value is not read into a four-byte integer. On false,
  // value is left as it was.
  if (desc.dataHandle == nullptr || desc.dataHandle->bytes.size() != sizeof value) {
    return false;
  }
  std::memcpy(&value, desc.dataHandle->bytes.data(), sizeof value);
  return true;
}

// The plain descriptor as the desired type: the few coercions a program relies on (files between
// specification and reference, text between the system encoding and UTF-8, integers, type codes).
OSErr Coerce(const AEDesc& source, DescType desired, AEDesc& result) {
  // The only path that accepts lists, records and events, since they have no byte form to convert.
  // The result is still a full copy that the caller owns.
  if (desired == typeWildCard || desired == source.descriptorType) {
    result = Duplicate(source);
    return noErr;
  }
  // From here on the conversions work on bytes, so structured descriptors and those without
  // storage stop here. On every failure result stays untouched.
  if (source.dataHandle == nullptr || source.dataHandle->kind != EKind::Plain) {
    return errAECoercionFail;
  }
  const std::vector<UInt8>& bytes = source.dataHandle->bytes;
  const DescType from = source.descriptorType;
  if (from == typeFSS && desired == typeFSRef) {
    FSSpec spec;
    FSRef ref;
    // The toolbox call can fail too, for instance when the file can't be resolved, and that is
    // reported as a failed coercion rather than with the file error.
    if (!ReadValue(source, spec) || FSpMakeFSRef(&spec, &ref) != noErr) {
      return errAECoercionFail;
    }
    result = MakeValue(typeFSRef, ref);
    return noErr;
  }
  if (from == typeFSRef && desired == typeFSS) {
    FSRef ref;
    FSSpec spec;
    if (!ReadValue(source, ref) || FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) != noErr) {
      return errAECoercionFail;
    }
    result = MakeValue(typeFSS, spec);
    return noErr;
  }
  if (from == typeChar && desired == typeUTF8Text) {
    // Text length comes from the byte count, as the stored bytes carry no terminator. The
    // converted text may differ in length from the source.
    const std::string utf8 =
        SystemTextToUTF8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    result = MakePlain(typeUTF8Text, utf8.data(), Size(utf8.size()));
    return noErr;
  }
  if (from == typeUTF8Text && desired == typeChar) {
    const std::string text =
        SystemTextFromUTF8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    result = MakePlain(typeChar, text.data(), Size(text.size()));
    return noErr;
  }
  if (from == typeSInt16 && desired == typeSInt32) {
    SInt16 value = 0;
    if (!ReadValue(source, value)) {
      return errAECoercionFail;
    }
    result = MakeValue(typeSInt32, SInt32(value));
    return noErr;
  }
  if (from == typeSInt32 && desired == typeSInt16) {
    SInt32 value = 0;
    // Narrowing refuses values that don't fit instead of cutting them off: 32767 converts, 40000
    // gives errAECoercionFail.
    if (!ReadValue(source, value) || value < INT16_MIN || value > INT16_MAX) {
      return errAECoercionFail;
    }
    result = MakeValue(typeSInt16, SInt16(value));
    return noErr;
  }
  // Both types hold the same kind of code, so the bytes are kept and only the type label changes.
  if ((from == typeType && desired == typeEnumerated) || (from == typeEnumerated && desired == typeType)) {
    result = MakePlain(desired, bytes.data(), Size(bytes.size()));
    return noErr;
  }
  return errAECoercionFail;
}

// Shared end of the AEGet...Ptr calls: coerces into a temporary, then copies out as much as fits.
// Each output pointer may be null if the caller doesn't need it, and none is written when the
// coercion fails.
OSErr CopyOut(const AEDesc& item, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize,
              Size* actualSize) {
  if (item.dataHandle != nullptr && item.dataHandle->kind != EKind::Plain && desiredType != item.descriptorType &&
      desiredType != typeWildCard) {
    return errAECoercionFail;
  }
  AEDesc coerced;
  const OSErr error = Coerce(item, desiredType, coerced);
  if (error != noErr) {
    return error;
  }
  const Size size = AEGetDescDataSize(&coerced);
  if (typeCode != nullptr) {
    *typeCode = coerced.descriptorType;
  }
  // Reports the full size, not the number of bytes copied, so a caller can detect truncation. A
  // 10-byte item read into a 4-byte buffer copies 4 bytes and reports 10.
  if (actualSize != nullptr) {
    *actualSize = size;
  }
  // A size above 0 also guarantees that coerced has storage, because AEGetDescDataSize returns 0
  // for a null handle or a structured item.
  if (dataPtr != nullptr && maximumSize > 0 && size > 0) {
    std::memcpy(dataPtr, coerced.dataHandle->bytes.data(), std::size_t(std::min(size, maximumSize)));
  }
  AEDisposeDesc(&coerced);
  return noErr;
}

ItemList::iterator FindKey(ItemList& items, AEKeyword key) {
  return std::find_if(items.begin(), items.end(), [key](const auto& item) { return item.first == key; });
}

// Takes ownership of desc in both branches, so callers must not dispose of it afterwards. A
// replaced entry keeps its position, which leaves the indexes of the other items unchanged.
OSErr PutKeyed(ItemList& items, AEKeyword key, AEDesc desc) {
  const auto found = FindKey(items, key);
  if (found != items.end()) {
    AEDisposeDesc(&found->second);
    found->second = desc;
  } else {
    items.emplace_back(key, desc);
  }
  return noErr;
}

// Hands out a pointer into the vector, not a copy. It is valid only until the list is changed, so
// callers use it at once and never dispose of it.
OSErr GetKeyed(const ItemList& items, AEKeyword key, const AEDesc** out) {
  const auto found = std::find_if(items.begin(), items.end(), [key](const auto& item) { return item.first == key; });
  if (found == items.end()) {
    return errAEDescNotFound;
  }
  *out = &found->second;
  return noErr;
}

// ---- Dispatch state -------------------------------------------------------------------------------------

struct SHandler {
  AEEventHandlerUPP proc = nullptr;
  SRefCon refcon = nullptr;
};

// State shared by the whole dispatcher. It has no locking, so calls that touch it must not run
// concurrently.
struct SManager {
  std::map<std::pair<AEEventClass, AEEventID>, SHandler> handlers;
  // The current event and its reply are borrowed handles to storage owned elsewhere, which is why
  // the destructor doesn't dispose of them.
  AppleEvent current;
  AppleEvent currentReply;
  // Suspended events and the replies that go with them, owned here until resumed.
  std::map<AEDataStorage, AppleEvent> suspended;
  // Deep copies in order of arrival: AEPostEventFromOutside appends at the back and AEProcessEvent
  // takes from the front.
  std::deque<AppleEvent> waiting;
  SInt16 nextReturnID = 1;

  ~SManager() {
    // The map key is the event's bare storage, so it is deleted directly, while the reply is a
    // descriptor and is disposed of as one.
    for (auto& [storage, reply] : suspended) {
      AEDisposeDesc(&reply);
      delete storage;
    }
    for (AppleEvent& event : waiting) {
      AEDisposeDesc(&event);
    }
  }
};

// Built on first use, so it is available however early a caller needs it, and destroyed at program
// exit together with events still waiting or suspended.
SManager& Manager() {
  static SManager manager;
  return manager;
}

// Yields 0 when the descriptor is no event or lacks the attribute, because a failed read leaves
// value alone.
AEEventClass EventClassOf(const AppleEvent& event) {
  AEEventClass value = 0;
  AEGetAttributePtr(&event, keyEventClassAttr, typeType, nullptr, &value, sizeof value, nullptr);
  return value;
}

AEEventID EventIDOf(const AppleEvent& event) {
  AEEventID value = 0;
  AEGetAttributePtr(&event, keyEventIDAttr, typeType, nullptr, &value, sizeof value, nullptr);
  return value;
}

// Returns the entry itself, or null. The pointer stays valid while other handlers are installed,
// but not once this entry is removed.
const SHandler* FindHandler(AEEventClass eventClass, AEEventID eventID) {
  const auto& handlers = Manager().handlers;
  // The order is the rule of precedence: exact match, then any ID within the class, then the ID in
  // any class, then the catch-all. A handler for a class with a wildcard ID therefore wins over
  // one for a wildcard class with the exact ID.
  for (const auto& key : {std::pair{eventClass, eventID}, std::pair{eventClass, AEEventID(typeWildCard)},
                          std::pair{AEEventClass(typeWildCard), eventID},
                          std::pair{AEEventClass(typeWildCard), AEEventID(typeWildCard)}}) {
    const auto found = handlers.find(key);
    if (found != handlers.end()) {
      return &found->second;
    }
  }
  return nullptr;
}

// Runs a handler with the event as the current one; the former current event comes back afterwards.
OSErr CallHandler(AEEventHandlerUPP proc, SRefCon refcon, const AppleEvent& event, AppleEvent& reply) {
  SManager& manager = Manager();
  // Handlers can nest, for instance when one calls AESend and that event is dispatched before
  // AESend returns. Saving both handles on the stack gives the outer handler its own event back
  // for AESuspendTheCurrentEvent.
  const AppleEvent former = manager.current;
  const AppleEvent formerReply = manager.currentReply;
  manager.current = event;
  manager.currentReply = reply;
  const OSErr result = proc(&event, &reply, refcon);
  manager.current = former;
  manager.currentReply = formerReply;
  return result;
}

OSErr StandardDispatch(const AppleEvent& event, AppleEvent& reply) {
  const SHandler* handler = FindHandler(EventClassOf(event), EventIDOf(event));
  if (handler == nullptr || handler->proc == nullptr) {
    return errAEEventNotHandled;
  }
  // Procedure and refcon are passed by value, so a handler may remove or replace its own table
  // entry while it runs.
  return CallHandler(handler->proc, handler->refcon, event, reply);
}

// Compares storage addresses, not contents, so a duplicate of a suspended event doesn't count as
// suspended.
bool IsSuspended(const AppleEvent& event) {
  return event.dataHandle != nullptr && Manager().suspended.count(event.dataHandle) != 0;
}

// Also draws a return ID from the common counter. If an event gets 1 and nothing else is created
// before its dispatch, its reply gets 2 and the next event 3.
AppleEvent MakeReply() {
  AppleEvent reply;
  AECreateAppleEvent(kCoreEventClass, FourCC("ansr"), nullptr, kAutoGenerateReturnID, kAnyTransactionID, &reply);
  return reply;
}

// Dispatches an event the manager owns; afterwards it is disposed with its reply unless it was suspended.
OSErr DispatchOwned(AppleEvent event, AppleEvent reply, AppleEvent* replyOut) {
  OSErr result = StandardDispatch(event, reply);
  // Records the handler's failure in the reply so that a waiting sender can read it there as well
  // as from the result. The parameter goes into shared storage, so a reply kept by suspension
  // receives it too.
  if (result != noErr && reply.dataHandle != nullptr) {
    SInt32 error = result;
    AEPutParamPtr(&reply, keyErrorNumber, typeSInt32, &error, sizeof error);
  }
  // The manager's suspended map now owns both event and reply, and freeing either here would leave
  // it with dead storage. A replyOut stays unwritten in this case.
  if (IsSuspended(event)) {
    return result;
  }
  if (replyOut != nullptr) {
    *replyOut = reply;
  } else {
    AEDisposeDesc(&reply);
  }
  AEDisposeDesc(&event);
  return result;
}

// An event without an address, or with a null one, counts as meant for this process. Otherwise
// only a process serial number of 0 and kCurrentProcess is accepted, so other address types and
// other processes are turned down.
bool TargetsSelf(const AppleEvent& event) {
  const AEDesc* address = nullptr;
  if (!IsEvent(&event) || GetKeyed(event.dataHandle->attributes, keyAddressAttr, &address) != noErr ||
      address->descriptorType == typeNull) {
    return true;
  }
  ProcessSerialNumber process;
  return address->descriptorType == typeProcessSerialNumber && ReadValue(*address, process) &&
         process.highLongOfPSN == 0 && process.lowLongOfPSN == kCurrentProcess;
}

// Posts a notice to the main event queue that tells the event loop to call in. It carries only
// class and ID; the event itself remains in the waiting queue.
void AnnounceWaitingEvent(const AppleEvent& event) {
  EventRef announcement = nullptr;
  if (CreateEvent(nullptr, kEventClassAppleEvent, kEventAppleEventReceived, 0, kEventAttributeNone, &announcement) !=
      noErr) {
    return;
  }
  const AEEventClass eventClass = EventClassOf(event);
  const AEEventID eventID = EventIDOf(event);
  SetEventParameter(announcement, kEventParamAEEventClass, typeType, sizeof eventClass, &eventClass);
  SetEventParameter(announcement, kEventParamAEEventID, typeType, sizeof eventID, &eventID);
  PostEventToQueue(GetMainEventQueue(), announcement, kEventPriorityStandard);
  // Gives up the reference obtained from CreateEvent, once the event has been posted.
  ReleaseEvent(announcement);
}

OSErr PostSimpleEvent(AEEventClass eventClass, AEEventID eventID) {
  AppleEvent event;
  OSErr error = AECreateAppleEvent(eventClass, eventID, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event);
  if (error == noErr) {
    // Posting stores a duplicate, so the local event is still ours and is disposed of below on
    // success as well as on failure.
    error = AEPostEventFromOutside(&event);
  }
  AEDisposeDesc(&event);
  return error;
}

}  // namespace

// ---- Descriptors ----------------------------------------------------------------------------------------

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result) {
  if (result == nullptr || dataSize < 0 || (dataPtr == nullptr && dataSize > 0)) {
    return paramErr;
  }
  *result = MakePlain(typeCode, dataPtr, dataSize);
  return noErr;
}

// Resetting to a null descriptor makes a second call on the same variable harmless. Other plain
// copies of the handle are not reset and must not be used any more.
OSErr AEDisposeDesc(AEDesc* theAEDesc) {
  if (theAEDesc == nullptr) {
    return paramErr;
  }
  delete theAEDesc->dataHandle;
  *theAEDesc = AEDesc{typeNull, nullptr};
  return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* theAEDesc, AEDesc* result) {
  if (theAEDesc == nullptr || result == nullptr) {
    return paramErr;
  }
  *result = Duplicate(*theAEDesc);
  return noErr;
}

void AEInitializeDesc(AEDesc* desc) {
  if (desc != nullptr) {
    *desc = AEDesc{typeNull, nullptr};
  }
}

Size AEGetDescDataSize(const AEDesc* theAEDesc) {
  if (theAEDesc == nullptr || theAEDesc->dataHandle == nullptr || theAEDesc->dataHandle->kind != EKind::Plain) {
    return 0;
  }
  return Size(theAEDesc->dataHandle->bytes.size());
}

// Copies at most maximumSize bytes and returns noErr even when the data was longer;
// AEGetDescDataSize tells the full length. A null descriptor copies nothing and succeeds.
OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize) {
  if (theAEDesc == nullptr || (dataPtr == nullptr && maximumSize > 0)) {
    return paramErr;
  }
  if (HasItems(theAEDesc)) {
    return errAEWrongDataType;
  }
  const Size size = std::min(AEGetDescDataSize(theAEDesc), maximumSize);
  if (size > 0) {
    std::memcpy(dataPtr, theAEDesc->dataHandle->bytes.data(), std::size_t(size));
  }
  return noErr;
}

OSErr AEReplaceDescData(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* theAEDesc) {
  if (theAEDesc == nullptr || dataSize < 0 || (dataPtr == nullptr && dataSize > 0)) {
    return paramErr;
  }
  // The arguments are checked before this point, so a rejected call leaves the old contents in
  // place.
  AEDisposeDesc(theAEDesc);
  *theAEDesc = MakePlain(typeCode, dataPtr, dataSize);
  return noErr;
}

// ---- Lists and records ----------------------------------------------------------------------------------

OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList) {
  // Factored lists, whose items share a common prefix, aren't supported: any prefix pointer or
  // size is refused instead of being ignored.
  if (resultList == nullptr || factoringPtr != nullptr || factoredSize != 0) {
    return paramErr;
  }
  resultList->descriptorType = isRecord ? typeAERecord : typeAEList;
  resultList->dataHandle = new OpaqueAEDataStorageType;
  resultList->dataHandle->kind = isRecord ? EKind::Record : EKind::List;
  return noErr;
}

// For an event this counts the parameters; attributes are kept apart and don't show up here or in
// the calls that read by index.
OSErr AECountItems(const AEDescList* theAEDescList, long* theCount) {
  if (theCount == nullptr) {
    return paramErr;
  }
  if (!HasItems(theAEDescList)) {
    return errAEWrongDataType;
  }
  *theCount = long(theAEDescList->dataHandle->items.size());
  return noErr;
}

OSErr AEPutDesc(AEDescList* theAEDescList, long index, const AEDesc* theAEDesc) {
  if (theAEDesc == nullptr) {
    return paramErr;
  }
  if (theAEDescList == nullptr || theAEDescList->dataHandle == nullptr ||
      theAEDescList->dataHandle->kind != EKind::List) {
    return errAEWrongDataType;
  }
  ItemList& items = theAEDescList->dataHandle->items;
  const long count = long(items.size());
  if (index < 0 || index > count + 1) {
    return errAEIllegalIndex;
  }
  // Index 0 and the index just past the end both append. In a list of three, 0 and 4 append, 2
  // replaces the second item and 5 is refused.
  if (index == 0 || index == count + 1) {
    items.emplace_back(0, Duplicate(*theAEDesc));
  } else {
    AEDisposeDesc(&items[std::size_t(index - 1)].second);
    items[std::size_t(index - 1)].second = Duplicate(*theAEDesc);
  }
  return noErr;
}

OSErr AEPutPtr(AEDescList* theAEDescList, long index, DescType typeCode, const void* dataPtr, Size dataSize) {
  AEDesc item;
  OSErr error = AECreateDesc(typeCode, dataPtr, dataSize, &item);
  if (error == noErr) {
    error = AEPutDesc(theAEDescList, index, &item);
  }
  // AEPutDesc stored its own duplicate, so the temporary is freed whether or not the insertion
  // worked.
  AEDisposeDesc(&item);
  return error;
}

OSErr AEGetNthPtr(const AEDescList* theAEDescList, long index, DescType desiredType, AEKeyword* theAEKeyword,
                  DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize) {
  if (const OSErr error = CheckItemIndex(theAEDescList, index); error != noErr) {
    return error;
  }
  const auto& [key, item] = theAEDescList->dataHandle->items[std::size_t(index - 1)];
  // Written before the coercion, so the keyword is filled in even if the item then can't be
  // converted. Items of a plain list give 0.
  if (theAEKeyword != nullptr) {
    *theAEKeyword = key;
  }
  return CopyOut(item, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetNthDesc(const AEDescList* theAEDescList, long index, DescType desiredType, AEKeyword* theAEKeyword,
                   AEDesc* result) {
  if (result == nullptr) {
    return paramErr;
  }
  if (const OSErr error = CheckItemIndex(theAEDescList, index); error != noErr) {
    return error;
  }
  const auto& [key, item] = theAEDescList->dataHandle->items[std::size_t(index - 1)];
  if (theAEKeyword != nullptr) {
    *theAEKeyword = key;
  }
  return Coerce(item, desiredType, *result);
}

OSErr AEDeleteItem(AEDescList* theAEDescList, long index) {
  if (const OSErr error = CheckItemIndex(theAEDescList, index); error != noErr) {
    return error;
  }
  ItemList& items = theAEDescList->dataHandle->items;
  AEDisposeDesc(&items[std::size_t(index - 1)].second);
  // Later items move down by one, so a loop that deletes while walking by index should run from
  // the last item to the first.
  items.erase(items.begin() + (index - 1));
  return noErr;
}

OSErr AEPutKeyDesc(AERecord* theAERecord, AEKeyword theAEKeyword, const AEDesc* theAEDesc) {
  if (theAEDesc == nullptr) {
    return paramErr;
  }
  if (!IsKeyed(theAERecord)) {
    return errAEWrongDataType;
  }
  // The duplicate is made before PutKeyed releases the former entry, and the caller keeps its own
  // descriptor.
  return PutKeyed(theAERecord->dataHandle->items, theAEKeyword, Duplicate(*theAEDesc));
}

OSErr AEPutKeyPtr(AERecord* theAERecord, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                  Size dataSize) {
  // Checked before the descriptor is created, so that nothing has to be freed on this error.
  if (!IsKeyed(theAERecord)) {
    return errAEWrongDataType;
  }
  AEDesc item;
  const OSErr error = AECreateDesc(typeCode, dataPtr, dataSize, &item);
  if (error != noErr) {
    return error;
  }
  // The new descriptor moves straight into the record, which saves the second copy that
  // AEPutKeyDesc would make. That is why there is no dispose here.
  return PutKeyed(theAERecord->dataHandle->items, theAEKeyword, item);
}

OSErr AEGetKeyPtr(const AERecord* theAERecord, AEKeyword theAEKeyword, DescType desiredType, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize) {
  if (!IsKeyed(theAERecord)) {
    return errAEWrongDataType;
  }
  const AEDesc* item = nullptr;
  const OSErr error = GetKeyed(theAERecord->dataHandle->items, theAEKeyword, &item);
  return error != noErr ? error : CopyOut(*item, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetKeyDesc(const AERecord* theAERecord, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result) {
  if (result == nullptr) {
    return paramErr;
  }
  if (!IsKeyed(theAERecord)) {
    return errAEWrongDataType;
  }
  const AEDesc* item = nullptr;
  const OSErr error = GetKeyed(theAERecord->dataHandle->items, theAEKeyword, &item);
  return error != noErr ? error : Coerce(*item, desiredType, *result);
}

// Reports the type and size as stored, before any coercion. A nested list or record reports size
// 0, as it has no bytes of its own.
OSErr AESizeOfKeyDesc(const AERecord* theAERecord, AEKeyword theAEKeyword, DescType* typeCode, Size* dataSize) {
  if (!IsKeyed(theAERecord)) {
    return errAEWrongDataType;
  }
  const AEDesc* item = nullptr;
  const OSErr error = GetKeyed(theAERecord->dataHandle->items, theAEKeyword, &item);
  if (error != noErr) {
    return error;
  }
  if (typeCode != nullptr) {
    *typeCode = item->descriptorType;
  }
  if (dataSize != nullptr) {
    *dataSize = AEGetDescDataSize(item);
  }
  return noErr;
}

OSErr AEDeleteKeyDesc(AERecord* theAERecord, AEKeyword theAEKeyword) {
  if (!IsKeyed(theAERecord)) {
    return errAEWrongDataType;
  }
  ItemList& items = theAERecord->dataHandle->items;
  const auto found = FindKey(items, theAEKeyword);
  if (found == items.end()) {
    return errAEDescNotFound;
  }
  AEDisposeDesc(&found->second);
  items.erase(found);
  return noErr;
}

// ---- Apple events ---------------------------------------------------------------------------------------

OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result) {
  if (result == nullptr) {
    return paramErr;
  }
  if (returnID == kAutoGenerateReturnID) {
    // Automatic IDs run from 1 to 32767 and then start again at 1, so they stay positive but can
    // recur in a long session.
    SInt16& next = Manager().nextReturnID;
    returnID = next;
    next = next == INT16_MAX ? 1 : SInt16(next + 1);
  }
  result->descriptorType = typeAppleEvent;
  result->dataHandle = new OpaqueAEDataStorageType;
  result->dataHandle->kind = EKind::Event;
  ItemList& attributes = result->dataHandle->attributes;
  attributes.emplace_back(keyEventClassAttr, MakeValue(typeType, theAEEventClass));
  attributes.emplace_back(keyEventIDAttr, MakeValue(typeType, theAEEventID));
  attributes.emplace_back(keyReturnIDAttr, MakeValue(typeSInt16, returnID));
  attributes.emplace_back(keyTransactionIDAttr, MakeValue(typeSInt32, transactionID));
  // Without a target there is no address attribute at all, which TargetsSelf reads as addressed to
  // this process.
  if (target != nullptr) {
    attributes.emplace_back(keyAddressAttr, Duplicate(*target));
  }
  return noErr;
}

OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                    Size dataSize) {
  // The key functions would accept a plain record too. The check here narrows that to events and
  // gives the error code meant for them; the other parameter calls follow the same pattern.
  return IsEvent(theAppleEvent) ? AEPutKeyPtr(theAppleEvent, theAEKeyword, typeCode, dataPtr, dataSize)
                                : OSErr(errAENotAppleEvent);
}

OSErr AEPutParamDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc) {
  return IsEvent(theAppleEvent) ? AEPutKeyDesc(theAppleEvent, theAEKeyword, theAEDesc) : OSErr(errAENotAppleEvent);
}

OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, DescType* typeCode,
                    void* dataPtr, Size maximumSize, Size* actualSize) {
  return IsEvent(theAppleEvent)
             ? AEGetKeyPtr(theAppleEvent, theAEKeyword, desiredType, typeCode, dataPtr, maximumSize, actualSize)
             : OSErr(errAENotAppleEvent);
}

OSErr AEGetParamDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result) {
  return IsEvent(theAppleEvent) ? AEGetKeyDesc(theAppleEvent, theAEKeyword, desiredType, result)
                                : OSErr(errAENotAppleEvent);
}

OSErr AESizeOfParam(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType* typeCode, Size* dataSize) {
  return IsEvent(theAppleEvent) ? AESizeOfKeyDesc(theAppleEvent, theAEKeyword, typeCode, dataSize)
                                : OSErr(errAENotAppleEvent);
}

OSErr AEDeleteParam(AppleEvent* theAppleEvent, AEKeyword theAEKeyword) {
  return IsEvent(theAppleEvent) ? AEDeleteKeyDesc(theAppleEvent, theAEKeyword) : OSErr(errAENotAppleEvent);
}

// Attributes live in a list separate from the parameters, so the same keyword can exist in both
// without a clash.
OSErr AEGetAttributePtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                        DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize) {
  if (!IsEvent(theAppleEvent)) {
    return errAENotAppleEvent;
  }
  const AEDesc* item = nullptr;
  const OSErr error = GetKeyed(theAppleEvent->dataHandle->attributes, theAEKeyword, &item);
  return error != noErr ? error : CopyOut(*item, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetAttributeDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                         AEDesc* result) {
  if (result == nullptr) {
    return paramErr;
  }
  if (!IsEvent(theAppleEvent)) {
    return errAENotAppleEvent;
  }
  const AEDesc* item = nullptr;
  const OSErr error = GetKeyed(theAppleEvent->dataHandle->attributes, theAEKeyword, &item);
  return error != noErr ? error : Coerce(*item, desiredType, *result);
}

OSErr AEPutAttributePtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                        Size dataSize) {
  if (!IsEvent(theAppleEvent)) {
    return errAENotAppleEvent;
  }
  AEDesc item;
  const OSErr error = AECreateDesc(typeCode, dataPtr, dataSize, &item);
  // PutKeyed takes over the item, so it is freed only with the event or when the attribute is
  // replaced.
  return error != noErr ? error : PutKeyed(theAppleEvent->dataHandle->attributes, theAEKeyword, item);
}

OSErr AEPutAttributeDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc) {
  if (theAEDesc == nullptr) {
    return paramErr;
  }
  if (!IsEvent(theAppleEvent)) {
    return errAENotAppleEvent;
  }
  return PutKeyed(theAppleEvent->dataHandle->attributes, theAEKeyword, Duplicate(*theAEDesc));
}

// ---- Handlers and dispatch ------------------------------------------------------------------------------

OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                            SRefCon handlerRefcon, Boolean /*isSysHandler*/) {
  if (handler == nullptr) {
    return paramErr;
  }
  // A second installation for the same class and ID replaces the first. The system-handler flag is
  // ignored, so both kinds share this one table.
  Manager().handlers[{theAEEventClass, theAEEventID}] = SHandler{handler, handlerRefcon};
  return noErr;
}

OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                           Boolean /*isSysHandler*/) {
  auto& handlers = Manager().handlers;
  const auto found = handlers.find({theAEEventClass, theAEEventID});
  // A null handler removes whatever is installed, while a given one must match, so that a caller
  // can't remove a handler that has since been replaced by another.
  if (found == handlers.end() || (handler != nullptr && found->second.proc != handler)) {
    return errAEHandlerNotFound;
  }
  handlers.erase(found);
  return noErr;
}

OSErr AEGetEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP* handler,
                        SRefCon* handlerRefcon, Boolean /*isSysHandler*/) {
  const auto& handlers = Manager().handlers;
  const auto found = handlers.find({theAEEventClass, theAEEventID});
  if (found == handlers.end()) {
    return errAEHandlerNotFound;
  }
  if (handler != nullptr) {
    *handler = found->second.proc;
  }
  if (handlerRefcon != nullptr) {
    *handlerRefcon = found->second.refcon;
  }
  return noErr;
}

// Runs the handler before returning, whatever the priority or timeout. The caller keeps ownership
// of theAppleEvent and receives ownership of a reply that was filled in.
OSErr AESend(const AppleEvent* theAppleEvent, AppleEvent* reply, AESendMode sendMode, AESendPriority /*sendPriority*/,
             long /*timeOutInTicks*/, void* /*idleProc*/, void* /*filterProc*/) {
  if (reply != nullptr) {
    // Done before any check, so the caller can dispose of the reply after an error, a call without
    // execution or a suspension.
    AEInitializeDesc(reply);
  }
  if (!IsEvent(theAppleEvent)) {
    return errAENotAppleEvent;
  }
  if (!TargetsSelf(*theAppleEvent)) {
    return errAEUnknownAddressType;
  }
  if ((sendMode & kAEDontExecute) != 0) {
    return noErr;
  }
  // The handler gets a copy of its own, so that it may suspend it whatever the caller does with the original.
  const bool wantsReply = (sendMode & kAEWaitReply) == kAEWaitReply && reply != nullptr;
  // The reply is handed back only if all bits of kAEWaitReply are set and the caller gave a place
  // for it. Otherwise DispatchOwned frees it, or suspension keeps it.
  return DispatchOwned(Duplicate(*theAppleEvent), MakeReply(), wantsReply ? reply : nullptr);
}

// Takes the oldest waiting event, whichever announcement triggered the call. An announcement that
// finds the queue empty is no error.
OSStatus AEProcessEvent(EventRef /*inEvent*/) {
  std::deque<AppleEvent>& waiting = Manager().waiting;
  if (waiting.empty()) {
    return noErr;
  }
  const AppleEvent event = waiting.front();
  // Removed before the dispatch, so a handler that runs the event loop itself gets the next event
  // and not this one again.
  waiting.pop_front();
  return DispatchOwned(event, MakeReply(), nullptr);
}

OSErr AEProcessAppleEvent(const EventRecord* /*theEventRecord*/) { return OSErr(AEProcessEvent(nullptr)); }

OSErr AEGetTheCurrentEvent(AppleEvent* theAppleEvent) {
  if (theAppleEvent == nullptr) {
    return paramErr;
  }
  *theAppleEvent = Manager().current;
  return noErr;
}

OSErr AESetTheCurrentEvent(const AppleEvent* theAppleEvent) {
  if (theAppleEvent == nullptr) {
    return paramErr;
  }
  // Changes the event but not the current reply, and takes no ownership. Within a handler the
  // change lasts until CallHandler restores the former event.
  Manager().current = *theAppleEvent;
  return noErr;
}

OSErr AESuspendTheCurrentEvent(const AppleEvent* theAppleEvent) {
  SManager& manager = Manager();
  // Only the event being handled can be suspended, matched by storage so that any plain copy of
  // its descriptor will do.
  if (theAppleEvent == nullptr || theAppleEvent->dataHandle == nullptr ||
      theAppleEvent->dataHandle != manager.current.dataHandle) {
    return paramErr;
  }
  // This entry is what makes DispatchOwned leave event and reply alive after the handler returns.
  // Suspending the same event twice keeps the first entry.
  manager.suspended.emplace(theAppleEvent->dataHandle, manager.currentReply);
  return noErr;
}

// The reply is the one kept at suspension (the caller's copy names the same storage).
OSErr AEResumeTheCurrentEvent(const AppleEvent* theAppleEvent, const AppleEvent* /*reply*/,
                              AEEventHandlerUPP dispatcher, SRefCon handlerRefcon) {
  SManager& manager = Manager();
  if (theAppleEvent == nullptr || !IsSuspended(*theAppleEvent)) {
    return errAEEventNotHandled;
  }
  const auto found = manager.suspended.find(theAppleEvent->dataHandle);
  AppleEvent event = *theAppleEvent;
  AppleEvent replyEvent = found->second;
  // Erased before the dispatch so that the handler can suspend the event again, and so that the
  // check below sees only such a new suspension.
  manager.suspended.erase(found);
  OSErr result = noErr;
  if (dispatcher == kAEUseStandardDispatch) {
    result = StandardDispatch(event, replyEvent);
  } else if (dispatcher != kAENoDispatch) {
    result = CallHandler(dispatcher, handlerRefcon, event, replyEvent);
  }
  // Unless suspended anew, event and reply end here, even with kAENoDispatch. The caller's
  // descriptor then names freed storage and must be neither used nor disposed of.
  if (!IsSuspended(event)) {
    AEDisposeDesc(&replyEvent);
    AEDisposeDesc(&event);
  }
  return result;
}

// ---- Events from outside --------------------------------------------------------------------------------

OSErr AEPostEventFromOutside(const AppleEvent* theAppleEvent) {
  if (!IsEvent(theAppleEvent)) {
    return errAENotAppleEvent;
  }
  // Queued before it is announced, so that the event is already there when the announcement is
  // handled. The caller keeps and disposes of its own event.
  Manager().waiting.push_back(Duplicate(*theAppleEvent));
  AnnounceWaitingEvent(*theAppleEvent);
  return noErr;
}

namespace {

// An open-documents event for the paths that name existing files, in their order; `otherwise` when none does.
void PostDocumentsOr(const std::vector<std::string>& paths, AEEventID otherwise) {
  AEDescList documents;
  AECreateList(nullptr, 0, false, &documents);
  for (const std::string& argument : paths) {
    std::error_code error;
    // Relative paths are resolved against the working directory. The error_code overloads keep a
    // bad path from throwing and ending the whole list.
    const std::filesystem::path path = std::filesystem::absolute(argument, error);
    // This also filters out command-line switches: with the arguments -x and a.txt, where only
    // a.txt exists, the event carries one document.
    if (argument.empty() || error || !std::filesystem::is_regular_file(path, error)) {
      continue;
    }
    FSRef ref;
    FSSpec spec;
    Boolean isFolder = false;
    if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder) != noErr || isFolder ||
        FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) != noErr) {
      continue;
    }
    // Index 0 appends, which keeps the documents in the order of the paths.
    AEPutPtr(&documents, 0, typeFSS, &spec, sizeof spec);
  }
  long count = 0;
  AECountItems(&documents, &count);
  if (count == 0) {
    PostSimpleEvent(kCoreEventClass, otherwise);
  } else {
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event);
    // Puts a duplicate of the list into the event, so documents is still disposed of at the end.
    AEPutParamDesc(&event, keyDirectObject, &documents);
    AEPostEventFromOutside(&event);
    AEDisposeDesc(&event);
  }
  AEDisposeDesc(&documents);
}

}  // namespace

// Queues the first event of a run, which is handled only when the event loop calls in. The scan
// starts at 1 because argument 0 names the program, and null entries are skipped.
void AEPostLaunchEvents(int argc, const char* const* argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (argv[i] != nullptr) {
      paths.emplace_back(argv[i]);
    }
  }
  PostDocumentsOr(paths, kAEOpenApplication);
}

// For a program that is already running: with no usable file among the paths, it gets a reopen
// event instead of the open-application event sent at launch.
void AEPostOpenDocuments(const std::vector<std::string>& paths) { PostDocumentsOr(paths, kAEReopenApplication); }

void AEPostQuitApplication() { PostSimpleEvent(kCoreEventClass, kAEQuitApplication); }

// Counts queued events not yet taken by AEProcessEvent; suspended events and the one being handled
// are not included.
long AECountWaitingEvents() { return long(Manager().waiting.size()); }
