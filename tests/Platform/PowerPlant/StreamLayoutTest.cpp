// Streams: big-endian values, reads past the end, and each base class of the class library reading its own
// data from a view stream after its base class's.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/PowerPlant/LAttachment.h"
#include "Platform/PowerPlant/LDataStream.h"
#include "Platform/PowerPlant/LHandleStream.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/Toolbox/Resources.h"

namespace {

// Writes the data of the stream tables, big-endian.
class CStreamBuilder {
 public:
  // Like the other writers it returns the builder, so a record can be written as one chain in the
  // order of its fields.
  CStreamBuilder& Byte(UInt8 value) {
    mBytes.push_back(value);
    return *this;
  }
  // A negative value goes out as its two's complement: -2 becomes FF FE.
  CStreamBuilder& Short(SInt16 value) { return Put(static_cast<UInt16>(value), 2); }
  CStreamBuilder& Long(SInt32 value) { return Put(static_cast<UInt32>(value), 4); }
  CStreamBuilder& PString(const std::string& text) {
    Byte(static_cast<UInt8>(text.size()));
    mBytes.insert(mBytes.end(), text.begin(), text.end());
    return *this;
  }
  // The data of LPane with the super view -1.
  CStreamBuilder& Pane(PaneIDT id, SInt16 width, SInt16 height, bool visible, bool enabled, SBooleanRect bindings,
                       SInt32 left, SInt32 top, SInt32 userCon) {
    // The order and widths are those LPane reads: ID, size, two state bytes, four binding bytes,
    // then position, user value and super view, 30 bytes in all. A field moved or resized here
    // shifts everything after it.
    Long(id).Short(width).Short(height).Byte(visible).Byte(enabled);
    Byte(bindings.left).Byte(bindings.top).Byte(bindings.right).Byte(bindings.bottom);
    return Long(left).Long(top).Long(userCon).Long(-1);
  }
  CStreamBuilder& View(SDimension32 image, SPoint32 scroll, SPoint32 unit, bool reconcile) {
    // Six longs and a byte, 25 bytes, which follow directly on the pane's 30.
    Long(image.width).Long(image.height).Long(scroll.h).Long(scroll.v).Long(unit.h).Long(unit.v);
    return Byte(reconcile);
  }
  LDataStream Stream() const { return LDataStream(mBytes); }
  const std::vector<UInt8>& Bytes() const { return mBytes; }

 private:
  CStreamBuilder& Put(UInt32 value, int width) {
    // Starts with the highest byte: for a width of 2 the shifts are 8 and 0, so 0x1234 is stored
    // as 12 34.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) mBytes.push_back(static_cast<UInt8>(value >> shift));
    return *this;
  }
  std::vector<UInt8> mBytes;
};

TEST(DataStreamTest, ReadsBigEndianValuesOfEachWidth) {
  // Split by the reads below into 81, 82 83, 84 to 87, 01, four shorts for the rectangle (10, 20,
  // 30, 40) and a string of length 3. The values are unaligned, and their high bits are set to
  // show sign handling.
  LDataStream stream(std::vector<UInt8>{0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x01, 0x00, 0x0A,
                                        0x00, 0x14, 0x00, 0x1E, 0x00, 0x28, 0x03, 'a',  'b',  'c'});
  SInt8 s8 = 0;
  UInt16 u16 = 0;
  SInt32 s32 = 0;
  bool flag = false;
  Rect rect;
  stream >> s8 >> u16 >> s32 >> flag >> rect;
  // 0x81 is 129, which as a signed byte is 129 - 256.
  EXPECT_EQ(s8, -127);
  EXPECT_EQ(u16, 0x8283);
  EXPECT_EQ(s32, static_cast<SInt32>(0x84858687));
  EXPECT_TRUE(flag);
  EXPECT_EQ(rect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(stream.ReadPString(), "abc");
  EXPECT_TRUE(stream.AtEnd());
}

TEST(DataStreamTest, AReadPastTheEndThrowsAndLeavesTheValue) {
  // One byte short of the four that the value needs.
  LDataStream stream(std::vector<UInt8>{0x12, 0x34, 0x56});
  // A value that the bytes could not produce, so a partial write would show.
  SInt32 value = 99;
  EXPECT_THROW(stream >> value, ExceptionCode);
  EXPECT_EQ(value, 99);
  // A length byte that promises more than there is.
  LDataStream text(std::vector<UInt8>{5, 'a', 'b'});
  Str255 buffer;
  EXPECT_THROW(text.ReadPString(buffer), ExceptionCode);
  // Counted reads report what they moved.
  LDataStream counted(std::vector<UInt8>{1, 2, 3});
  UInt8 bytes[8];
  // The count goes in as the number wanted and comes back as the number moved: 8 asked for, 3
  // there.
  SInt32 count = 8;
  EXPECT_EQ(counted.GetBytes(bytes, count), readErr);
  EXPECT_EQ(count, 3);
}

TEST(DataStreamTest, GrowsWhenWrittenAndKeepsTheMarkerInRange) {
  LDataStream stream;
  // Two, four and one bytes, which make the length of 7.
  stream << SInt16(-2) << UInt32(0xDEADBEEF) << true;
  EXPECT_EQ(stream.GetLength(), 7);
  // Writing left the marker at the end, so it has to go back before anything can be read.
  stream.SetMarker(0, LStream::streamFrom_Start);
  SInt16 a = 0;
  UInt32 b = 0;
  stream >> a >> b;
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 0xDEADBEEFu);
  // A marker past the end stops at the length, 7; the relative move below then goes from 7 to 4.
  stream.SetMarker(100, LStream::streamFrom_Start);
  EXPECT_EQ(stream.GetMarker(), 7);
  stream.SetMarker(-3, LStream::streamFrom_Marker);
  EXPECT_EQ(stream.GetMarker(), 4);
  // A fixed buffer does not grow.
  UInt8 fixed[2] = {};
  LDataStream small(fixed, 2);
  EXPECT_THROW(small << SInt32(1), ExceptionCode);
}

TEST(HandleStreamTest, WritesIntoItsHandleAndGivesItUp) {
  LHandleStream stream;
  stream << SInt32(0x01020304);
  stream.WritePString("hi"_pstr);
  // From here the stream no longer has the handle, and the test holds it until the reader takes
  // it.
  Handle data = stream.DetachDataHandle();
  ASSERT_NE(data, nullptr);
  // Four bytes of the long, one length byte and two characters.
  EXPECT_EQ(GetHandleSize(data), 7);
  EXPECT_EQ(std::vector<UInt8>(*data, *data + 7), (std::vector<UInt8>{1, 2, 3, 4, 2, 'h', 'i'}));
  LHandleStream reader(data);  // takes it
  SInt32 value = 0;
  reader >> value;
  EXPECT_EQ(value, 0x01020304);
  EXPECT_EQ(reader.ReadPString(), "hi");
}

// ---- Each class's own data after its base class's ---------------------------------------------------------

TEST(StreamLayoutTest, PaneReadsItsData) {
  const CStreamBuilder data =
      CStreamBuilder().Pane(FourCC("COPY"), 120, 40, true, false, SBooleanRect{true, false, true, false}, 15, 25, -7);
  LDataStream stream = data.Stream();
  // A pane whose data names super view -1 joins the default view, so this is cleared to read one
  // that stands alone.
  LPane::SetDefaultView(nullptr);
  LPane pane(&stream);
  // Reaching the end exactly shows that the class read as many bytes as its record has, neither
  // fewer nor more.
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(pane.GetPaneID(), FourCC("COPY"));
  SDimension16 size;
  pane.GetFrameSize(size);
  EXPECT_EQ(size, (SDimension16{120, 40}));
  SPoint32 location;
  pane.GetFrameLocation(location);
  EXPECT_EQ(location, (SPoint32{15, 25}));  // no super view: the position as it stands
  EXPECT_EQ(pane.GetUserCon(), -7);
  EXPECT_EQ(pane.GetVisibleState(), triState_Latent);  // visible, waiting for a shown super view
  EXPECT_EQ(pane.GetEnabledState(), triState_Off);
  SBooleanRect binding;
  pane.GetFrameBinding(binding);
  EXPECT_TRUE(binding.left && binding.right);
  EXPECT_FALSE(binding.top || binding.bottom);
}

TEST(StreamLayoutTest, ViewReadsItsDataAfterThePanesAndPlacesSubPanesInItsImage) {
  CStreamBuilder data;
  // The pane's part comes first, because the base class constructor reads from the stream before
  // LView does.
  data.Pane(5, 100, 50, true, true, SBooleanRect{}, 30, 40, 0);
  data.View(SDimension32{0, 400}, SPoint32{0, 60}, SPoint32{0, 16}, true);
  LDataStream stream = data.Stream();
  LPane::SetDefaultView(nullptr);
  LView view(&stream);
  EXPECT_TRUE(stream.AtEnd());
  SDimension32 image;
  view.GetImageSize(image);
  EXPECT_EQ(image, (SDimension32{100, 400}));  // width 0: the frame's
  SPoint32 position;
  view.GetScrollPosition(position);
  EXPECT_EQ(position, (SPoint32{0, 60}));
  SPoint32 unit;
  view.GetScrollUnit(unit);
  EXPECT_EQ(unit, (SPoint32{1, 16}));  // at least 1
  EXPECT_TRUE(view.GetReconcileOverhang());

  // A pane read with the view as default view lies in its image.
  CStreamBuilder paneData;
  paneData.Pane(6, 10, 10, true, true, SBooleanRect{}, 5, 70, 0);
  LDataStream paneStream = paneData.Stream();
  // Set just for this one constructor and cleared right after it, so that no later pane joins a
  // view that is local to this test.
  LPane::SetDefaultView(&view);
  auto* pane = new LPane(&paneStream);
  LPane::SetDefaultView(nullptr);
  EXPECT_EQ(pane->GetSuperView(), &view);
  SPoint32 location;
  pane->GetFrameLocation(location);
  EXPECT_EQ(location, (SPoint32{35, 50}));  // 30 + 5, 40 - 60 + 70
  EXPECT_EQ(view.FindPaneByID(6), pane);
}

TEST(StreamLayoutTest, AttachmentReadsMessageAndFlagsAndJoinsTheDefaultAttachable) {
  struct SCase {
    SInt32 message;
    bool executeHost;
    bool owned;
  };
  // One attachment answers a single message and belongs to its host; the other has message 0,
  // which takes every message, and stays with the test.
  for (const SCase& c : {SCase{msg_Click, false, true}, SCase{0, true, false}}) {
    LPane host;
    // The constructor attaches itself to whatever is set here, so it must be set before the
    // attachment is made.
    LAttachable::SetDefaultAttachable(&host);
    LDataStream stream = CStreamBuilder().Long(c.message).Byte(c.executeHost).Byte(c.owned).Stream();
    auto* attachment = new LAttachment(&stream);
    LAttachable::SetDefaultAttachable(nullptr);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(attachment->GetMessage(), c.message);
    EXPECT_EQ(bool(attachment->GetExecuteHost()), c.executeHost);
    EXPECT_EQ(attachment->GetOwnerHost(), static_cast<LAttachable*>(&host));
    // Executing for another message leaves the host to act, unless the attachment takes every message.
    EXPECT_EQ(bool(host.ExecuteAttachments(msg_KeyPress, nullptr)), c.message == 0 ? c.executeHost : true);
    // An attachment that the host does not own is left for the test to delete. It is removed
    // first, so the host keeps no pointer to it.
    if (!c.owned) {
      host.RemoveAttachment(attachment);
      delete attachment;
    }
  }
}

}  // namespace
