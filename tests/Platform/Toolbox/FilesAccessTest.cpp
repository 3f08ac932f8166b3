// Creating, opening, reading, writing and deleting files.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/Platform/Toolbox/FilesTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using FilesTest::SpecIn;

// GoogleTest builds a new fixture object for each test, so each one works in a TempDir of its own
// and the name "f" can be used again without clashes.
class FileAccess : public ::testing::Test {
 protected:
  // The canonical form has symbolic links resolved, so paths built from mFolder are spelled the
  // same way however the temporary folder was reached.
  void SetUp() override { mFolder = fs::canonical(mDir.Path()); }

  // Uses EXPECT and not ASSERT because ASSERT macros need a function returning void. A failed open
  // is therefore recorded, but the test goes on with whatever refNum holds.
  FSIORefNum Open(const FSSpec& spec, SInt8 permission) {
    FSIORefNum refNum = 0;
    EXPECT_EQ(FSpOpenDF(&spec, permission, &refNum), noErr);
    return refNum;
  }

  KZTest::TempDir mDir;
  fs::path mFolder;
};

TEST_F(FileAccess, CreateWriteReadBack) {
  const FSSpec spec = SpecIn(mFolder, "data.bin");
  ASSERT_EQ(FSpCreate(&spec, FourCC("KZML"), FourCC("pref"), smSystemScript), noErr);
  EXPECT_EQ(FSpCreate(&spec, 0, 0, smSystemScript), dupFNErr);
  // The refused second create must leave the first file in place and still empty.
  EXPECT_EQ(fs::file_size(mFolder / "data.bin"), 0u);

  const FSIORefNum refNum = Open(spec, fsRdWrPerm);
  // The count works both ways: it goes in as the bytes wanted and comes back as the bytes moved,
  // so it has to be set again before each call.
  SInt32 count = 5;
  ASSERT_EQ(FSWrite(refNum, &count, "hello"), noErr);
  EXPECT_EQ(count, 5);
  SInt32 eof = -1;
  ASSERT_EQ(GetEOF(refNum, &eof), noErr);
  EXPECT_EQ(eof, 5);

  // Writing left the mark at 5, so it has to go back before there is anything to read. Three bytes
  // from offset 1 are "ell", which leaves the mark at 4 with only "o" ahead.
  ASSERT_EQ(SetFPos(refNum, fsFromStart, 1), noErr);
  char buffer[16] = {};
  count = 3;
  ASSERT_EQ(FSRead(refNum, &count, buffer), noErr);
  EXPECT_EQ(std::string(buffer, 3), "ell");
  count = 10;  // more than is left
  // A short read reports eofErr yet still delivers what was there: 10 asked for, 1 received. A
  // caller must look at count as well as at the result.
  EXPECT_EQ(FSRead(refNum, &count, buffer), eofErr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(buffer[0], 'o');
  ASSERT_EQ(FSClose(refNum), noErr);
  EXPECT_EQ(KZTest::ReadText(mFolder / "data.bin"), "hello");

  // Creator and type were accepted and are not kept.
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdCreator, 0u);
  EXPECT_EQ(info.fdType, 0u);
  EXPECT_EQ(FSpSetFInfo(&spec, &info), noErr);
}

TEST_F(FileAccess, PositionsAndLength) {
  KZTest::WriteText(mFolder / "f", "0123456789");
  const FSIORefNum refNum = Open(SpecIn(mFolder, "f"), fsRdWrPerm);
  struct Case {
    SInt16 mode;
    SInt32 offset;
    OSErr result;
    SInt32 mark;
  };
  // The cases share one open file and each starts from the mark the one before it left, so their
  // order matters: 4, then 4 + 2 = 6, then 6 - 6 = 0. From the end, 10 - 1 = 9. fsAtMark ignores
  // its offset, so 99 moves nothing.
  const std::vector<Case> cases = {
      {fsFromStart, 4, noErr, 4},    {fsFromMark, 2, noErr, 6}, {fsFromMark, -6, noErr, 0},
      {fsFromLEOF, -1, noErr, 9},    {fsAtMark, 99, noErr, 9},  {fsFromLEOF, 0, noErr, 10},
      {fsFromStart, 11, eofErr, 10},  // a mark past the end stops at the end
      {fsFromStart, -1, posErr, 10},  // a mark before the start is refused
      {fsFromMark, -11, posErr, 10}, {7, 0, paramErr, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " offset " << c.offset);
    EXPECT_EQ(SetFPos(refNum, c.mode, c.offset), c.result);
    // Starts at a value that no case expects, so a GetFPos that stored nothing would be noticed.
    SInt32 mark = -1;
    ASSERT_EQ(GetFPos(refNum, &mark), noErr);
    EXPECT_EQ(mark, c.mark);
  }

  // Shortening pulls the mark back to the new end; lengthening fills with zeros.
  ASSERT_EQ(SetEOF(refNum, 3), noErr);
  SInt32 value = -1;
  ASSERT_EQ(GetFPos(refNum, &value), noErr);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(SetEOF(refNum, 5), noErr);
  ASSERT_EQ(GetEOF(refNum, &value), noErr);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(SetEOF(refNum, -1), paramErr);
  ASSERT_EQ(FSClose(refNum), noErr);
  // The length is passed because a string made from the bare literal would end at the first zero
  // byte.
  EXPECT_EQ(KZTest::ReadText(mFolder / "f"), std::string("012\0\0", 5));
}

TEST_F(FileAccess, PermissionsAndReferenceNumbers) {
  KZTest::WriteText(mFolder / "f", "abc");
  const FSSpec spec = SpecIn(mFolder, "f");

  const FSIORefNum reader = Open(spec, fsRdPerm);
  SInt32 count = 1;
  EXPECT_EQ(FSWrite(reader, &count, "x"), wrPermErr);
  // Changing the length counts as writing, so a read-only number is refused here too.
  EXPECT_EQ(SetEOF(reader, 0), wrPermErr);

  // An open reader does not keep a writer out; only a second writer meets a limit.
  const FSIORefNum writer = Open(spec, fsWrPerm);
  FSIORefNum second = 0;
  EXPECT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &second), opWrErr);  // one writer at a time
  const FSIORefNum shared = Open(spec, fsRdWrShPerm);         // unless it shares
  EXPECT_NE(reader, writer);
  EXPECT_NE(writer, shared);

  // Three numbers are still open on the file here. The same call succeeds further down, once all
  // of them are closed.
  EXPECT_EQ(FSpDelete(&spec), fBsyErr);  // an open file stays
  for (const FSIORefNum refNum : {reader, writer, shared}) ASSERT_EQ(FSClose(refNum), noErr);

  // A closed or never given number reaches nothing.
  char buffer[4];
  count = 1;
  EXPECT_EQ(FSRead(reader, &count, buffer), rfNumErr);
  EXPECT_EQ(FSClose(reader), rfNumErr);
  count = 1;
  EXPECT_EQ(FSWrite(1, &count, "x"), rfNumErr);  // not the process's standard output
  // The writer is closed by now as well, so the expected paramErr also shows that a negative count
  // is refused before the number is looked up.
  count = -1;
  EXPECT_EQ(FSRead(writer, &count, buffer), paramErr);
  EXPECT_EQ(FSpOpenDF(&spec, 9, &second), paramErr);

  ASSERT_EQ(FSpDelete(&spec), noErr);
  EXPECT_FALSE(fs::exists(mFolder / "f"));
  EXPECT_EQ(FSpDelete(&spec), fnfErr);
}

TEST_F(FileAccess, FoldersAndMissingItems) {
  fs::create_directories(mFolder / "dir" / "inner");
  FSIORefNum refNum = 0;
  const FSSpec folder = SpecIn(mFolder, "dir");
  const FSSpec missing = SpecIn(mFolder, "missing");

  EXPECT_EQ(FSpOpenDF(&folder, fsRdPerm, &refNum), notAFileErr);
  EXPECT_EQ(FSpOpenDF(&missing, fsRdPerm, &refNum), fnfErr);
  FInfo info;
  EXPECT_EQ(FSpGetFInfo(&missing, &info), fnfErr);
  // Asked for file information, a folder counts as not found, whereas opening it gives
  // notAFileErr.
  EXPECT_EQ(FSpGetFInfo(&folder, &info), fnfErr);
  EXPECT_EQ(FSpDelete(&folder), fBsyErr);  // not empty

  // A folder that has gone since its ID was given.
  const FSSpec inInner = SpecIn(mFolder / "dir" / "inner", "new");
  // inInner was made while the folder existed, so it now carries an ID whose folder is gone.
  // Removing "inner" also empties "dir", which lets the later delete succeed.
  fs::remove(mFolder / "dir" / "inner");
  EXPECT_EQ(FSpCreate(&inInner, 0, 0, smSystemScript), dirNFErr);
  EXPECT_EQ(FSpOpenDF(&inInner, fsRdPerm, &refNum), dirNFErr);
  ASSERT_EQ(FSpDelete(&folder), noErr);

  SInt32 createdId = 0;
  const FSSpec made = SpecIn(mFolder, "made");
  ASSERT_EQ(FSpDirCreate(&made, smSystemScript, &createdId), noErr);
  // The ID handed back belongs to the new folder itself, not to the parent it was made in.
  EXPECT_EQ(createdId, FilesTest::DirIdOf(mFolder / "made"));
  EXPECT_EQ(FSpDirCreate(&made, smSystemScript, &createdId), dupFNErr);
}

}  // namespace
