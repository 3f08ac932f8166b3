/*
 * Exercises Apple events from posting to answer: launch arguments and quit requests become waiting
 * events, dispatch picks a handler, and a handler may suspend an event for later. One recording
 * handler serves the tests; it writes what it saw into the log passed as its reference constant
 * and can be told there to suspend or to fail. The fixture empties the global queues before it
 * installs the handler and removes the handler before the log goes away. The last two tests need
 * no dispatch and check descriptors, lists, records and file coercions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Toolbox/AppleEvents.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The name in a file specification is a Pascal string, with its length in byte 0.
std::string NameOf(const FSSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

// Takes the bytes from the highest down, so a code reads as it is written: 0x6F646F63 gives "odoc"
// on a machine of either byte order.
std::string FourCCText(UInt32 code) { return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)}; }

// What one handler saw of each event it received.
struct SSeen {
  std::string eventID;
  std::vector<std::string> files;
  // Kept for comparing identity. The log does not own it and does not read through it.
  AEDataStorage storage = nullptr;
};

// Handlers hold a bare pointer to their log, so a log must outlive the handlers installed with it.
struct SHandlerLog {
  std::vector<SSeen> seen;
  // Events to suspend on their first arrival (their IDs), and what is held.
  std::vector<AEEventID> suspendFirst;
  // Event and reply as they were when suspended. These are copies of the descriptors, which still
  // refer to the same storage.
  std::vector<std::pair<AppleEvent, AppleEvent>> held;
  OSErr result = noErr;
};

// Logs the event before deciding anything, so an event that is suspended and later resumed appears
// twice. It then either suspends the event and keeps it, or puts the answer 42 in the reply and
// returns the result set in the log.
OSErr RecordingHandler(const AppleEvent* event, AppleEvent* reply, SRefCon refcon) {
  auto& log = *static_cast<SHandlerLog*>(refcon);
  SSeen seen;
  AEEventID id = 0;
  AEGetAttributePtr(event, keyEventIDAttr, typeType, nullptr, &id, sizeof id, nullptr);
  seen.eventID = FourCCText(id);
  seen.storage = event->dataHandle;
  AEDescList documents;
  // An event without a direct object, such as a quit, fails here and simply has no files.
  if (AEGetParamDesc(event, keyDirectObject, typeAEList, &documents) == noErr) {
    long count = 0;
    AECountItems(&documents, &count);
    // Items of an Apple event list count from 1.
    for (long i = 1; i <= count; ++i) {
      FSSpec spec;
      if (AEGetNthPtr(&documents, i, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr) == noErr) {
        seen.files.push_back(NameOf(spec));
      }
    }
    // The list is the handler's own copy and not part of the event, so it is disposed here.
    AEDisposeDesc(&documents);
  }
  log.seen.push_back(seen);
  AppleEvent current;
  AEGetTheCurrentEvent(&current);
  // While a handler runs, the current event must be the one it was given, including when a
  // suspended event is replayed.
  EXPECT_EQ(current.dataHandle, event->dataHandle);
  for (auto it = log.suspendFirst.begin(); it != log.suspendFirst.end(); ++it) {
    if (*it == id) {
      // Removes a single entry, so an ID listed twice suspends twice. Erasing invalidates the
      // iterator, which is harmless because this branch returns without using it again.
      log.suspendFirst.erase(it);
      EXPECT_EQ(AESuspendTheCurrentEvent(event), noErr);
      log.held.emplace_back(*event, *reply);
      // Returns without an answer in the reply; the event is finished later, when it is resumed.
      return noErr;
    }
  }
  const SInt32 answer = 42;
  AEPutParamPtr(reply, keyDirectObject, typeSInt32, &answer, sizeof answer);
  return log.result;
}

class AppleEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlushEventQueue(GetMainEventQueue());
    // Runs before the handlers are installed, so events left by an earlier test do not reach this
    // test's log.
    while (AECountWaitingEvents() > 0) {
      AEProcessEvent(nullptr);
    }
    for (AEEventID id : {kAEOpenApplication, kAEOpenDocuments, kAEQuitApplication}) {
      AEInstallEventHandler(kCoreEventClass, id, RecordingHandler, &mLog, false);
    }
  }
  void TearDown() override {
    // The handlers point to mLog, a member of this fixture. If they stayed installed, a later
    // event would write into freed memory.
    for (AEEventID id : {kAEOpenApplication, kAEOpenDocuments, kAEQuitApplication}) {
      AERemoveEventHandler(kCoreEventClass, id, nullptr, false);
    }
    FlushEventQueue(GetMainEventQueue());
  }

  // Dispatches every waiting event from outside, as the program's handler of the announcement does.
  void ProcessWaiting() {
    // A null event means the next one waiting, one per call, so the loop goes on until the count
    // reaches zero.
    while (AECountWaitingEvents() > 0) {
      AEProcessEvent(nullptr);
    }
  }

  SHandlerLog mLog;
  KZTest::TempDir mFolder;
};

// The caller owns the result and disposes of it.
AppleEvent MakeEvent(AEEventID id) {
  AppleEvent event;
  EXPECT_EQ(AECreateAppleEvent(kCoreEventClass, id, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event), noErr);
  return event;
}

}  // namespace

TEST_F(AppleEventTest, LaunchEventsComeFromTheArguments) {
  KZTest::WriteText(mFolder / "one.mql", "1");
  KZTest::WriteText(mFolder / "two.mql", "2");
  fs::create_directories(mFolder / "folder.mql");
  const std::string one = (mFolder / "one.mql").string();
  const std::string two = (mFolder / "two.mql").string();
  const std::string missing = (mFolder / "missing.mql").string();
  const std::string folder = (mFolder / "folder.mql").string();
  struct Case {
    std::vector<const char*> arguments;  // after the program
    std::string eventID;
    std::vector<std::string> files;
  };
  // Arguments that name no file are dropped, both the missing path and the folder, even though the
  // folder's name ends like a file's. The rest keep the order of the command line, two before one.
  // If nothing remains, the launch is a plain open without documents.
  const std::vector<Case> cases = {
      {{}, "oapp", {}},
      {{two.c_str(), missing.c_str(), one.c_str(), folder.c_str()}, "odoc", {"two.mql", "one.mql"}},
      {{missing.c_str(), folder.c_str()}, "oapp", {}},
  };
  for (const Case& c : cases) {
    mLog.seen.clear();
    std::vector<const char*> argv = {"KZ-500 Librarian"};
    // These pointers belong to the strings declared above, which live until the end of the test.
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    AEPostLaunchEvents(int(argv.size()), argv.data());
    // One announcement per event in the main queue, naming it.
    ASSERT_EQ(GetNumEventsInQueue(GetMainEventQueue()), 1u);
    const EventTypeSpec announcement{kEventClassAppleEvent, kEventAppleEventReceived};
    EventRef event = nullptr;
    // Passing true takes the event out of the queue and hands its reference to the test, which is
    // why it is released below. It also leaves the queue empty for the next case's count.
    ASSERT_EQ(ReceiveNextEvent(1, &announcement, kEventDurationNoWait, true, &event), noErr);
    AEEventID id = 0;
    EXPECT_EQ(GetEventParameter(event, kEventParamAEEventID, typeType, nullptr, sizeof id, nullptr, &id), noErr);
    EXPECT_EQ(FourCCText(id), c.eventID);
    // Processes the Apple event that this announcement names, where the other tests pass null to
    // take whatever is waiting.
    EXPECT_EQ(AEProcessEvent(event), noErr);
    ReleaseEvent(event);
    ASSERT_EQ(mLog.seen.size(), 1u);
    EXPECT_EQ(mLog.seen[0].eventID, c.eventID);
    EXPECT_EQ(mLog.seen[0].files, c.files);
  }
}

TEST_F(AppleEventTest, QuitFromTheDesktopReachesItsHandler) {
  AEPostQuitApplication();
  EXPECT_EQ(AECountWaitingEvents(), 1);
  ProcessWaiting();
  ASSERT_EQ(mLog.seen.size(), 1u);
  EXPECT_EQ(mLog.seen[0].eventID, "quit");
  // Nothing waiting: nothing to do.
  EXPECT_EQ(AEProcessEvent(nullptr), noErr);
}

TEST_F(AppleEventTest, AnEventWithoutHandlerIsNotHandled) {
  AppleEvent event = MakeEvent(FourCC("zzzz"));
  AEPostEventFromOutside(&event);
  // Disposed before dispatch, so the posted event has to live on without the sender's descriptor.
  AEDisposeDesc(&event);
  EXPECT_EQ(AEProcessEvent(nullptr), errAEEventNotHandled);
}

TEST_F(AppleEventTest, HandlersAreChosenExactBeforeWildcards) {
  SHandlerLog wildID;
  SHandlerLog wildAll;
  AEInstallEventHandler(kAECoreSuite, typeWildCard, RecordingHandler, &wildID, false);
  AEInstallEventHandler(typeWildCard, typeWildCard, RecordingHandler, &wildAll, false);
  // The first event has an exact handler, the second matches only by its class, and the third
  // matches nothing but the full wildcard. The full wildcard fits the first two as well, so the
  // counts of one below prove that the more exact handler wins.
  for (const auto& [eventClass, id] : {std::pair{kCoreEventClass, kAEQuitApplication}, std::pair{kAECoreSuite, kAESave},
                                       std::pair{FourCC("misc"), FourCC("dosc")}}) {
    AppleEvent event;
    AECreateAppleEvent(eventClass, id, nullptr, kAutoGenerateReturnID, kAnyTransactionID, &event);
    EXPECT_EQ(AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
    AEDisposeDesc(&event);
  }
  EXPECT_EQ(mLog.seen.size(), 1u);
  ASSERT_EQ(wildID.seen.size(), 1u);
  EXPECT_EQ(wildID.seen[0].eventID, "save");
  ASSERT_EQ(wildAll.seen.size(), 1u);
  EXPECT_EQ(wildAll.seen[0].eventID, "dosc");
  // The two logs are locals, so their handlers have to go before the test ends.
  AERemoveEventHandler(kAECoreSuite, typeWildCard, nullptr, false);
  AERemoveEventHandler(typeWildCard, typeWildCard, nullptr, false);
}

TEST_F(AppleEventTest, SendingToItselfRunsTheHandlerNowAndAnswers) {
  // kCurrentProcess in the low half, with a high half of 0, means the calling process whatever its
  // real serial number is.
  ProcessSerialNumber self{0, kCurrentProcess};
  AEAddressDesc target;
  AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
  AppleEvent event;
  AECreateAppleEvent(kCoreEventClass, kAEOpenApplication, &target, kAutoGenerateReturnID, kAnyTransactionID, &event);

  AppleEvent reply;
  // The handler runs inside this call, so its log entry and its answer are there as soon as the
  // call returns.
  EXPECT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
  EXPECT_EQ(mLog.seen.size(), 1u);
  SInt32 answer = 0;
  EXPECT_EQ(AEGetParamPtr(&reply, keyDirectObject, typeSInt32, nullptr, &answer, sizeof answer, nullptr), noErr);
  EXPECT_EQ(answer, 42);
  AEDisposeDesc(&reply);

  // Recording only: the handler does not run.
  EXPECT_EQ(
      AESend(&event, nullptr, kAENoReply | kAEDontExecute, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr),
      noErr);
  // Still one, the entry from the first send.
  EXPECT_EQ(mLog.seen.size(), 1u);

  // A handler's error comes back as the result and in the reply.
  mLog.result = errAEEventFailed;
  EXPECT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr),
            errAEEventFailed);
  SInt32 error = 0;
  EXPECT_EQ(AEGetParamPtr(&reply, keyErrorNumber, typeSInt32, nullptr, &error, sizeof error, nullptr), noErr);
  EXPECT_EQ(error, errAEEventFailed);
  AEDisposeDesc(&reply);

  // Another process cannot be reached.
  ProcessSerialNumber other{0, 77};
  AEAddressDesc elsewhere;
  AECreateDesc(typeProcessSerialNumber, &other, sizeof other, &elsewhere);
  // Replaces the address in the same event, so nothing but the target differs from the sends that
  // worked.
  AEPutAttributeDesc(&event, keyAddressAttr, &elsewhere);
  EXPECT_EQ(AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr),
            errAEUnknownAddressType);
  AEDisposeDesc(&elsewhere);
  AEDisposeDesc(&event);
  AEDisposeDesc(&target);
}

TEST_F(AppleEventTest, SuspendedEventsLiveUntilResumedInTheirOrder) {
  // The open-documents event is held while it is handled; two more events arrive meanwhile and are held too.
  mLog.suspendFirst = {kAEOpenDocuments, kAEOpenApplication, kAEQuitApplication};
  for (AEEventID id : {kAEOpenDocuments, kAEOpenApplication, kAEQuitApplication}) {
    AppleEvent event = MakeEvent(id);
    AEPostEventFromOutside(&event);
    AEDisposeDesc(&event);
  }
  ProcessWaiting();
  // The reply to each suspended event is held as well, because resuming needs both.
  ASSERT_EQ(mLog.held.size(), 3u);
  // Each event was logged on arrival, before it was suspended.
  ASSERT_EQ(mLog.seen.size(), 3u);
  // Each held event keeps its identity (type and storage) for the program to compare.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(mLog.held[i].first.dataHandle, mLog.seen[i].storage);
    EXPECT_EQ(mLog.held[i].first.descriptorType, typeAppleEvent);
  }
  // Cleared so that the entries below come from the replay alone.
  mLog.seen.clear();
  for (const auto& [event, reply] : mLog.held) {
    // Standard dispatch calls the installed handler again. The three suspend requests are used up
    // by now, so the handler finishes the events and adds nothing to held, which must not grow
    // while this loop walks over it.
    EXPECT_EQ(AEResumeTheCurrentEvent(&event, &reply, kAEUseStandardDispatch, nullptr), noErr);
  }
  ASSERT_EQ(mLog.seen.size(), 3u);
  EXPECT_EQ(mLog.seen[0].eventID, "odoc");
  EXPECT_EQ(mLog.seen[1].eventID, "oapp");
  EXPECT_EQ(mLog.seen[2].eventID, "quit");
  // Once resumed, an event is gone.
  EXPECT_EQ(AEResumeTheCurrentEvent(&mLog.held[0].first, &mLog.held[0].second, kAEUseStandardDispatch, nullptr),
            errAEEventNotHandled);
}

TEST_F(AppleEventTest, AnEventSuspendedAgainDuringItsReplayStaysHeld) {
  // The first entry is used up when the event arrives and the second when it is replayed.
  mLog.suspendFirst = {kAEQuitApplication, kAEQuitApplication};
  AEPostQuitApplication();
  ProcessWaiting();
  ASSERT_EQ(mLog.held.size(), 1u);
  // A copy and not a reference: the replay adds to held, and a growing vector may move its
  // elements.
  const auto first = mLog.held[0];
  EXPECT_EQ(AEResumeTheCurrentEvent(&first.first, &first.second, kAEUseStandardDispatch, nullptr), noErr);
  ASSERT_EQ(mLog.held.size(), 2u);
  // The second suspension holds the same event and not a duplicate of it.
  EXPECT_EQ(mLog.held[1].first.dataHandle, first.first.dataHandle);
  // Finished without a handler.
  EXPECT_EQ(AEResumeTheCurrentEvent(&first.first, &first.second, kAENoDispatch, nullptr), noErr);
  // Two entries, one from the arrival and one from the replay. Resuming without dispatch ended the
  // event and added none.
  EXPECT_EQ(mLog.seen.size(), 2u);
}

TEST_F(AppleEventTest, SuspendingIsOnlyForTheCurrentEvent) {
  AppleEvent event = MakeEvent(kAEOpenApplication);
  // This event was made but is not being handled, so there is nothing to suspend, and for the same
  // reason the resume below finds nothing.
  EXPECT_EQ(AESuspendTheCurrentEvent(&event), paramErr);
  EXPECT_EQ(AEResumeTheCurrentEvent(&event, nullptr, kAEUseStandardDispatch, nullptr), errAEEventNotHandled);
  AEDisposeDesc(&event);
  AppleEvent current;
  AEGetTheCurrentEvent(&current);
  EXPECT_EQ(current.dataHandle, nullptr);
}

TEST_F(AppleEventTest, DescriptorsListsAndRecords) {
  AEDesc text;
  // Four bytes of Mac Roman text in which 0x8E is the accented e. Read as UTF-8 further down, that
  // letter takes two bytes and the text five.
  ASSERT_EQ(AECreateDesc(typeChar, "caf\x8E", 4, &text), noErr);
  AEDesc copy;
  AEDuplicateDesc(&text, &copy);
  // A duplicate has storage of its own, so disposing of one leaves the other intact.
  EXPECT_NE(copy.dataHandle, text.dataHandle);
  EXPECT_EQ(AEGetDescDataSize(&copy), 4);

  AEDescList list;
  ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
  const SInt16 small = -3;
  // Index 0 appends, so the number becomes item 1 and the text item 2.
  AEPutPtr(&list, 0, typeSInt16, &small, sizeof small);
  AEPutDesc(&list, 0, &text);
  long count = 0;
  AECountItems(&list, &count);
  EXPECT_EQ(count, 2);
  SInt32 wide = 0;
  // Asking for a wider type converts the stored value and keeps its sign: the 16-bit -3 arrives as
  // a 32-bit -3.
  EXPECT_EQ(AEGetNthPtr(&list, 1, typeSInt32, nullptr, nullptr, &wide, sizeof wide, nullptr), noErr);
  EXPECT_EQ(wide, -3);
  char utf8[16] = {};
  Size size = 0;
  EXPECT_EQ(AEGetNthPtr(&list, 2, typeUTF8Text, nullptr, nullptr, utf8, sizeof utf8, &size), noErr);
  EXPECT_EQ(std::string(utf8, std::size_t(size)), "café");
  // Two kinds of failure are told apart: an index past the end, and an item that exists but cannot
  // become the wanted type, here a number asked for as a file.
  EXPECT_EQ(AEGetNthPtr(&list, 3, typeWildCard, nullptr, nullptr, nullptr, 0, nullptr), errAEIllegalIndex);
  EXPECT_EQ(AEGetNthPtr(&list, 1, typeFSS, nullptr, nullptr, nullptr, 0, nullptr), errAECoercionFail);
  EXPECT_EQ(AEDeleteItem(&list, 1), noErr);
  AECountItems(&list, &count);
  EXPECT_EQ(count, 1);

  AERecord record;
  AECreateList(nullptr, 0, true, &record);
  AEPutKeyDesc(&record, keyAEPropData, &list);
  AEPutKeyPtr(&record, keyAEObjectClass, typeType, "docu", 4);
  AEPutKeyPtr(&record, keyAEObjectClass, typeType, "wind", 4);  // replaces
  AECountItems(&record, &count);
  // Two keys are left, the list and the class, because a second put under the same key does not
  // add an item.
  EXPECT_EQ(count, 2);
  OSType kind = 0;
  EXPECT_EQ(AEGetKeyPtr(&record, keyAEObjectClass, typeEnumerated, nullptr, &kind, sizeof kind, nullptr), noErr);
  // The four bytes went in as text and are compared as text, so the machine's byte order plays no
  // part.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&kind), 4), "wind");
  EXPECT_EQ(AEGetKeyPtr(&record, keyAEFile, typeWildCard, nullptr, nullptr, 0, nullptr), errAEDescNotFound);

  for (AEDesc* desc : {&text, &copy, &list, &record}) {
    AEDisposeDesc(desc);
    // Disposing also resets the descriptor to a null one, which shows that it no longer refers to
    // freed storage.
    EXPECT_EQ(desc->dataHandle, nullptr);
    EXPECT_EQ(desc->descriptorType, typeNull);
  }
}

TEST_F(AppleEventTest, FileSpecificationsAndReferencesCoerceBothWays) {
  KZTest::WriteText(mFolder / "patches.mql", "x");
  FSRef ref;
  Boolean isFolder = false;
  ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>((mFolder / "patches.mql").c_str()), &ref, &isFolder), noErr);
  AEDesc desc;
  AECreateDesc(typeFSRef, &ref, sizeof ref, &desc);
  FSSpec spec;
  ASSERT_EQ(AEGetDescData(&desc, &ref, sizeof ref), noErr);
  AEDescList list;
  AECreateList(nullptr, 0, false, &list);
  AEPutDesc(&list, 0, &desc);
  // The item was stored as a file reference and is read as a specification, the first of the two
  // directions.
  ASSERT_EQ(AEGetNthPtr(&list, 1, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr), noErr);
  EXPECT_EQ(NameOf(spec), "patches.mql");
  AEDesc specDesc;
  AECreateDesc(typeFSS, &spec, sizeof spec, &specDesc);
  // Index 1 names an existing item, so the specification takes the reference's place. The read
  // below therefore has to coerce from the specification and cannot return the original reference.
  AEPutDesc(&list, 1, &specDesc);
  FSRef back;
  ASSERT_EQ(AEGetNthPtr(&list, 1, typeFSRef, nullptr, nullptr, &back, sizeof back, nullptr), noErr);
  UInt8 path[1024] = {};
  FSRefMakePath(&back, path, sizeof path);
  // The expected path is made canonical because the temporary folder may be reached through a
  // symbolic link, while the path made from the reference is the resolved one.
  EXPECT_EQ(fs::path(reinterpret_cast<char*>(path)), fs::canonical(mFolder / "patches.mql"));
  AEDisposeDesc(&desc);
  AEDisposeDesc(&specDesc);
  AEDisposeDesc(&list);
}
