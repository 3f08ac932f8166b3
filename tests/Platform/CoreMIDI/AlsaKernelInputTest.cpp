// What the unit sends, through the kernel to the program's input port.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/Platform/CoreMIDI/AlsaKernelFixture.h"

namespace {

using MidiTest::Bytes;
using MidiTest::CAlsaKernelFixture;
using MidiTest::kFirstUnit;

const Bytes kNoteOn = {0x90, 0x3C, 0x64};

// A data set of the unit's with that many data bytes.
Bytes DataSet(std::size_t dataBytes, UInt8 seed) {
  Bytes message = {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12};
  for (std::size_t i = 0; i < dataBytes; ++i) message.push_back(UInt8((seed + i) & 0x7F));
  message.push_back(0xF7);
  return message;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The System Exclusive messages a receiver takes from the stream: from an F0 to the next F7, and whole only
// when no other status byte lies between (an F0 within joins the two).
std::vector<Bytes> WholeMessages(const Bytes& stream) {
  std::vector<Bytes> messages;
  Bytes current;
  bool inside = false;
  bool broken = false;
  for (const UInt8 byte : stream) {
    if (!inside && byte != 0xF0) continue;
    if (!inside) {
      inside = true;
      broken = false;
      current.clear();
    } else if (byte >= 0x80 && byte != 0xF7) {
      broken = true;
    }
    current.push_back(byte);
    if (byte == 0xF7) {
      if (!broken) messages.push_back(current);
      inside = false;
    }
  }
  return messages;
}

class AlsaKernelInput : public CAlsaKernelFixture {
 protected:
  void SetUp() override {
    CAlsaKernelFixture::SetUp();
    Plug(kFirstUnit);
    Start();
    ASSERT_EQ(MIDIPortConnectSource(mIn, UnitSource(), nullptr), noErr);
  }
};

// Unplugged and plugged in again before the read thread comes round: the kernel dropped the subscription
// with the port, though the port is where it was.
TEST_F(AlsaKernelInput, ResumesAfterAQuickReplugAtTheSameAddress) {
  mKernel.HoldInput(true);
  mKernel.RemoveClient(kFirstUnit.client);
  Plug(kFirstUnit);
  mKernel.HoldInput(false);
  constexpr MidiTest::CFakeKernel::SAddress kProgramPort{MidiTest::CFakeKernel::kProgramClient, 0};
  ASSERT_TRUE(WaitFor([this] { return mKernel.IsSubscribed({kFirstUnit.client, 0}, kProgramPort); }));
  mKernel.Transmit(kFirstUnit.client, 0, kNoteOn);
  ASSERT_TRUE(mReceiver.WaitForBytes(3));
  EXPECT_EQ(mReceiver.Received().bytes, kNoteOn);
}

// Three answers of nine data sets while the read thread is busy elsewhere: about 300 of the kernel's cells,
// half again as many as its pool has unless raised.
TEST_F(AlsaKernelInput, ABurstBeyondTheDefaultPoolArrivesWhole) {
  std::vector<Bytes> sent;
  Bytes stream;
  mKernel.HoldInput(true);
  for (int i = 0; i < 27; ++i) {
    sent.push_back(DataSet(242, UInt8(i)));
    mKernel.Transmit(kFirstUnit.client, 0, sent.back());
    stream = stream + sent.back();
  }
  mKernel.HoldInput(false);
  ASSERT_TRUE(mReceiver.WaitForBytes(stream.size()));
  EXPECT_EQ(mReceiver.Received().bytes, stream);
}

// Input lost in an overrun: the message it cut is not delivered as if whole, the rest of it is dropped, and
// the ports announced meanwhile are found.
TEST_F(AlsaKernelInput, AnOverrunDropsTheBrokenMessageAndFindsThePortsAgain) {
  const Bytes broken = DataSet(1000, 1);
  const Bytes whole = DataSet(242, 2);
  // Two pieces of 256 bytes reach the program.
  mKernel.Transmit(kFirstUnit.client, 0, Bytes(broken.begin(), broken.begin() + 600));
  ASSERT_TRUE(mReceiver.WaitForBytes(2 * MidiTest::CFakeKernel::kSysExPiece));
  // More than the largest pool holds, while the read thread is behind, and a unit plugged in.
  mKernel.HoldInput(true);
  mKernel.Transmit(kFirstUnit.client, 0, Bytes(60000, 0x01));
  Plug(MidiTest::kSecondUnit);
  mKernel.HoldInput(false);
  ASSERT_TRUE(WaitFor([this] { return !mKernel.InputPending(); }));
  // After the overrun: the rest of the broken message, and a whole one.
  mKernel.Transmit(kFirstUnit.client, 0, Bytes(broken.begin() + 600, broken.end()));
  mKernel.Transmit(kFirstUnit.client, 0, whole);
  ASSERT_TRUE(WaitFor([this, &whole] {
    const Bytes got = mReceiver.Received().bytes;
    return got.size() >= whole.size() && std::equal(whole.rbegin(), whole.rend(), got.rbegin());
  }));
  EXPECT_EQ(WholeMessages(mReceiver.Received().bytes), std::vector<Bytes>{whole});
  EXPECT_TRUE(WaitFor([] { return UnitDestination(1) != 0; }));
}

// A real-time byte on the cable in the middle of a long message comes as an event of its own between the
// pieces; the message still arrives whole, and the real-time bytes too.
TEST_F(AlsaKernelInput, RealTimeBytesBetweenPiecesStayOutOfTheMessage) {
  const Bytes message = DataSet(2000, 3);
  Bytes cable;
  std::size_t realTime = 0;
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (i > 0 && i % 300 == 0) {
      cable.push_back(i % 600 == 0 ? 0xF8 : 0xFE);
      ++realTime;
    }
    cable.push_back(message[i]);
  }
  mKernel.Transmit(kFirstUnit.client, 0, cable + kNoteOn);
  ASSERT_TRUE(mReceiver.WaitForBytes(cable.size() + kNoteOn.size()));
  const Bytes got = mReceiver.Received().bytes;
  EXPECT_EQ(WholeMessages(got), std::vector<Bytes>{message});
  EXPECT_EQ(std::size_t(std::count_if(got.begin(), got.end(), [](UInt8 b) { return b >= 0xF8; })), realTime);
  EXPECT_EQ(Bytes(got.end() - 3, got.end()), kNoteOn);
}

}  // namespace
