// The receive filter of a logical MIDI input, its soft thru, and its link to the input device that feeds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/Zub/FrameWork/MidiFakes.h"

namespace {

// A DT1 for model 00 00 60, device 10H, address 0, one data byte 10H: checksum 70H.
const Bytes kDt1 = {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7};

// Input 0 with the unit's identity, a receiver and a replier, soft thru to output 0 on a device.
class MidiInTest : public ::testing::Test {
 protected:
  MidiInTest() { Configure(); }
  // Links input 0 to both receivers and to output 0 once the resizes guarantee that the elements
  // exist. A test calls it again after Create has emptied both lists, because new elements do not
  // carry these links; mThru is kept between calls, so the second call links the same device.
  void Configure() {
    MidiIns().resize(1);
    MidiOuts().resize(1);
    In().mModelId = {0x00, 0x00, 0x60};
    In().mReceiver = &mReceiver;
    In().mReplier = &mReplier;
    In().mMidiOut = &MidiOuts()[0];
    if (!mThru) mThru = new CFakeOutDevice;
    MidiOuts()[0].mDevice = mThru;
  }
  // Looks the element up at each call, so a test can empty and refill the list and still reach the
  // current input 0.
  CZubMidiIn& In() { return MidiIns()[0]; }

  // Declared first, so the manager exists before the constructor body fills its lists, and it is
  // destroyed after both receivers.
  std::unique_ptr<CZubMidiManager> mManager = std::make_unique<CZubMidiManager>();
  CFakeReceiver mReceiver;
  CFakeReceiver mReplier;
  CFakeOutDevice* mThru = nullptr;  // owned by the registry
};

// Sends every message into the same input and compares three outcomes: the receiver's, the
// replier's and the soft thru's. M stands for a parsed address-mapped message, L for another
// complete exclusive message and S for a short one. The timing clock and the system reset go thru
// without reaching the receiver.
TEST_F(MidiInTest, FilterAndDispatch) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string received;  // kinds the receiver got
    std::string replied;   // kinds the replier got
    bool thru;
  };
  // In the RQ1 case the address and size bytes add up to 10H + 11H + 02H = 23H, and 80H - 23H
  // gives the checksum 5DH. In the 80H case the data byte is 90H, which leaves the sum modulo 80H
  // unchanged, so 70H still fits and only the high bit can rule the message out. The two messages
  // that reach the replier do not go thru.
  const std::vector<Case> cases = {
      {"DT1 for this input", kDt1, "M", "", true},
      {"device ID 7FH is no broadcast",
       {0xF0, 0x41, 0x7F, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7},
       "",
       "",
       false},
      {"other model ID", {0xF0, 0x41, 0x10, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7}, "", "", false},
      {"wrong checksum",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x71, 0xF7},
       "",
       "",
       false},
      {"other manufacturer",
       {0xF0, 0x42, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7},
       "",
       "",
       false},
      {"other command",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x13, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7},
       "",
       "",
       false},
      {"RQ1 goes to the replier only",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5D, 0xF7},
       "",
       "M",
       false},
      {"too short to parse", {0xF0, 0x41, 0x10, 0x60, 0x12, 0xF7}, "", "", false},
      {"frame without F7H",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70},
       "",
       "",
       false},
      {"byte of 80H inside",
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x90, 0x70, 0xF7},
       "",
       "",
       false},
      {"F0H alone", {0xF0}, "", "", false},
      {"identity reply",
       {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x60, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7},
       "L",
       "",
       true},
      {"identity request goes to the replier only", {0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7}, "", "L", false},
      {"universal real time", {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7}, "L", "", true},
      {"universal message without F7H", {0xF0, 0x7E, 0x10, 0x06, 0x02}, "", "", false},
      {"timing clock", {0xF8}, "", "", true},
      {"system reset", {0xFF}, "", "", true},
      {"note-on", {0x90, 0x3C, 0x64}, "S", "", true},
      {"program change", {0xC5, 0x10}, "S", "", true},
      {"time code", {0xF1, 0x20}, "S", "", true},
      {"running status data", {0x3C, 0x64}, "S", "", true},
      {"lone F7H", {0xF7}, "S", "", true},
  };
  for (const Case& c : cases) {
    // The fakes collect across calls, so each case has to start with empty records.
    mReceiver.mReceived.clear();
    mReplier.mReceived.clear();
    mThru->mSent.clear();
    In().ReceiveMessage(c.bytes);

    // Joining the kinds also shows a double delivery: a message handed over twice would read "MM"
    // instead of "M".
    std::string received, replied;
    for (const auto& r : mReceiver.mReceived) received += r.kind;
    for (const auto& r : mReplier.mReceived) replied += r.kind;
    EXPECT_EQ(received, c.received) << c.name;
    EXPECT_EQ(replied, c.replied) << c.name;
    EXPECT_EQ(mThru->mSent, c.thru ? std::vector<Bytes>{c.bytes} : std::vector<Bytes>{}) << c.name;
    // Short messages are left out of the byte comparison; the next test checks the bytes of one.
    if (!mReceiver.mReceived.empty() && mReceiver.mReceived[0].kind != 'S') {
      EXPECT_EQ(mReceiver.mReceived[0].bytes, c.bytes) << c.name;
    }
  }
}

TEST_F(MidiInTest, ShortMessagesArriveWithTheirBytes) {
  In().ReceiveMessage({0x90, 0x3C, 0x64});
  ASSERT_EQ(mReceiver.mReceived.size(), 1u);
  EXPECT_EQ(mReceiver.mReceived[0].bytes, (Bytes{0x90, 0x3C, 0x64}));
}

// The identity fields are read at each message, so changing them on a live input takes effect with
// the next ReceiveMessage. Both the device ID and the number of address digits must fit before a
// DT1 is parsed.
TEST_F(MidiInTest, TheIdentityDecidesWhatPasses) {
  In().mDeviceId = 0x7F;
  In().mAddressSize = 3;
  // Address 00 00 00 (three digits), data 10H, checksum 70H, device 7FH.
  const Bytes dt1 = {0xF0, 0x41, 0x7F, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7};
  In().ReceiveMessage(dt1);
  In().ReceiveMessage(kDt1);  // device 10H no longer matches
  ASSERT_EQ(mReceiver.mReceived.size(), 1u);
  EXPECT_EQ(mReceiver.mReceived[0].bytes, dt1);

  In().mVenderId = 0x42;  // only the maker's own format is parsed as an address-mapped message
  In().ReceiveMessage(dt1);
  EXPECT_EQ(mReceiver.mReceived.size(), 1u);
}

// The identity request is meant for the replier and stays out of the thru even when no replier is
// set, so only the DT1 arrives at the device.
TEST_F(MidiInTest, WithoutReceiverOrReplierMessagesStillGoThru) {
  In().mReceiver = nullptr;
  In().mReplier = nullptr;
  In().ReceiveMessage(kDt1);
  In().ReceiveMessage({0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7});
  EXPECT_EQ(mThru->mSent, std::vector<Bytes>{kDt1});
}

// Breaks the thru path in two places, first at the output's device and then at the input's output.
// The receiver must still get both messages, because dispatch does not depend on the thru.
TEST_F(MidiInTest, NoThruWithoutLinkedOutputOrWithoutItsDevice) {
  MidiOuts()[0].mDevice = nullptr;
  In().ReceiveMessage(kDt1);
  In().mMidiOut = nullptr;
  In().ReceiveMessage(kDt1);
  EXPECT_TRUE(mThru->mSent.empty());
  EXPECT_EQ(mReceiver.mReceived.size(), 2u);
}

// Each root struct gets the message, but only one that reports a change causes notices, "received"
// first and "changed" second. The receiver still gets the message as well.
TEST_F(MidiInTest, RootStructsThatChangeAreReportedToTheBufferManager) {
  CFakeBufferManager buffers;
  ASSERT_TRUE(mManager->Create(&buffers));  // empties the lists: no definitions
  Configure();
  CFakeStruct patch("patch", 0, 0x100);
  CFakeStruct system("system", 0x100, 0x200);
  // A struct that takes the bytes without changing must cause neither of the two notices.
  system.mChanges = false;
  In().mRootStructs = {&system, &patch};

  In().ReceiveMessage(kDt1);
  EXPECT_EQ(patch.mReceived, std::vector<Bytes>{kDt1});
  EXPECT_EQ(system.mReceived, std::vector<Bytes>{kDt1});
  EXPECT_EQ(buffers.mNotices, (std::vector<std::string>{"received patch", "changed patch"}));
  EXPECT_EQ(mReceiver.mReceived.size(), 1u);
}

// The input finds its device through the link that the device holds. The unlinked device is
// created first, so a search that simply took the first registered device would fail here.
TEST_F(MidiInTest, ProcessQueuePollsTheLinkedDevice) {
  auto* other = new CFakeInDevice;
  auto* device = new CFakeInDevice;
  // Both devices are registered by now, but neither refers to this input yet.
  EXPECT_EQ(In().FindLinkedMidiInDevice(), nullptr);
  In().ProcessQueue();  // no device: nothing happens

  device->AddMidiInRef(&In());
  EXPECT_EQ(In().FindLinkedMidiInDevice(), device);
  // A single poll must deliver everything queued, here two messages.
  device->mQueue = {kDt1, {0x90, 0x3C, 0x64}};
  In().ProcessQueue();
  EXPECT_EQ(device->mPolls, 1);
  EXPECT_EQ(other->mPolls, 0);
  EXPECT_EQ(mReceiver.mReceived.size(), 2u);
}

// Input 1 is linked before input 0, so link order and list order differ and the log can tell them
// apart.
TEST_F(MidiInTest, AnInputDeviceHandsEachMessageToItsInputsInLinkOrder) {
  MidiIns().resize(2);
  std::vector<std::string> log;
  // Logs its tag before recording as usual. Overriding one ReceiveMessage overload hides the
  // inherited ones, and the using-declaration brings them back.
  struct CTagged : CFakeReceiver {
    CTagged(std::vector<std::string>* log, std::string tag) : mLog(log), mTag(std::move(tag)) {}
    bool ReceiveMessage(const CZubShortMessage& message) override {
      mLog->push_back(mTag);
      return CFakeReceiver::ReceiveMessage(message);
    }
    using CFakeReceiver::ReceiveMessage;
    std::vector<std::string>* mLog;
    std::string mTag;
  };
  CTagged first(&log, "first"), second(&log, "second");
  MidiIns()[1].mReceiver = &first;
  MidiIns()[0].mReceiver = &second;
  auto* device = new CFakeInDevice;
  device->AddMidiInRef(&MidiIns()[1]);
  device->AddMidiInRef(&MidiIns()[0]);
  device->ReceiveMessage({0x90, 0x3C, 0x64});
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

// The device passes data bytes, channel statuses and the exclusive frame bytes F0H and F7H, and
// holds back the tested system common and real-time statuses. A logical input is less strict:
// given F1H or F8H directly, it handles them.
TEST(MidiInDeviceTest, WhatTheDeviceLetsThrough) {
  struct Case {
    unsigned char status;
    bool receivable;
  };
  const std::vector<Case> cases = {
      {0x00, true},  {0x7F, true},  {0x80, true}, {0x90, true},  {0xEF, true},  {0xF0, true},  {0xF1, false},
      {0xF3, false}, {0xF6, false}, {0xF7, true}, {0xF8, false}, {0xFE, false}, {0xFF, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CZubMidiInDevice::IsReceivable(c.status), c.receivable) << int(c.status);
    // The overload for the status enum must agree with the one for a raw byte.
    EXPECT_EQ(CZubMidiInDevice::IsReceivable(CZubShortMessage::EStatus(c.status)), c.receivable) << int(c.status);
  }
}

// Devices register themselves on construction and leave on deletion. The remaining one needs no
// delete here, since a manager deletes its registered devices when it is destroyed.
TEST(MidiInDeviceTest, ADeletedDeviceLeavesTheRegistry) {
  CZubMidiManager manager;
  auto* kept = new CFakeInDevice;
  auto* gone = new CFakeInDevice;
  delete gone;
  EXPECT_EQ(MidiInDevices(), (std::vector<CZubMidiInDevice*>{kept}));
  EXPECT_EQ(kept->GetName(), "");
}

}  // namespace
