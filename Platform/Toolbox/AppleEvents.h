// The Apple Event Manager: descriptors, lists, records and Apple events; handlers by event class and ID;
// dispatch, suspension and resumption; the events the desktop sends a program.
//
// A descriptor owns its data (AEDisposeDesc frees it); the data storage is opaque, so that two descriptors
// are the same event exactly when their types and storages are equal. There is no coercion beyond what
// AEGetParamPtr and AEGetNthPtr state.
//
// How events reach the program: events from outside (the launch events made from the command line, a quit
// asked for by the desktop) wait in a queue of the manager; for each one a Carbon event of class
// kEventClassAppleEvent, kind kEventAppleEventReceived, is posted to the main event queue. The program's
// handler of that Carbon event calls AEProcessEvent (or AEProcessAppleEvent with an event record of kind
// kHighLevelEvent), which dispatches the next waiting Apple event to its handler. An event the program
// sends itself (AESend to kCurrentProcess) is dispatched at once, inside AESend, unless kAEDontExecute says
// it is only recorded.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Platform/Toolbox/EventLoop.h"
#include "Platform/Toolbox/Files.h"

using DescType = ResType;
using AEKeyword = FourCharCode;
using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEReturnID = SInt16;
using AETransactionID = SInt32;
using AESendMode = SInt32;
using AESendPriority = SInt16;
using SRefCon = void*;

struct OpaqueAEDataStorageType;
using AEDataStorage = OpaqueAEDataStorageType*;

struct AEDesc {
  DescType descriptorType = 0;
  AEDataStorage dataHandle = nullptr;
};
using AEDescPtr = AEDesc*;
using AEAddressDesc = AEDesc;
using AEDescList = AEDesc;
using AERecord = AEDesc;
using AppleEvent = AEDesc;
using AppleEventPtr = AppleEvent*;

// Descriptor types.
inline constexpr DescType typeNull = FourCC("null");
inline constexpr DescType typeAEList = FourCC("list");
inline constexpr DescType typeAERecord = FourCC("reco");
inline constexpr DescType typeAppleEvent = FourCC("aevt");
inline constexpr DescType typeFSS = FourCC("fss ");
inline constexpr DescType typeFSRef = FourCC("fsrf");
inline constexpr DescType typeType = FourCC("type");
inline constexpr DescType typeEnumerated = FourCC("enum");
inline constexpr DescType typeSInt16 = FourCC("shor");
inline constexpr DescType typeBoolean = FourCC("bool");
inline constexpr DescType typeProcessSerialNumber = FourCC("psn ");
inline constexpr DescType typeUTF8Text = FourCC("utf8");
// typeChar ('TEXT'), typeSInt32 ('long') and typeWildCard ('****') come from EventLoop.h.

// Keywords.
inline constexpr AEKeyword keyDirectObject = FourCC("----");
inline constexpr AEKeyword keyErrorNumber = FourCC("errn");
inline constexpr AEKeyword keyErrorString = FourCC("errs");
inline constexpr AEKeyword keyAEObjectClass = FourCC("kocl");
inline constexpr AEKeyword keyAEInsertHere = FourCC("insh");
inline constexpr AEKeyword keyAEFile = FourCC("kfil");
inline constexpr AEKeyword keyAEFileType = FourCC("fltp");
inline constexpr AEKeyword keyAESaveOptions = FourCC("savo");
inline constexpr AEKeyword keyAEPropData = FourCC("prdt");
// Attributes of an Apple event (AEGetAttributePtr).
inline constexpr AEKeyword keyEventClassAttr = FourCC("evcl");
inline constexpr AEKeyword keyEventIDAttr = FourCC("evid");
inline constexpr AEKeyword keyAddressAttr = FourCC("addr");
inline constexpr AEKeyword keyReturnIDAttr = FourCC("rtid");
inline constexpr AEKeyword keyTransactionIDAttr = FourCC("tran");
inline constexpr AEKeyword keyMissedKeywordAttr = FourCC("miss");

// Event classes and IDs the desktop and the class library send.
inline constexpr AEEventClass kCoreEventClass = FourCC("aevt");
inline constexpr AEEventID kAEOpenApplication = FourCC("oapp");
inline constexpr AEEventID kAEReopenApplication = FourCC("rapp");
inline constexpr AEEventID kAEOpenDocuments = FourCC("odoc");
inline constexpr AEEventID kAEPrintDocuments = FourCC("pdoc");
inline constexpr AEEventID kAEQuitApplication = FourCC("quit");
inline constexpr AEEventClass kAECoreSuite = FourCC("core");
inline constexpr AEEventID kAECreateElement = FourCC("crel");
inline constexpr AEEventID kAESave = FourCC("save");
inline constexpr AEEventID kAEClose = FourCC("clos");

inline constexpr AEReturnID kAutoGenerateReturnID = -1;
inline constexpr AETransactionID kAnyTransactionID = 0;

// Send modes.
enum : AESendMode {
  kAENoReply = 0x00000001,
  kAEQueueReply = 0x00000002,
  kAEWaitReply = 0x00000003,
  kAEDontReconnect = 0x00000080,
  kAEWantReceipt = 0x00000200,
  kAENeverInteract = 0x00000010,
  kAECanInteract = 0x00000020,
  kAEAlwaysInteract = 0x00000030,
  kAECanSwitchLayer = 0x00000040,
  kAEDontRecord = 0x00001000,
  kAEDontExecute = 0x00002000,
};
enum : AESendPriority { kAENormalPriority = 0, kAEHighPriority = 1 };
inline constexpr long kAEDefaultTimeout = -1;
inline constexpr long kNoTimeOut = -2;

// errAECoercionFail (-1700) comes from EventLoop.h.
enum : OSErr {
  errAEDescNotFound = -1701,
  errAECorruptData = -1702,
  errAEWrongDataType = -1703,
  errAENotAEDesc = -1704,
  errAEBadListItem = -1705,
  errAENewerVersion = -1706,
  errAENotAppleEvent = -1707,
  errAEEventNotHandled = -1708,
  errAEReplyNotValid = -1709,
  errAEUnknownSendMode = -1710,
  errAEWaitCanceled = -1711,
  errAETimeout = -1712,
  errAENoUserInteraction = -1713,
  errAENotASpecialFunction = -1714,
  errAEParamMissed = -1715,
  errAEUnknownAddressType = -1716,
  errAEHandlerNotFound = -1717,
  errAEReplyNotArrived = -1718,
  errAEIllegalIndex = -1719,
  errAEEventFailed = -10000,
};

// The address of the program itself.
struct ProcessSerialNumber {
  UInt32 highLongOfPSN = 0;
  UInt32 lowLongOfPSN = 0;
};
enum : UInt32 { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };

using AEEventHandlerProcPtr = OSErr (*)(const AppleEvent* theAppleEvent, AppleEvent* reply, SRefCon handlerRefcon);
using AEEventHandlerUPP = AEEventHandlerProcPtr;
inline AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr proc) { return proc; }
inline void DisposeAEEventHandlerUPP(AEEventHandlerUPP) {}

// The dispatchers of AEResumeTheCurrentEvent: none (the event is only finished) or the installed handler.
inline const AEEventHandlerUPP kAENoDispatch = nullptr;
extern const AEEventHandlerUPP kAEUseStandardDispatch;

// ---- Descriptors ----------------------------------------------------------------------------------------

// A descriptor of the given type holding a copy of the bytes (any type, also typeNull with no bytes).
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
// Frees the data and leaves a null descriptor. Disposing a null descriptor does nothing.
OSErr AEDisposeDesc(AEDesc* theAEDesc);
// A deep copy: a new storage with the same contents.
OSErr AEDuplicateDesc(const AEDesc* theAEDesc, AEDesc* result);
void AEInitializeDesc(AEDesc* desc);
// The bytes of a plain descriptor (not a list, record or Apple event: those give 0 and errAEWrongDataType).
Size AEGetDescDataSize(const AEDesc* theAEDesc);
OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize);
OSErr AEReplaceDescData(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* theAEDesc);

// ---- Lists and records ----------------------------------------------------------------------------------

// isRecord makes an AERecord (items with keywords), else an AEDescList. factoring must be null, factoredSize 0.
OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList);
OSErr AECountItems(const AEDescList* theAEDescList, long* theCount);
// index 0 appends; 1 to count+1 puts at that place (replacing the item that is there).
OSErr AEPutPtr(AEDescList* theAEDescList, long index, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutDesc(AEDescList* theAEDescList, long index, const AEDesc* theAEDesc);
// The item at index (from 1), copied into the buffer as desiredType: the stored type, typeWildCard, or
// between typeFSS and typeFSRef for an existing item. errAEIllegalIndex for an index out of range.
OSErr AEGetNthPtr(const AEDescList* theAEDescList, long index, DescType desiredType, AEKeyword* theAEKeyword,
                  DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetNthDesc(const AEDescList* theAEDescList, long index, DescType desiredType, AEKeyword* theAEKeyword,
                   AEDesc* result);
OSErr AEDeleteItem(AEDescList* theAEDescList, long index);

// Keyed items of a record (and the parameters of an Apple event).
OSErr AEPutKeyPtr(AERecord* theAERecord, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutKeyDesc(AERecord* theAERecord, AEKeyword theAEKeyword, const AEDesc* theAEDesc);
OSErr AEGetKeyPtr(const AERecord* theAERecord, AEKeyword theAEKeyword, DescType desiredType, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetKeyDesc(const AERecord* theAERecord, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result);
OSErr AESizeOfKeyDesc(const AERecord* theAERecord, AEKeyword theAEKeyword, DescType* typeCode, Size* dataSize);
OSErr AEDeleteKeyDesc(AERecord* theAERecord, AEKeyword theAEKeyword);

// ---- Apple events ---------------------------------------------------------------------------------------

OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                    Size dataSize);
OSErr AEPutParamDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc);
// Parameters, with the coercions of AEGetNthPtr. errAEDescNotFound when missing.
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, DescType* typeCode,
                    void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetParamDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result);
OSErr AESizeOfParam(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType* typeCode, Size* dataSize);
OSErr AEDeleteParam(AppleEvent* theAppleEvent, AEKeyword theAEKeyword);
// Attributes: keyEventClassAttr and keyEventIDAttr (typeType), keyReturnIDAttr (typeSInt16),
// keyTransactionIDAttr (typeSInt32), keyAddressAttr (the target descriptor) and any the program put.
OSErr AEGetAttributePtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
                        DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEGetAttributeDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result);
OSErr AEPutAttributePtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
                        Size dataSize);
OSErr AEPutAttributeDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc);

// ---- Handlers and dispatch ------------------------------------------------------------------------------

// One handler per class and ID (installing again replaces it); typeWildCard matches any class or ID. A
// handler for the exact class and ID wins over one with a wild ID, which wins over a wild class.
OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                            SRefCon handlerRefcon, Boolean isSysHandler);
OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
                           Boolean isSysHandler);
OSErr AEGetEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP* handler,
                        SRefCon* handlerRefcon, Boolean isSysHandler);

// Sends an event to the program itself (a target of typeProcessSerialNumber with kCurrentProcess, or a null
// target): its handler runs now, with the current event set to it, and the reply (when the mode asks for one
// and `reply` is given) receives what the handler put; a handler's error becomes keyErrorNumber of the reply
// and the result. kAEDontExecute records nothing here and runs nothing: noErr. Another target:
// errAEUnknownAddressType. The caller keeps and disposes the event and the reply.
OSErr AESend(const AppleEvent* theAppleEvent, AppleEvent* reply, AESendMode sendMode, AESendPriority sendPriority,
             long timeOutInTicks, void* idleProc, void* filterProc);

// Dispatches the next waiting event from outside to its handler (see the top of this file): errAEEventNotHandled
// when no handler takes it, noErr when none waits or it was handled. The manager disposes the event
// afterwards, unless the handler suspended it.
OSStatus AEProcessEvent(EventRef inEvent);
OSErr AEProcessAppleEvent(const EventRecord* theEventRecord);

// The event being handled now (inside a handler, or being resumed); a null descriptor outside handlers.
OSErr AEGetTheCurrentEvent(AppleEvent* theAppleEvent);
OSErr AESetTheCurrentEvent(const AppleEvent* theAppleEvent);
// Inside a handler: the manager neither disposes the event nor its reply when the handler returns; they stay
// valid until AEResumeTheCurrentEvent.
OSErr AESuspendTheCurrentEvent(const AppleEvent* theAppleEvent);
// Finishes a suspended event: with kAEUseStandardDispatch it goes to its installed handler again (as the
// current event) before it is disposed; with another handler, that one runs with handlerRefcon; with
// kAENoDispatch it is only disposed. A handler that suspends it again keeps it alive once more.
// errAEEventNotHandled when the event is not suspended.
OSErr AEResumeTheCurrentEvent(const AppleEvent* theAppleEvent, const AppleEvent* reply, AEEventHandlerUPP dispatcher,
                              SRefCon handlerRefcon);

// ---- Events from outside --------------------------------------------------------------------------------

// The Carbon event that announces a waiting Apple event.
inline constexpr EventClass kEventClassAppleEvent = FourCC("eppc");
inline constexpr EventKind kEventAppleEventReceived = 1;
inline constexpr EventParamName kEventParamAEEventClass = FourCC("eved");
inline constexpr EventParamName kEventParamAEEventID = FourCC("evti");

// The launch events from the program's arguments (argv[0] is the program): an open-application event when no
// other argument is given, else one open-documents event whose direct object lists every argument that names
// an existing file, as typeFSS items in the order given (arguments that name nothing are left out; when none
// is left, an open-application event comes instead).
void AEPostLaunchEvents(int argc, const char* const* argv);
// The events of a later start of the program (SingleInstance.h): an open-documents event for the paths that
// name existing files, as above; a reopen-application event when none does.
void AEPostOpenDocuments(const std::vector<std::string>& paths);
// A quit-application event, as the desktop sends it when the session ends.
void AEPostQuitApplication();
// Queues any event from outside; the manager takes a copy.
OSErr AEPostEventFromOutside(const AppleEvent* theAppleEvent);
// The number of events from outside that wait for AEProcessEvent.
long AECountWaitingEvents();
