// The messages the framework makes from a unit's identity, and the tests a received data set must pass.
#include <gtest/gtest.h>

#include <string>

#include "Zub/FrameWork/ZubAddress.h"
#include "Zub/FrameWork/ZubMessage.h"
#include "Zub/FrameWork/ZubMidi.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The maker's ID is not set here and keeps its default, which the expected bytes below show as
// 41H. The defaults describe the unit most tests talk to, and a test passes just the part that
// should differ.
CZubMidi Unit(unsigned char device = 0x10, Bytes model = {0x00, 0x00, 0x60}, SInt32 addressSize = 4) {
  CZubMidi identity;
  identity.mDeviceId = device;
  identity.mModelId = std::move(model);
  identity.mAddressSize = addressSize;
  return identity;
}

// In a request the data field holds the wanted size in seven-bit digits, as many as the address
// has. 2178 is 17 * 128 + 2, hence 00H 00H 11H 02H. With the address digit 10H the sum is 23H, and
// 80H - 23H gives the checksum 5DH.
TEST(MessageMavrelFactory, MakesDataSetsAndRequestsFromTheIdentity) {
  const struct {
    const char* name;
    CZubMavrelMessage message;
    Bytes bytes;
  } cases[] = {
      {"DT1",
       CZubMavrelMessage::MakeDt1(Unit(), CZubAddress(0), {0x10}),
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0x00, 0x00, 0x10, 0x70, 0xF7}},
      {"RQ1 of a whole patch",
       CZubMavrelMessage::MakeRq1(Unit(), CZubAddress(0x02000000), 2178),
       {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02, 0x5D, 0xF7}},
      {"two address digits, another device and model",
       CZubMavrelMessage::MakeDt1(Unit(0x11, {0x42}, 2), 0x81, {}),
       {0xF0, 0x41, 0x11, 0x42, 0x12, 0x01, 0x01, 0x7E, 0xF7}},
      {"a size wider than the digits loses its high bits",
       CZubMavrelMessage::MakeRq1(Unit(0x10, {0x60}, 1), 0, 0x85),
       {0xF0, 0x41, 0x10, 0x60, 0x11, 0x00, 0x05, 0x7B, 0xF7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.GetMessage(), c.bytes) << c.name;
    // What it makes parses back into the same fields.
    CZubMavrelMessage parsed;
    // The address length has to be handed over, because nothing in the bytes marks where the
    // address ends and the data begin.
    ASSERT_TRUE(parsed.ParseMessage(c.bytes, c.message.GetFieldLength(CZubMavrelMessage::FieldAddress))) << c.name;
    EXPECT_EQ(parsed.Get(CZubMavrelMessage::FieldAddress), c.message.Get(CZubMavrelMessage::FieldAddress)) << c.name;
    EXPECT_EQ(parsed.Get(CZubMavrelMessage::FieldData), c.message.Get(CZubMavrelMessage::FieldData)) << c.name;
  }
}

TEST(MessageMavrelFactory, ParseDataSetTakesOnlySoundDataSetsForTheUnit) {
  const Bytes good = CZubMavrelMessage::MakeDt1(Unit(), CZubAddress(0x02000000), Bytes(242, 0x33)).GetMessage();
  // Works on a copy, so each case differs from the good data set in a single byte.
  const auto changed = [&good](std::size_t index, unsigned char value) {
    Bytes bytes = good;
    bytes[index] = value;
    return bytes;
  };
  // The checksum covers address and data alone, so it still fits after the model ID gets shorter.
  // Only the comparison of model IDs can refuse this message.
  Bytes otherModel = good;
  otherModel.erase(otherModel.begin() + 3);  // model ID 00H 60H
  const Bytes request = CZubMavrelMessage::MakeRq1(Unit(), CZubAddress(0x02000000), 242).GetMessage();
  Bytes noEnd = good;
  noEnd.pop_back();

  // The wrong checksum is made by flipping its lowest bit: the byte stays below 80H, so the frame
  // remains valid and the checksum is the sole reason to refuse. It sits at size - 2, right before
  // F7H.
  const struct {
    const char* name;
    Bytes bytes;
    bool taken;
    bool takenForAnyModel;
  } cases[] = {
      {"a data set for the unit", good, true, true},
      {"another maker", changed(1, 0x42), false, false},
      {"not a System Exclusive frame", changed(0, 0x90), false, false},
      {"no final F7H", noEnd, false, false},
      {"another device ID", changed(2, 0x11), false, false},
      {"the broadcast device ID", changed(2, 0x7F), false, false},
      {"another model ID", otherModel, false, true},
      {"a request", request, false, false},
      {"another command", changed(6, 0x13), false, false},
      {"a wrong checksum", changed(good.size() - 2, good[good.size() - 2] ^ 0x01), false, false},
      {"too short for the address", {0xF0, 0x41, 0x10, 0x00, 0x00, 0x60, 0x12, 0x00, 0x00, 0xF7}, false, false},
  };
  for (const auto& c : cases) {
    CZubMavrelMessage message;
    EXPECT_EQ(message.ParseDataSet(c.bytes, Unit(), 4), c.taken) << c.name;
    CZubMavrelMessage anyModel;
    // AnyModelId drops the model comparison and nothing else: maker, device, command and checksum
    // must still fit, so just one more case passes.
    EXPECT_EQ(anyModel.ParseDataSet(c.bytes, Unit(), 4, CZubMavrelMessage::AnyModelId), c.takenForAnyModel) << c.name;
  }
}

TEST(MessageMavrelFactory, IsForComparesTheIdentityOfAParsedMessage) {
  CZubMavrelMessage message;
  // IsFor compares fields located by the parser, so the message must be parsed first.
  ASSERT_TRUE(message.ParseMessage(CZubMavrelMessage::MakeDt1(Unit(), 0, {0x01}).GetMessage(), 4));
  EXPECT_TRUE(message.IsFor(Unit()));
  EXPECT_FALSE(message.IsFor(Unit(0x11)));
  EXPECT_FALSE(message.IsFor(Unit(0x10, {0x60})));
  EXPECT_TRUE(message.IsFor(Unit(0x10, {0x60}), CZubMavrelMessage::AnyModelId));
  CZubMidi otherMaker = Unit();
  otherMaker.mVenderId = 0x42;
  EXPECT_FALSE(message.IsFor(otherMaker));
  // This needs no identity: the message is a DT1 whose checksum fits its address and data.
  EXPECT_TRUE(message.IsSoundDataSet());
}

}  // namespace
