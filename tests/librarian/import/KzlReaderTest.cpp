// Reading ".kzl" files: signatures, records, failures and their messages.
#include <gtest/gtest.h>

#include <sstream>

#include "librarian/import/DocumentHeader.h"
#include "librarian/import/FileDocument.h"
#include "librarian/import/ParameterMid.h"
#include "librarian/import/PatchMid.h"
#include "tests/librarian/import/KzlTestSupport.h"

namespace {

using ImportTest::Be32;
using ImportTest::Bytes;
using ImportTest::Concat;
using ImportTest::KzlBody;
using ImportTest::KzlHeader;
using ImportTest::KzlRecord;

// Both patches are written under either signature, so the same bytes can be read as KZ-MAX or KZ-4
// data. The second one carries a KZ-4 assign whose numbers change in the conversion. The document
// is kept between reads within a test.
class KzlReader : public testing::Test {
 protected:
  KzlReader() {
    mFirst.SetName("First");
    // Memos 1 and 4 are set and 2 and 3 stay empty, so a reader that skipped empty texts would put
    // "memo four" in the wrong place.
    mFirst.SetMemo(1, "memo one");
    mFirst.SetMemo(4, "memo four");
    mSecond.SetName("Second");
    KZPL::CBlock& assign = mSecond.GetBlock(KZPL::kBlockAssignKZ4);
    unsigned char* a = assign.GetData();
    a[0] = 1;     // on
    a[2] = 0x02;  // target 300
    a[3] = 0x2C;
    a[8] = 7;  // source 7
  }

  bool Read(const Bytes& file) {
    std::istringstream stream(std::string(file.begin(), file.end()), std::ios::binary);
    mIsKZ4 = !mIsKZ4;  // must be set either way
    return mDocument.ReadDocument(stream, &mIsKZ4);
  }
  std::size_t Count() const { return mDocument.GetParameterArray().size(); }
  const KZPL::CPatch& Patch(std::size_t i) const { return *mDocument.GetParameterArray().GetAt(i); }
  // The image leaves out the memos, so tests that care about them check them separately.
  static ImportTest::Image ImageOf(const KZPL::CPatch& patch) {
    ImportTest::Image image{};
    patch.CopyToBuffer(image.data());
    return image;
  }

  ImportTest::CMessageCatcher mMessages;
  KZPL::CFileDocument mDocument;
  KZPL::CPatch mFirst;
  KZPL::CPatch mSecond;
  bool mIsKZ4 = false;
};

TEST_F(KzlReader, KZMaxFileYieldsItsPatchesUnchanged) {
  ASSERT_TRUE(Read(ImportTest::KzlFile(ImportTest::kSignatureKZM, {&mFirst, &mSecond})));
  EXPECT_FALSE(mIsKZ4);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(ImageOf(Patch(0)), ImageOf(mFirst));
  EXPECT_EQ(ImageOf(Patch(1)), ImageOf(mSecond));
  EXPECT_EQ(Patch(0).GetMemo(1), "memo one");
  EXPECT_EQ(Patch(0).GetMemo(2), "");
  EXPECT_EQ(Patch(0).GetMemo(4), "memo four");
  // -1 means that no message was raised; failures are reported through a code as well as the
  // return value.
  EXPECT_EQ(mMessages.LastCode(), -1);
}

TEST_F(KzlReader, KZ4FileArrivesInTheKZMaxLayout) {
  ASSERT_TRUE(Read(ImportTest::KzlFile(ImportTest::kSignatureKZ4, {&mFirst, &mSecond})));
  EXPECT_TRUE(mIsKZ4);
  ASSERT_EQ(Count(), 2u);
  const ImportTest::Image image = ImageOf(Patch(1));
  // The assign was written in the KZ-4 block but is looked for at the KZ-MAX position. Its target
  // 2 * 128 + 44 = 300 becomes 308 and its source 7 becomes 9.
  const int b = KZPL::AssignKZMBase(0);
  EXPECT_EQ(image[static_cast<std::size_t>(b)], 1);
  EXPECT_EQ(KZPL::ReadPair(image.data(), b + 2), 308);
  EXPECT_EQ(image[static_cast<std::size_t>(b + 8)], 9);
  EXPECT_EQ(Patch(0).GetName(), "First           ");
  EXPECT_EQ(Patch(0).GetMemo(4), "memo four");
}

// The file is a bare header with a count of 0, so reaching its end at once is correct and raises
// no message.
TEST_F(KzlReader, ZeroPatchesIsNoFailure) {
  ASSERT_TRUE(Read(KzlHeader(ImportTest::kSignatureKZM, 0)));
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(mMessages.LastCode(), -1);
}

// The second read uses the same document. One patch must remain, not three.
TEST_F(KzlReader, ReadingReplacesWhatTheArrayHeld) {
  ASSERT_TRUE(Read(ImportTest::KzlFile(ImportTest::kSignatureKZM, {&mFirst, &mSecond})));
  ASSERT_TRUE(Read(ImportTest::KzlFile(ImportTest::kSignatureKZM, {&mSecond})));
  ASSERT_EQ(Count(), 1u);
  EXPECT_EQ(Patch(0).GetName(), "Second          ");
}

struct SFailureCase {
  const char* label;
  Bytes file;
  int code;
  // Good records before the bad one stay in the array, so a caller cannot take a failed read to
  // mean an empty document.
  std::size_t patchesLeft;  // read before the failure
};

class KzlReaderFailure : public KzlReader, public testing::WithParamInterface<SFailureCase> {};

TEST_P(KzlReaderFailure, IsRefusedWithItsCode) {
  EXPECT_FALSE(Read(GetParam().file));
  EXPECT_EQ(mMessages.LastCode(), GetParam().code);
  EXPECT_EQ(Count(), GetParam().patchesLeft);
}

// Code 3 covers records that run out or state a length of 0. Code 4 covers a bad header and a body
// that is too short or does not parse.
std::vector<SFailureCase> FailureCases() {
  const KZPL::CPatch patch;
  const Bytes body = KzlBody(patch);
  const Bytes record = KzlRecord(body);
  const std::string kzm = ImportTest::kSignatureKZM;
  std::string tab = kzm;
  tab[25] = '\t';
  // Bodies whose block entry or text runs past their end.
  Bytes entryPastEnd = Concat({Be32(130), Bytes(10, 0)});
  // With this length, adding it to the position could wrap around in 32 bits and look small, so
  // the bound has to be checked against the bytes that remain.
  Bytes entryHuge = Concat({Be32(0xFFFFFFFFul), Bytes(10, 0)});
  Bytes lengthCut = Bytes(body.begin(), body.begin() + 2);
  Bytes textOpen = Bytes(body.begin(), body.end() - 1);  // memo 4 lacks its zero byte
  // A default patch has empty memos, so its four texts are just four zero bytes and this cut
  // removes them all.
  Bytes noTexts = Bytes(body.begin(), body.end() - 4);
  // The header takes 160 bytes, a 32-byte signature and 32 counts of 4 bytes, so the 159 bytes
  // used below are one too few.
  const Bytes header = KzlHeader(kzm, 1);
  return {
      {"empty_file", {}, 4, 0},
      {"shorter_than_the_header", Bytes(header.begin(), header.begin() + 159), 4, 0},
      {"unknown_signature", Concat({KzlHeader("MQLLibrarianFile0001            ", 1), record}), 4, 0},
      {"tab_in_the_signature", Concat({KzlHeader(tab, 1), record}), 4, 0},
      {"signature_without_its_spaces", Concat({KzlHeader("KZMLibrarianFile0000KZM", 1), record}), 4, 0},
      {"count_beyond_the_records", Concat({KzlHeader(kzm, 3), record, record}), 3, 2},
      {"record_length_zero", Concat({KzlHeader(kzm, 2), record, Be32(0), body}), 3, 1},
      {"record_length_cut", Concat({KzlHeader(kzm, 1), Bytes{0, 0, 4}}), 3, 0},
      {"body_shorter_than_stated", Concat({KzlHeader(kzm, 1), Be32(body.size() + 1), body}), 4, 0},
      {"stated_length_beyond_any_file", Concat({KzlHeader(kzm, 1), Be32(0xFFFFFFFFul), body}), 4, 0},
      {"block_entry_past_the_body", Concat({KzlHeader(kzm, 1), KzlRecord(entryPastEnd)}), 4, 0},
      {"block_entry_length_huge", Concat({KzlHeader(kzm, 1), KzlRecord(entryHuge)}), 4, 0},
      {"block_length_cut", Concat({KzlHeader(kzm, 1), KzlRecord(lengthCut)}), 4, 0},
      {"text_without_its_end", Concat({KzlHeader(kzm, 2), record, KzlRecord(textOpen)}), 4, 1},
      {"texts_missing", Concat({KzlHeader(kzm, 1), KzlRecord(noTexts)}), 4, 0},
  };
}

// The label becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KzlReaderFailure, testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Bodies written by hand: a block entry of n bytes followed by the rest of a default patch's body.
class KzlRecordBody : public KzlReader {
 protected:
  // The body of a default patch with block 0's entry replaced by the given bytes.
  static Bytes WithFirstEntry(const Bytes& entry) {
    const Bytes body = KzlBody(KZPL::CPatch());
    // The original entry is skipped as 4 length bytes plus the 130 bytes of block 0; the other
    // blocks and the texts follow unchanged.
    return Concat({Be32(entry.size()), entry, Bytes(body.begin() + 4 + 130, body.end())});
  }
  bool ReadBody(const Bytes& body) { return Read(Concat({KzlHeader(ImportTest::kSignatureKZM, 1), KzlRecord(body)})); }
};

// The three bytes replace indexes 0 to 2, and the rest of block 0 keeps its defaults. Block 1
// still starts at image index 130, so a short entry does not shift later blocks.
TEST_F(KzlRecordBody, ShortEntryChangesOnlyItsLeadingBytes) {
  ASSERT_TRUE(ReadBody(WithFirstEntry({0x11, 0x22, 0x33})));
  const ImportTest::Image image = ImageOf(Patch(0));
  const ImportTest::Image defaults = ImportTest::DefaultPatchImage();
  EXPECT_EQ(image[0], 0x11);
  EXPECT_EQ(image[2], 0x33);
  EXPECT_EQ(image[3], defaults[3]);
  EXPECT_EQ(image[129], defaults[129]);
  EXPECT_EQ(image[130], defaults[130]);
  EXPECT_EQ(Patch(0).GetSize(), 880);
}

TEST_F(KzlRecordBody, LongEntryIsCutToTheBlockAndSkippedWhole) {
  Bytes entry(140, 0x44);
  // Index 135 lies in the ten bytes beyond the block. They must be skipped as well: if reading
  // went on after 130 bytes, the next length would be 0x44444444 and the record would fail.
  entry[135] = 0x55;
  ASSERT_TRUE(ReadBody(WithFirstEntry(entry)));
  const ImportTest::Image image = ImageOf(Patch(0));
  EXPECT_EQ(image[129], 0x44);
  EXPECT_EQ(image[130], 0x00);  // COMP read from its own entry
  EXPECT_EQ(Patch(0).GetSize(), 880);
  EXPECT_EQ(Patch(0).GetName(), "INIT PATCH      ");
}

TEST_F(KzlRecordBody, EmptyEntriesAndTextsLeaveDefaults) {
  Bytes body;
  // One zero length for each of the 43 blocks, then four zero bytes for the memos. An entry of
  // length 0 is valid and leaves its block at the defaults.
  for (int b = 0; b < 43; ++b) body = Concat({body, Be32(0)});
  body = Concat({body, Bytes{0, 0, 0, 0}});
  ASSERT_TRUE(ReadBody(body));
  EXPECT_EQ(ImageOf(Patch(0)), ImportTest::DefaultPatchImage());
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(Patch(0).GetMemo(m), "") << m;
}

TEST_F(KzlRecordBody, BytesAfterTheTextsAreIgnored) {
  Bytes body = KzlBody(mFirst);
  body.push_back(0x7A);
  ASSERT_TRUE(ReadBody(body));
  EXPECT_EQ(Patch(0).GetMemo(4), "memo four");
}

TEST(KzlCodec, EncodedBodyHasTheFileFormatSize) {
  KZPL::CPatch patch;
  patch.SetMemo(2, "abc");
  const Bytes body = KzlBody(patch);
  EXPECT_EQ(body.size(), static_cast<std::size_t>(patch.GetFileFormatSize()));
  // 880 bytes of block data, 43 lengths of 4 bytes (172), the 3 letters of the memo and 4 closing
  // zero bytes: 1059 in all.
  EXPECT_EQ(body.size(), 880u + 172 + 3 + 4);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), Be32(130));
  KZPL::CPatch back;
  ASSERT_TRUE(KZPL::CPatchMid::ConvertToPrm(body.data(), body.size(), back));
  EXPECT_EQ(back.GetMemo(2), "abc");
}

TEST(KzlCodec, FileAccessStaysInsideItsBuffer) {
  unsigned char buffer[6] = {'a', 'b', 0, 'c', 'd', 'e'};
  // The cast to const picks the read-only form of the access, which is why SetString fails further
  // down.
  KZPL::CParameterMid::CFileAccess access(static_cast<const unsigned char*>(buffer), sizeof buffer);
  std::string text;
  EXPECT_TRUE(access.GetString(text));
  EXPECT_EQ(text, "ab");
  EXPECT_FALSE(access.GetString(text));  // "cde" has no end
  unsigned long value = 0;
  EXPECT_FALSE(access.Get4ByteValue(value));
  // Reading "ab" moved past its zero byte to 3. The two failed reads after it leave the position
  // alone: one finds no zero byte, the other needs 4 bytes where 3 are left.
  EXPECT_EQ(access.GetPosition(), 3u);
  EXPECT_FALSE(access.SetString("x"));  // read-only view

  unsigned char out[5] = {};
  KZPL::CParameterMid::CFileAccess writer(out, sizeof out);
  EXPECT_TRUE(writer.Set4ByteValue(0x01020304));
  // After the 4-byte value one byte is free. "x" needs two with its zero byte and is refused
  // whole, which leaves room for the empty text.
  EXPECT_FALSE(writer.SetString("x"));
  EXPECT_TRUE(writer.SetString(""));
  EXPECT_EQ(KZPL::CParameterMid::ReadParamSize(out), 0x01020304ul);
}

// The count of type t starts at byte 32 + 4 * t, high byte first, so type 31 ends at byte 159, the
// last of the header. Setting type 32 is ignored, and reading it gives 0.
TEST(KzlHeaderCounts, ThirtyTwoTypes) {
  KZPL::CDocumentHeader header;
  header.SetParamCount(0, 0x01020304);
  header.SetParamCount(31, 9);
  header.SetParamCount(32, 5);  // no such type
  EXPECT_EQ(header.GetData()[32], 0x01);
  EXPECT_EQ(header.GetData()[35], 0x04);
  EXPECT_EQ(header.GetParamCount(0), 0x01020304ul);
  EXPECT_EQ(header.GetParamCount(31), 9ul);
  EXPECT_EQ(header.GetData()[159], 9);
  EXPECT_EQ(header.GetParamCount(32), 0ul);
  EXPECT_EQ(KZPL::CFileDocument::GetParamSize(header.GetData() + 32), 0x01020304ul);
  // The length is given because the text starts with a zero byte and would otherwise be taken as
  // empty.
  std::istringstream two(std::string("\x00\x01", 2));
  // Too few bytes give 0, the same as a stated length of 0, and both cases end in code 3 above.
  EXPECT_EQ(KZPL::CFileDocument::ReadParamSize(two), 0ul);
}

// Patches are named by single letters, and Names joins the first letter of each, so an edit can be
// checked by comparing one short string.
class KzlEdit : public testing::Test {
 protected:
  void SetUp() override { Fill(mArray, {"a", "b", "c", "d"}); }
  static void Fill(KZPL::CConcreteParameterArray<KZPL::CPatch>& array, const std::vector<std::string>& names) {
    array.Resize(0);
    for (const std::string& name : names) {
      auto patch = std::make_unique<KZPL::CPatch>();
      patch->SetName(name);
      array.push_back(std::move(patch));
    }
  }
  static std::string Names(const KZPL::CConcreteParameterArray<KZPL::CPatch>& array) {
    std::string names;
    for (std::size_t i = 0; i < array.size(); ++i) names += array.GetAt(i)->GetName()[0];
    return names;
  }
  KZPL::CConcreteParameterArray<KZPL::CPatch> mArray;
  KZPL::CConcreteParameterArray<KZPL::CPatch> mOther;
};

TEST_F(KzlEdit, InitAndDelete) {
  mArray.GetAt(1)->SetMemo(1, "x");
  // Index 9 is out of range and skipped. Patch 1 returns to the default name, so it shows as "I",
  // and loses its memo.
  KZPL::CParameterMid::EditInit(mArray, {1, 9});
  EXPECT_EQ(Names(mArray), "aIcd");
  EXPECT_EQ(mArray.GetAt(1)->GetMemo(1), "");
  // The indexes refer to the array as it was before the call. The repeated 3 counts once and -1
  // and 7 are skipped, so "a" and "d" go.
  KZPL::CParameterMid::EditDelete(mArray, {3, 0, 3, -1, 7});
  EXPECT_EQ(Names(mArray), "Ic");
}

TEST_F(KzlEdit, ReplaceCyclesThroughTheSource) {
  Fill(mOther, {"x", "y"});
  // The source is taken by place in the selection, not by target index: 0 gets x, 1 gets y, and 3,
  // the third one chosen, starts again at x.
  KZPL::CParameterMid::EditReplace(mArray, mOther, {0, 1, 3});
  EXPECT_EQ(Names(mArray), "xycx");
  mOther.Resize(0);
  // An empty source leaves the array as it is; there is nothing to cycle through.
  KZPL::CParameterMid::EditReplace(mArray, mOther, {0});
  EXPECT_EQ(Names(mArray), "xycx");
}

TEST_F(KzlEdit, ExchangeInsertCopy) {
  // The chosen places swap from the outside in: 0 and 3 trade a and d, while the middle one, 2,
  // keeps c.
  KZPL::CParameterMid::EditExchange(mArray, {0, 2, 3});
  EXPECT_EQ(Names(mArray), "dbca");
  Fill(mOther, {"x", "y"});
  EXPECT_EQ(KZPL::CParameterMid::EditInsert(mArray, mOther, 1), 2);
  EXPECT_EQ(Names(mArray), "dxybca");
  // A position past the end appends. The result is the number of patches inserted, not where they
  // went.
  EXPECT_EQ(KZPL::CParameterMid::EditInsert(mArray, mOther, 99), 2);
  EXPECT_EQ(Names(mArray), "dxybcaxy");
  // The copy follows the order of the indexes, b from 3 and then d from 0, and replaces what the
  // target held.
  KZPL::CParameterMid::EditCopy(mArray, mOther, {3, 0});
  EXPECT_EQ(Names(mOther), "bd");
  // Source and target are the same array, so the chosen patches must be copied before the target
  // is emptied.
  KZPL::CParameterMid::EditCopy(mOther, mOther, {1});
  EXPECT_EQ(Names(mOther), "d");
}

}  // namespace
