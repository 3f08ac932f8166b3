/*
 * Checks how numbers, texts and whole patches become file bytes and are read back. Numbers take
 * four bytes with the highest first, and texts end with a zero byte. The record test puts both to
 * use: it converts a patch to a record body, compares that with one built by the test support, and
 * converts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "librarian/model/DocumentHeader.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/ParameterMid.h"
#include "tests/librarian/model/ModelTestSupport.h"
#include "tests/support/TestSupport.h"

using ModelTest::Bytes;

namespace {

TEST(FileAccessTest, WritesAndReadsBigEndianFieldsAndTexts) {
  // The fill value shows which bytes were written and which were left alone.
  Bytes buffer(16, 0xAA);
  CParameterMid::CFileAccess out(buffer.data(), buffer.size());
  EXPECT_TRUE(out.Set4ByteValue(0x0102A3F4));
  EXPECT_TRUE(out.SetString("ab"));
  EXPECT_TRUE(out.SetString(""));
  EXPECT_TRUE(out.Set4ByteValue(0xFFFFFFFFl));
  // Four bytes for the number, three for "ab" and its zero, one for the empty text and four for
  // the second number make 12.
  EXPECT_EQ(out.GetPosition(), 12u);
  // Seven letters and their zero need eight bytes where four are left. The comparison below shows
  // that nothing of the text was written.
  EXPECT_FALSE(out.SetString("toolong"));
  EXPECT_EQ(buffer, (Bytes{0x01, 0x02, 0xA3, 0xF4, 'a', 'b', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0xAA, 0xAA}));

  CParameterMid::CFileAccess in(buffer.data(), buffer.size());
  long value = 0;
  std::string text;
  EXPECT_TRUE(in.Get4ByteValue(&value));
  EXPECT_EQ(value, 0x0102A3F4);
  EXPECT_TRUE(in.GetString(&text));
  EXPECT_EQ(text, "ab");
  EXPECT_TRUE(in.GetString(&text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(in.Get4ByteValue(&value));
  // File fields are unsigned 32-bit.
  EXPECT_EQ(value, 0xFFFFFFFFl);
  // A text without its end stops at the end of the buffer; so does a value that does not fit.
  EXPECT_FALSE(in.GetString(&text));
  // Although the call fails, it hands over the four bytes it found and uses them up.
  EXPECT_EQ(text, "\xAA\xAA\xAA\xAA");
  EXPECT_EQ(in.GetRemaining(), 0u);
  EXPECT_FALSE(in.Get4ByteValue(&value));
  // A failed read sets the value to 0 instead of leaving the former one.
  EXPECT_EQ(value, 0);
}

TEST(FileAccessTest, IntegerFunctions) {
  unsigned char bytes[4] = {};
  CParameterMid::WriteInteger(bytes, 0x8E0800FFul);
  EXPECT_EQ(bytes[0], 0x8E);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(CParameterMid::ReadInteger(bytes), 0x8E0800FFul);
  EXPECT_EQ(CFileDocument::GetInteger(bytes), 0x8E0800FFul);

  KZTest::TempDir dir;
  {
    // The block ends the stream's life, so the bytes are in the file before it is read.
    std::ofstream out(dir / "ints", std::ios::binary);
    EXPECT_TRUE(CFileDocument::WriteInteger(out, 2190));
    EXPECT_TRUE(CFileDocument::WriteInteger(out, 0xFFFFFFFFul));
  }
  // 2190 is 8 * 256 + 142, thus 0x088E.
  EXPECT_EQ(KZTest::ReadBytes(dir / "ints"), (Bytes{0x00, 0x00, 0x08, 0x8E, 0xFF, 0xFF, 0xFF, 0xFF}));
  std::ifstream in(dir / "ints", std::ios::binary);
  EXPECT_EQ(CFileDocument::ReadInteger(in), 2190u);
  EXPECT_EQ(CFileDocument::ReadInteger(in), 0xFFFFFFFFul);
  // At the end of the stream the result is 0, the same as for a stored 0.
  EXPECT_EQ(CFileDocument::ReadInteger(in), 0u);
}

TEST(DocumentHeaderTest, CountsOfEachType) {
  CDocumentHeader header;
  header.SetParamCount(1, 200);
  header.SetParamCount(32, 0x01020304);
  // Types run from 1 to 32; counts for 0 and 33 are dropped and read back as 0.
  header.SetParamCount(0, 7);
  header.SetParamCount(33, 7);
  EXPECT_EQ(header.GetParamCount(1), 200u);
  EXPECT_EQ(header.GetParamCount(2), 0u);
  EXPECT_EQ(header.GetParamCount(32), 0x01020304u);
  EXPECT_EQ(header.GetParamCount(0), 0u);
  EXPECT_EQ(header.GetParamCount(33), 0u);
  const unsigned char* bytes = header.GetBytes();
  // The count of type n starts at byte 32 + 4 * (n - 1): type 1 takes bytes 32 to 35, type 32
  // takes 156 to 159.
  EXPECT_EQ(bytes[35], 200);
  EXPECT_EQ(bytes[156], 0x01);
  EXPECT_EQ(bytes[159], 0x04);
  // By that rule type 0 would fall on bytes 28 to 31, so this also shows that its count was not
  // written.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST(ParameterMidTest, RecordBodyOfAPatch) {
  ModelTest::CNoTemplate noTemplate;
  auto patch = ModelTest::MakePatch("BODY", 0x09, {"x", "", "yz", ""});
  // ConvertToFile is given no length, so the buffer must have the size the patch reports.
  Bytes body(patch->GetFileFormatSize());
  EXPECT_TRUE(CParameterMid().ConvertToFile(patch.get(), body.data()));
  EXPECT_EQ(body, ModelTest::Body({ModelTest::PatchImage("BODY", 0x09)}, {"x", "", "yz", ""}));

  CPatch read;
  EXPECT_TRUE(CParameterMid().ConvertToPrm(body.data(), body.size(), &read));
  EXPECT_EQ(ModelTest::Image(read), ModelTest::PatchImage("BODY", 0x09));
  EXPECT_EQ(read.GetMemo(3), "yz");

  // A body of another layout leaves the patch as it was.
  const Bytes other = ModelTest::Body({Bytes(100, 1)}, {"new", "", "", ""});
  // The block has 100 bytes instead of the 2178 of a patch. The memos behind it must not be taken
  // over either.
  EXPECT_FALSE(CParameterMid().ConvertToPrm(other.data(), other.size(), &read));
  EXPECT_EQ(ModelTest::Image(read), ModelTest::PatchImage("BODY", 0x09));
  EXPECT_EQ(read.GetMemo(1), "x");
}

}  // namespace
