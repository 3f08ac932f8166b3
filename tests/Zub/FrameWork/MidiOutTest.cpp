// The sends of a logical MIDI output, the lists of inputs and outputs, and the output devices' registry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/Zub/FrameWork/MidiFakes.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"

namespace {

// Output 0 with the unit's identity on a device.
class MidiOutTest : public ::testing::Test {
 protected:
  // Only the model ID is set, so the vendor, device ID and address size keep the defaults 41H, 10H
  // and 4.
  MidiOutTest() {
    MidiOuts().resize(1);
    Out().mModelId = {0x00, 0x00, 0x60};
    mDevice = new CFakeOutDevice;
    Out().mDevice = mDevice;
  }
  CZubMidiOut& Out() { return MidiOuts()[0]; }

  std::unique_ptr<CZubMidiManager> mManager = std::make_unique<CZubMidiManager>();
  CFakeOutDevice* mDevice = nullptr;  // owned by the registry
};

// The address is a plain number that is split into 7-bit digits: 1 << 25 is 10H times 2 to the
// power of 21, so four digits give 10H 00H 00H 00H. An RQ1 size is split into as many digits: 2178
// = 17 * 128 + 2 becomes 00H 00H 11H 02H. With two digits, 01H + 03H = 04H gives the checksum 7CH.
TEST_F(MidiOutTest, AddressMappedMessagesAreBuiltFromTheIdentity) {
  struct Case {
    const char* name;
    SInt32 addressSize;
    UInt8 deviceId;
    bool rq1;
    UInt32 address;
    Bytes data;  // DT1
    long size;   // RQ1
    Bytes sent;
  };
  const std::vector<Case> cases = {
      {"RQ1 of a whole patch",
       4,
       0x10,
       true,
       1u << 25,
       {},
       2178,
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5D, 0xF7}},
      {"DT1 at address 0",
       4,
       0x10,
       false,
       0,
       {0x10},
       0,
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7}},
      {"DT1 at 10H 00H 00H 00H",
       4,
       0x10,
       false,
       1u << 25,
       {0x00},
       0,
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x10, 0x00, 0x00, 0x00, 0x00, 0x70, 0xF7}},
      {"RQ1 with two digits",
       2,
       0x7F,
       true,
       0x80,
       {},
       3,
       {0xF0, 0x41, 0x7F, 0x00, 0x00, 0x60, 0x11, 0x01, 0x00, 0x00, 0x03, 0x7C, 0xF7}},
      {"DT1 without data", 1, 0x00, false, 0x05, {}, 0, {0xF0, 0x41, 0x00, 0x00, 0x00, 0x60, 0x12, 0x05, 0x7B, 0xF7}},
  };
  // The identity is set on one live output, so each send must build its message from the current
  // fields.
  for (const Case& c : cases) {
    mDevice->mSent.clear();
    Out().mAddressSize = c.addressSize;
    Out().mDeviceId = c.deviceId;
    if (c.rq1)
      Out().SendMavrelRq1Message(CZubAddress(c.address), c.size);
    else
      Out().SendMavrelDt1Message(CZubAddress(c.address), c.data);
    EXPECT_EQ(mDevice->mSent, std::vector<Bytes>{c.sent}) << c.name;
    EXPECT_EQ(Out().GetLatestMessage(), c.sent) << c.name;
  }
}

// A program change has one data byte, so the third byte of the short message is not sent. The long
// message holds only vendor and data, and F0H and F7H are added around them.
TEST_F(MidiOutTest, ShortAndLongMessagesGoOutAsTheyAre) {
  Out().SendShortMessage(CZubShortMessage(0xC5, 0x10, 0x00));
  CZubLongMessage identity;
  identity.SetVenderId(0x7E);
  identity.SetData({0x10, 0x06, 0x01});
  Out().SendLongMessage(identity);
  EXPECT_EQ(mDevice->mSent, (std::vector<Bytes>{{0xC5, 0x10}, {0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7}}));
  EXPECT_EQ(Out().GetLatestMessage(), (Bytes{0xF0, 0x7E, 0x10, 0x06, 0x01, 0xF7}));
}

// The 14 bytes are F0H, vendor, device, three model bytes, command, four address digits, one data
// byte, checksum and F7H. The device still exists in the registry, so its empty record can be
// read.
TEST_F(MidiOutTest, WithoutDeviceTheLatestMessageIsStillRecorded) {
  Out().mDevice = nullptr;
  Out().SendMavrelDt1Message(CZubAddress(0), {0x10});
  EXPECT_TRUE(mDevice->mSent.empty());
  EXPECT_EQ(Out().GetLatestMessage().size(), 14u);
}

// The interface has default bodies that do nothing. GetLatestMessage returns a reference, so the
// default needs an object that outlives the call; all instances share one empty message.
TEST_F(MidiOutTest, TheInterfaceAloneSendsNothing) {
  struct CBare : IZubMidiOut {};
  CBare bare, other;
  IZubMidiOut& out = bare;
  out.SendShortMessage(CZubShortMessage(0x90, 0x3C, 0x64));
  out.SendMavrelDt1Message(CZubAddress(0), {0x10});
  out.SendMavrelRq1Message(CZubAddress(0), 1);
  EXPECT_TRUE(out.GetLatestMessage().empty());
  EXPECT_EQ(&out.GetLatestMessage(), &other.GetLatestMessage());
}

// Clearing the registry deletes the devices, and each must be taken out of every output that
// refers to it. Output 1 stays unlinked to show that FindLinkedMidiOut skips it.
TEST_F(MidiOutTest, ADeletedDeviceLeavesEveryOutputThatUsedIt) {
  MidiOuts().resize(3);
  // The fixture's device is deleted by the Initialize below too, so its pointer is dropped first.
  mDevice = nullptr;
  auto* device = new CFakeOutDevice;
  MidiOuts()[0].mDevice = device;
  MidiOuts()[2].mDevice = device;
  EXPECT_EQ(device->FindLinkedMidiOut(), (std::vector<CZubMidiOut*>{&MidiOuts()[0], &MidiOuts()[2]}));

  MidiOutDevices().Initialize();
  EXPECT_EQ(MidiOuts()[0].mDevice, nullptr);
  EXPECT_EQ(MidiOuts()[2].mDevice, nullptr);
  MidiOuts()[0].SendShortMessage(CZubShortMessage(0x90, 0x3C, 0x64));  // must not reach the deleted device
  EXPECT_EQ(MidiOuts()[0].GetLatestMessage(), (Bytes{0x90, 0x3C, 0x64}));
}

// Find takes the first of equal names, compares case and full length, and treats an empty name
// like any other: it matches the unnamed output 0, but no input. FindIndex compares addresses, so
// an equal copy from outside the list gives -1.
TEST(MidiListsTest, FindByExactNameAndIndexByIdentity) {
  CZubMidiManager manager;
  MidiIns().resize(3);
  MidiIns()[0].mName = "KZ-500";
  MidiIns()[1].mName = "KZ";
  MidiIns()[2].mName = "KZ";
  MidiOuts().resize(2);
  MidiOuts()[1].mName = "thru";

  EXPECT_EQ(MidiIns().Find("KZ"), &MidiIns()[1]);
  EXPECT_EQ(MidiIns().Find("KZ-5"), nullptr);
  EXPECT_EQ(MidiIns().Find(""), nullptr);
  EXPECT_EQ(static_cast<const CZubMidiIns&>(MidiIns()).Find("KZ-500"), &MidiIns()[0]);
  EXPECT_EQ(MidiOuts().Find("thru"), &MidiOuts()[1]);
  EXPECT_EQ(MidiOuts().Find(""), &MidiOuts()[0]);
  EXPECT_EQ(MidiOuts().Find("Thru"), nullptr);

  EXPECT_EQ(MidiIns().FindIndex(MidiIns()[2]), 2);
  const CZubMidiIn copy = MidiIns()[2];
  EXPECT_EQ(MidiIns().FindIndex(copy), -1);
  EXPECT_EQ(MidiOuts().FindIndex(MidiOuts()[1]), 1);

  MidiIns().Initialize();
  EXPECT_TRUE(MidiIns().empty());
}

// Without a manager around them the lists add no indentation, and an unnamed output's line starts
// with its comma.
TEST(MidiListsTest, DumpsWriteOneLinePerElement) {
  CZubMidiManager manager;
  MidiIns().resize(1);
  MidiIns()[0].mName = "KZ-MAX";
  MidiIns()[0].mModelId = {0x00, 0x0A};
  MidiIns()[0].mDeviceId = 0;
  MidiOuts().resize(2);
  MidiOuts()[0].mAddressSize = 3;
  MidiOuts()[1].mName = "b";
  CTextOutRecorder out;
  MidiIns().Dump(out);
  MidiOuts().Dump(out);
  EXPECT_EQ(out.Joined(), "KZ-MAX, venderId=65, deviceId=0, modelId=00 0A , addressSize=4\n"
                          ", venderId=65, deviceId=16, modelId=, addressSize=3\n"
                          "b, venderId=65, deviceId=16, modelId=, addressSize=4\n");
}

// Both kinds are checked through their common base, which holds the identity defaults.
TEST(MidiDefaultsTest, NewInputsAndOutputsCarryTheMakersDefaults) {
  const CZubMidiIn in;
  const CZubMidiOut out;
  for (const CZubMidi* midi : {static_cast<const CZubMidi*>(&in), static_cast<const CZubMidi*>(&out)}) {
    EXPECT_EQ(midi->mName, "");
    EXPECT_EQ(midi->mVenderId, 0x41);
    EXPECT_EQ(midi->mDeviceId, 0x10);
    EXPECT_TRUE(midi->mModelId.empty());
    EXPECT_EQ(midi->mAddressSize, 4);
  }
  EXPECT_EQ(in.mReceiver, nullptr);
  EXPECT_EQ(in.mMidiOut, nullptr);
  EXPECT_EQ(out.mDevice, nullptr);
  EXPECT_TRUE(out.GetLatestMessage().empty());
}

}  // namespace
