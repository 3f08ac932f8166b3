// The automatic MIDI setup: which names it accepts, what it leaves alone, and the whole road on the CoreMIDI
// layer from the endpoint names to a watching input device and an output device; and the system watchers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zub/FrameWork/ZubMidiIn.h"
#include "Zub/FrameWork/ZubMidiOut.h"
#include "Zub/Mac/AutoMidiSetup.h"
#include "Zub/Mac/MacMidiOutDevice.h"
#include "Zub/Mac/MidiSystemWatcher.h"
#include "Zub/Mac/ZubAutoMidiSetupper.h"
#include "tests/Zub/Mac/MacMidiTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// What the setupper asked of the system.
struct SCalls {
  // Kept outside the setup object, because the setupper owns and destroys that object while the
  // test still needs the record, including the fact of its deletion.
  int inNames = 0;
  int outNames = 0;
  Names connectedIn;
  Names connectedOut;
  bool deleted = false;
};

// Answers with fixed names and records each request without creating a device, so a connection
// shows only in the log. The const methods can still count because they write through a reference
// to the test's record.
class CRecordingSetup : public IZubMidiSetup {
 public:
  CRecordingSetup(SCalls& calls, Names ins, Names outs) : mCalls(calls), mIns(std::move(ins)), mOuts(std::move(outs)) {}
  ~CRecordingSetup() override { mCalls.deleted = true; }
  Names GetValidInDeviceNames() const override {
    ++mCalls.inNames;
    return mIns;
  }
  Names GetValidOutDeviceNames() const override {
    ++mCalls.outNames;
    return mOuts;
  }
  void ConnectIn(CZubMidiIn& in, const std::string& name) const override {
    // The setupper works on the first input only; the output side checks the same.
    EXPECT_EQ(&in, &MidiIns()[0]);
    mCalls.connectedIn.push_back(name);
  }
  void ConnectOut(CZubMidiOut& out, const std::string& name) const override {
    EXPECT_EQ(&out, &MidiOuts()[0]);
    mCalls.connectedOut.push_back(name);
  }

 private:
  SCalls& mCalls;
  Names mIns;
  Names mOuts;
};

class AutoMidiSetup : public MacMidiTest::CVirtualMidiFixture {};

// Each side takes the first name that contains its fragment and skips the rest: "Keyboard" fails,
// Port 1 is taken, and Port 2 is not connected. Connect returns true as soon as one side was
// connected, so the case-sensitive row succeeds through its output alone, although "varn kz-500"
// is refused as input.
TEST_F(AutoMidiSetup, ConnectsTheFirstAcceptedNameOfEachSide) {
  struct SCase {
    std::string name;
    Names ins;
    Names outs;
    std::string fragment;
    bool inLinked;
    bool outHasDevice;
    bool result;
    Names connectedIn;
    Names connectedOut;
  };
  const Names unit{"Keyboard", "VARN KZ-500 Port 1", "VARN KZ-500 Port 2"};
  const std::vector<SCase> cases{
      {"both free", unit, unit, "VARN KZ-500", false, false, true, {"VARN KZ-500 Port 1"}, {"VARN KZ-500 Port 1"}},
      {"input linked already", unit, unit, "VARN KZ-500", true, false, true, {}, {"VARN KZ-500 Port 1"}},
      {"output has a device", unit, unit, "VARN KZ-500", false, true, true, {"VARN KZ-500 Port 1"}, {}},
      {"both have devices", unit, unit, "VARN KZ-500", true, true, false, {}, {}},
      {"no name contains the fragment", unit, unit, "QX-7", false, false, false, {}, {}},
      {"the test is case-sensitive",
       {"varn kz-500"},
       {"VARN KZ-500"},
       "VARN KZ-500",
       false,
       false,
       true,
       {},
       {"VARN KZ-500"}},
      {"an empty fragment takes the first name", unit, {}, "", false, false, true, {"Keyboard"}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are freed first, so that no row inherits a link from the row before it.
    MidiInDevices().Initialize();
    MidiOuts()[0].mDevice = nullptr;
    // The two sides are marked as taken in different ways: an input by a device that refers to it,
    // an output by its own mDevice pointer.
    if (c.inLinked) (new CMacMidiInDevice())->AddMidiInRef(&MidiIns()[0]);
    if (c.outHasDevice) MidiOuts()[0].mDevice = new CMacMidiOutDevice(0);

    SCalls calls;
    {
      // The inner scope ends the setupper's life, and with it the setup it owns. The deleted flag
      // must be false inside the scope and true after it.
      CZubAutoMidiSetupperA setupper(std::make_unique<CRecordingSetup>(calls, c.ins, c.outs), c.fragment, c.fragment);
      EXPECT_EQ(setupper.Connect(), c.result);
      EXPECT_FALSE(calls.deleted);
    }
    EXPECT_TRUE(calls.deleted);
    EXPECT_EQ(calls.connectedIn, c.connectedIn);
    EXPECT_EQ(calls.connectedOut, c.connectedOut);
    // A side that already has a device is not even asked for its names, hence 0 and not merely an
    // unused answer.
    EXPECT_EQ(calls.inNames, c.inLinked ? 0 : 1);
    EXPECT_EQ(calls.outNames, c.outHasDevice ? 0 : 1);
    MidiOutDevices().Initialize();
  }
}

// "B" passes over "In A" and takes "In B", while "Out A" would fail the input test because it
// contains no "B". Swapped fragments would therefore connect nothing on the input side.
TEST_F(AutoMidiSetup, FragmentsForInputAndOutputAreSeparate) {
  SCalls calls;
  CZubAutoMidiSetupperA setupper(
      std::make_unique<CRecordingSetup>(calls, Names{"In A", "In B"}, Names{"Out A", "Out B"}), "B", "Out A");
  EXPECT_TRUE(setupper.CanConnectInDevice("In B"));
  EXPECT_FALSE(setupper.CanConnectInDevice("Out A"));
  EXPECT_TRUE(setupper.Connect());
  EXPECT_EQ(calls.connectedIn, Names{"In B"});
  EXPECT_EQ(calls.connectedOut, Names{"Out A"});
}

// With empty lists there is no element 0 to connect, so the setupper has to check the size before
// it touches either list or asks for names.
TEST_F(AutoMidiSetup, WithoutInputsAndOutputsItAsksNothing) {
  MidiIns().clear();
  MidiOuts().clear();
  SCalls calls;
  CZubAutoMidiSetupperA setupper(std::make_unique<CRecordingSetup>(calls, Names{"VARN KZ-500"}, Names{"VARN KZ-500"}),
                                 "VARN KZ-500", "VARN KZ-500");
  EXPECT_FALSE(setupper.Connect());
  EXPECT_EQ(calls.inNames, 0);
  EXPECT_EQ(calls.outNames, 0);
}

TEST_F(AutoMidiSetup, OnTheCoreMidiLayerItLeavesInputZeroWatchingAndOutputZeroSending) {
  // The keyboard comes first on both sides, so the wanted endpoints have index 1. Taking the first
  // endpoint regardless of its name would show up in the port checks below.
  Unit().AddSource("Keyboard");
  const MIDIEndpointRef source = Unit().AddSource("VARN KZ-500");
  Unit().AddDestination("Keyboard");
  Unit().AddDestination("VARN KZ-500");
  CCoreMidi& midi = StartCoreMidi();

  CZubAutoMidiSetupperA setupper(std::make_unique<CAutoMidiSetup>(midi), "VARN KZ-500", "VARN KZ-500");
  ASSERT_TRUE(setupper.Connect());

  // Port 0 is the application's side and index 1 the system's endpoint; the setup has joined the
  // two.
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[1]);
  EXPECT_EQ(midi.GetOutPortInfo(0).port, midi.GetDestinations()[1]);
  CZubMidiInDevice* in = MidiIns()[0].FindLinkedMidiInDevice();
  ASSERT_NE(in, nullptr);
  auto* device = dynamic_cast<CMacMidiInDevice*>(in);
  ASSERT_NE(device, nullptr);
  // Three links must hold for input to arrive: the queue is watching, the device is its handler,
  // and the action of port 0 feeds this same queue.
  EXPECT_TRUE(device->GetQueue().IsWatching());
  EXPECT_EQ(device->GetQueue().GetMidiInHandler(), device);
  const CMidiOperation::SMidiInAction action = CMidiOperation::GetMidiInAction(0);
  EXPECT_TRUE(action.enabled);
  EXPECT_EQ(action.queue, &device->GetQueue());
  ASSERT_NE(MidiOuts()[0].mDevice, nullptr);
  EXPECT_EQ(dynamic_cast<CMacMidiOutDevice*>(MidiOuts()[0].mDevice)->GetPort(), 0);

  MacMidiTest::CRecordingReceiver receiver;
  MidiIns()[0].mReceiver = &receiver;
  const MacMidiTest::Bytes note{0x90, 0x3C, 0x64};
  MacMidiTest::CVirtualUnit::Send(source, {note});
  // The message does not arrive within the Send call, so the test waits until the queue holds it.
  // Only then can ProcessQueue hand it to the receiver.
  ASSERT_TRUE(MacMidiTest::WaitUntil([&] { return device->GetQueue().GetMessageCount() == 1; }));
  MidiIns()[0].ProcessQueue();
  EXPECT_EQ(receiver.mMessages, std::vector<MacMidiTest::Bytes>{note});

  // Once both have devices a second run leaves them alone.
  CZubAutoMidiSetupperA again(std::make_unique<CAutoMidiSetup>(midi), "", "");
  // Empty fragments accept any name, so only the devices already present can stop this run.
  // Otherwise it would move port 0 to the keyboard, the first source.
  EXPECT_FALSE(again.Connect());
  EXPECT_EQ(midi.GetInPortInfo(0).port, midi.GetSources()[1]);
}

// The input side finds a name but not a fitting one, and the output side finds none at all. Both
// end the same way: a false result and no device left behind.
TEST_F(AutoMidiSetup, NameOfNoEndpointConnectsNothing) {
  Unit().AddSource("Keyboard");
  CCoreMidi& midi = StartCoreMidi();
  CZubAutoMidiSetupperA setupper(std::make_unique<CAutoMidiSetup>(midi), "VARN KZ-500", "VARN KZ-500");
  EXPECT_FALSE(setupper.Connect());
  EXPECT_EQ(MidiIns()[0].FindLinkedMidiInDevice(), nullptr);
  EXPECT_EQ(MidiOuts()[0].mDevice, nullptr);
}

// Constructing a watcher is enough to have it notified. All of them append to one shared log, so
// their entries also show the order of the calls; ":data" is added only for a pointer that is not
// null.
class CRecordingWatcher : public CMidiSystemWatcher {
 public:
  CRecordingWatcher(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
  void HandleMessage(unsigned long message, long value, void* data) override {
    mLog.push_back(mName + ":" + std::to_string(message) + ":" + std::to_string(value) + (data ? ":data" : ""));
  }

 private:
  std::vector<std::string>& mLog;
  std::string mName;
};

TEST(MidiSystemWatcher, NotifiesEveryWatcherInOrderOfConstruction) {
  std::vector<std::string> log;
  CRecordingWatcher first(log, "first");
  auto second = std::make_unique<CRecordingWatcher>(log, "second");
  CRecordingWatcher third(log, "third");
  int data = 0;
  CMidiSystemWatcher::NotifyMessage(7, -2, &data);
  EXPECT_EQ(log, (std::vector<std::string>{"first:7:-2:data", "second:7:-2:data", "third:7:-2:data"}));

  log.clear();
  // Destroying a watcher takes it out of the list without disturbing the others. The fourth,
  // created afterwards, is called last and does not move into the second one's place, giving
  // first, third, fourth.
  second.reset();
  CRecordingWatcher fourth(log, "fourth");
  CMidiSystemWatcher::NotifyMessage(1, 0, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"first:1:0", "third:1:0", "fourth:1:0"}));
}

}  // namespace
