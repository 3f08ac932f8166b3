/*
 * Checks saving and loading of library files down to their bytes, and the message a failure
 * leaves. A file is a header of 160 bytes followed by records, each a four-byte size and a body
 * with the block count, the block size, the block and the memos. The fixture gives a test its own
 * folder, a document and a catcher for the last message code. The later tests reuse it for the
 * initial file, whose first patch is the template for new patches.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "librarian/model/FileDocument.h"
#include "librarian/model/InitialFileDocument.h"
#include "tests/librarian/model/ModelTestSupport.h"
#include "tests/support/FileFailures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"

using namespace ModelTest;
namespace fs = std::filesystem;

namespace {

// The codes as LastCode gives them, with -1 as long as no message was shown. The others are
// message table codes: wrong file type, file not loaded, file not saved.
enum { kNoMessage = -1, kBadType = 3, kNotLoaded = 4, kNotSaved = 5 };

// Works in a temporary folder of its own, so a test can check the complete list of files there.
class LibraryFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (mDir / name).string(); }
  // Returns the full path, so that a call can stand directly as the argument of ReadDocument.
  std::string Write(const std::string& name, const Bytes& bytes) const {
    KZTest::WriteBytes(mDir / name, bytes);
    return PathOf(name);
  }
  // The files of the folder, so that a failed save is seen to leave nothing behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mDir.Path())) names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no fixed order, so they are sorted for comparing.
    std::sort(names.begin(), names.end());
    return names;
  }
  CConcreteParameterArray<CPatch>& Patches() { return *mDocument.GetParameterArray(); }
  // A named pipe in the folder that hands over these bytes.
  std::string Feed(const std::string& name, const Bytes& bytes) {
    // The feeder is kept in the fixture because it has to live until the document has read the
    // pipe.
    mFeeders.push_back(std::make_unique<KZTest::CPipeFeeder>(mDir / name, bytes));
    return mFeeders.back()->Path().string();
  }

  CNoTemplate mNoTemplate;
  CMessageCatcher mMessages;
  KZTest::TempDir mDir;
  CFileDocument mDocument;
  // Declared after mDir and therefore destroyed before it, so the feeders end while their folder
  // still exists.
  std::vector<std::unique_ptr<KZTest::CPipeFeeder>> mFeeders;
};

TEST_F(LibraryFileTest, AnEmptyListIsTheHeaderAlone) {
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("empty.mql")));
  // The signature with its version digits takes 20 bytes.
  Bytes expected{'M', 'Q', 'L', 'L', 'i', 'b', 'r', 'a', 'r', 'i', 'a', 'n', 'F', 'i', 'l', 'e', '0', '0', '0', '1'};
  // Blanks fill the signature up to byte 32. The 32 counts of four bytes behind it, all 0 for an
  // empty list, end the header at byte 160.
  expected.resize(32, ' ');
  expected.resize(160, 0);
  EXPECT_EQ(KZTest::ReadBytes(mDir / "empty.mql"), expected);
  EXPECT_EQ(mMessages.LastCode(), kNoMessage);
}

TEST_F(LibraryFileTest, RecordsOfTwoPatches) {
  auto first = MakePatch("FIRST", 0x05, {"a"});
  auto second = MakePatch("SECOND", 0x7F);
  Patches().push_back(first->Clone());
  Patches().push_back(second->Clone());
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("two.mql")));

  Bytes expected = Header(2);
  // The three numbers are the record size 2191, one block, and the block size 2178. The size
  // counts what follows it: 4 + 4 + 2178 + 5 bytes of memos.
  Append(expected, {0x00, 0x00, 0x08, 0x8F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x08, 0x82});
  Append(expected, PatchImage("FIRST", 0x05));
  // The letter a with its zero, then one zero for each of the three empty memos.
  Append(expected, {0x61, 0x00, 0x00, 0x00, 0x00});
  // Four empty memos take four bytes, one less than in the first record, so the size is 2190.
  Append(expected, {0x00, 0x00, 0x08, 0x8E, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x08, 0x82});
  Append(expected, PatchImage("SECOND", 0x7F));
  Append(expected, {0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(KZTest::ReadBytes(mDir / "two.mql"), expected);
  EXPECT_EQ(expected.size(), 160u + 4 + 2191 + 4 + 2190);
}

TEST_F(LibraryFileTest, ReadsBackWhatItWrites) {
  // An empty memo between others, a tab and bytes above 0x7F must all come back unchanged.
  Patches().push_back(MakePatch("ONE", 0x01, {"memo 1", "", "memo\t3", "\xE9\xFF"}));
  Patches().push_back(MakePatch("TWO", 0x02));
  Patches().push_back(MakePatch("THREE", 0x03, {"", "", "", "last"}));
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("round.mql")));

  CFileDocument other;
  // Five former patches against three in the file show that reading replaces the list and does not
  // just overwrite its start.
  Fill(*other.GetParameterArray(), {"OLD1", "OLD2", "OLD3", "OLD4", "OLD5"});
  ASSERT_TRUE(other.ReadDocument(PathOf("round.mql")));
  const auto& read = *other.GetParameterArray();
  ASSERT_EQ(read.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Image(*read.GetAt(i)), Image(*Patches().GetAt(i)));
    for (int memo = 1; memo <= 4; ++memo) EXPECT_EQ(read.GetAt(i)->GetMemo(memo), Patches().GetAt(i)->GetMemo(memo));
  }
  EXPECT_EQ(mMessages.LastCode(), kNoMessage);
}

TEST_F(LibraryFileTest, AZeroByteEndsAMemo) {
  // The length 5 is needed: without it the string would end at the zero byte and the test would
  // have nothing to cut off.
  Patches().push_back(MakePatch("P", 0, {std::string("ab\0cd", 5), "second"}));
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("zero.mql")));
  CFileDocument other;
  ASSERT_TRUE(other.ReadDocument(PathOf("zero.mql")));
  // The memos that follow are not shifted.
  EXPECT_EQ(other.GetParameterArray()->GetAt(0)->GetMemo(1), "ab");
  EXPECT_EQ(other.GetParameterArray()->GetAt(0)->GetMemo(2), "second");
  // 2190 is the record body with four empty memos; "ab" adds 2 bytes and "second" adds 6. The
  // bytes behind the zero, "cd", are not written.
  EXPECT_EQ(KZTest::ReadBytes(mDir / "zero.mql").size(), 160u + 4 + 2190 + 2 + 6);
}

// One file with what reading it must give. Message and list together tell how far the reading
// came.
struct ReadCase {
  const char* what;
  Bytes file;
  bool expected;
  int message;
  std::vector<std::string> names;  // the list afterwards; the list before holds OLD
};

// A complete record, size included, that the reader accepts. The tests build their files from it
// and spoil single places.
Bytes Good(const std::string& name, const std::vector<std::string>& memos = {"", "", "", ""}) {
  return Record(Body({PatchImage(name)}, memos));
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) Append(all, part);
  return all;
}

// Takes the bytes by value, so the caller's stay whole. The size must not exceed the present one,
// or zeros would be added instead of bytes cut.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// The position must lie inside the bytes, as it is not checked.
Bytes WithByte(Bytes bytes, size_t at, unsigned char value) {
  bytes[at] = value;
  return bytes;
}

std::vector<ReadCase> ReadCases() {
  const Bytes one = Good("ONE");
  const Bytes twoBlocks = Record(Body({PatchImage("X"), PatchImage("Y")}, {"", "", "", ""}));
  Bytes blanksAsZeros = Header(0);
  // Bytes 20 to 31 are the blanks behind the signature. They count as part of it, so zeros there
  // make the file one of another type.
  std::fill(blanksAsZeros.begin() + 20, blanksAsZeros.begin() + 32, 0);
  Bytes otherTypes = Join({Header(1), one});
  otherTypes[39] = 5;  // count of type 2
  // The last byte of the count of type 32. Only the count of type 1 decides how many records are
  // read here.
  otherTypes[159] = 9;
  Bytes noMemos;
  Append32(noMemos, 1);
  // States the block size of a patch, but the body ends right behind the block, without a single
  // memo byte.
  Append32(noMemos, 2178);
  Append(noMemos, PatchImage("BARE"));
  Bytes openMemo = Body({PatchImage("OPEN")}, {"m1"});
  // Two letters without a zero byte, so the second memo runs to the end of the record.
  openMemo.push_back('x');
  openMemo.push_back('y');
  Bytes shortBlock;
  Append32(shortBlock, 1);
  // Claims 2178 bytes where the record holds 100.
  Append32(shortBlock, 2178);
  Append(shortBlock, Bytes(100, 0));
  Bytes countOnly;
  Append32(countOnly, 1);
  Bytes hugeSize = Header(1);
  // Claims nearly 4 GB where 64 bytes follow, so the size in a file cannot be relied on for how
  // much there is to read.
  Append32(hugeSize, 0xFFFFFFF0ul);
  Append(hugeSize, Bytes(64, 0));

  // A refused header leaves the former list, so OLD stays. Once the header is accepted the list is
  // emptied and filled record by record, so a later failure keeps the patches read before it. A
  // missing, cut or zero record size and a wrong layout give kBadType; a record whose bytes end
  // early gives kNotLoaded. The block must have exactly 2178 bytes, which 2000 and 2179 miss.
  // Missing memos, surplus memos and bytes behind the last record do no harm.
  return {
      {"no bytes", {}, false, kBadType, {"OLD"}},
      {"159 bytes of header", Cut(Header(0), 159), false, kBadType, {"OLD"}},
      {"version 0002", WithByte(Header(0), 19, '2'), false, kBadType, {"OLD"}},
      {"zero bytes instead of blanks", blanksAsZeros, false, kBadType, {"OLD"}},
      {"lower-case signature", WithByte(Header(0), 0, 'm'), false, kBadType, {"OLD"}},
      {"header with count 0", Header(0), true, kNoMessage, {}},
      {"header with count 1 and no record", Header(1), false, kBadType, {}},
      {"count 3 with two records", Join({Header(3), one, Good("TWO")}), false, kBadType, {"ONE", "TWO"}},
      {"half a record size", Join({Header(2), one, Bytes{0x00, 0x00}}), false, kBadType, {"ONE"}},
      {"record size 0", Join({Header(2), one, Bytes{0, 0, 0, 0}}), false, kBadType, {"ONE"}},
      {"record one byte short",
       Join({Header(2), one, Cut(Good("TWO"), Good("TWO").size() - 1)}),
       false,
       kNotLoaded,
       {"ONE"}},
      {"record size far beyond the file", hugeSize, false, kNotLoaded, {}},
      {"two blocks", Join({Header(2), one, twoBlocks}), false, kBadType, {"ONE"}},
      {"no block", Join({Header(1), Record(Body({}, {"", "", "", ""}))}), false, kBadType, {}},
      {"block of 2000 bytes", Join({Header(1), Record(Body({Bytes(2000, 0)}, {"", "", "", ""}))}), false, kBadType, {}},
      {"block of 2179 bytes", Join({Header(1), Record(Body({Bytes(2179, 0)}, {"", "", "", ""}))}), false, kBadType, {}},
      {"block larger than its record", Join({Header(1), Record(shortBlock)}), false, kBadType, {}},
      {"block count alone", Join({Header(1), Record(countOnly)}), false, kBadType, {}},
      {"memos missing", Join({Header(1), Record(noMemos)}), true, kNoMessage, {"BARE"}},
      {"last memo without its end", Join({Header(1), Record(openMemo)}), true, kNoMessage, {"OPEN"}},
      {"counts of other types", otherTypes, true, kNoMessage, {"ONE"}},
      {"bytes after the last record", Join({Header(1), one, Bytes(10, 0x55)}), true, kNoMessage, {"ONE"}},
      {"more memos than four", Join({Header(1), Good("MANY", {"1", "2", "3", "4", "5"})}), true, kNoMessage, {"MANY"}},
  };
}

TEST_F(LibraryFileTest, ReadingGoodAndBadFiles) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.what);
    // The document is used again for the next case, so the list is set anew; otherwise a case
    // would start with the patches of the one before.
    Fill(Patches(), {"OLD"});
    // Without this a good file would show the message of the case before it.
    mMessages.Clear();
    EXPECT_EQ(mDocument.ReadDocument(Write("case.mql", c.file)), c.expected);
    EXPECT_EQ(mMessages.LastCode(), c.message);
    EXPECT_EQ(Names(Patches()), c.names);
    // Every patch read has the patch layout.
    for (const CParameter* parameter : Patches()) {
      // These must hold before the block is indexed, hence ASSERT.
      ASSERT_EQ(parameter->GetBlockTypes().size(), 1u);
      ASSERT_EQ(parameter->GetBlockTypes()[0].size(), 1u);
      EXPECT_EQ(parameter->GetBlockTypes()[0][0].size(), 2178u);
    }
  }
}

TEST_F(LibraryFileTest, MemosOfUnusualRecords) {
  Bytes openMemo = Body({PatchImage("OPEN")}, {"m1"});
  openMemo.push_back('x');
  openMemo.push_back('y');
  ASSERT_TRUE(mDocument.ReadDocument(Write("open.mql", Join({Header(1), Record(openMemo)}))));
  const CPatch& patch = *Patches().GetAt(0);
  EXPECT_EQ(patch.GetMemo(1), "m1");
  // A memo without its zero byte is taken up to the end of the record, and the memos not stored
  // are empty.
  EXPECT_EQ(patch.GetMemo(2), "xy");
  EXPECT_EQ(patch.GetMemo(3), "");
  EXPECT_EQ(patch.GetMemo(4), "");
}

TEST_F(LibraryFileTest, AFileThatIsNotThere) {
  Fill(Patches(), {"OLD"});
  EXPECT_FALSE(mDocument.ReadDocument(PathOf("missing.mql")));
  EXPECT_EQ(mMessages.LastCode(), kNotLoaded);
  // The file is opened before the list is touched, so a failure there loses nothing.
  EXPECT_EQ(Names(Patches()), (std::vector<std::string>{"OLD"}));
}

// A folder cannot be opened as a file; a pipe cannot tell its size, so its bytes are taken as they come;
// a file larger than memory is read no further than its records go.
TEST_F(LibraryFileTest, ReadingWhatIsNoPlainFile) {
  const Bytes two = Join({Header(2), Good("ONE"), Good("TWO")});
  // A header with one record whose size claims nearly 4 GB, and nothing behind it.
  Bytes endless = Header(1);
  Append32(endless, 0xFFFFFFF0ul);
  const struct {
    const char* what;
    // Called just before the reading, so that a pipe or folder comes into being for its own case
    // alone.
    std::function<std::string()> make;
    bool expected;
    int message;
    std::vector<std::string> names;
  } cases[] = {
      {"a folder", [&] { return mDir.Path().string(); }, false, kNotLoaded, {"OLD"}},
      {"a folder named like a library file",
       [&] {
         fs::create_directory(mDir / "folder.mql");
         return PathOf("folder.mql");
       },
       false,
       kNotLoaded,
       {"OLD"}},
      {"a pipe with a library file", [&] { return Feed("good.pipe", two); }, true, kNoMessage, {"ONE", "TWO"}},
      {"a pipe with an empty list", [&] { return Feed("empty.pipe", Header(0)); }, true, kNoMessage, {}},
      {"a pipe with a cut record",
       [&] { return Feed("cut.pipe", Cut(two, two.size() - 1)); },
       false,
       kNotLoaded,
       {"ONE"}},
      {"a pipe with a record larger than anything it holds",
       [&] { return Feed("endless.pipe", endless); },
       false,
       kNotLoaded,
       {}},
      {"a pipe with no library file", [&] { return Feed("other.pipe", Bytes(300, 'x')); }, false, kBadType, {"OLD"}},
      {"a file larger than memory",
       [&] {
         const std::string path = PathOf("huge.mql");
         // Starts the file with the header and the huge record size. An empty path afterwards
         // tells the loop that the file could not be made.
         KZTest::WriteBytes(path, endless);
         if (!KZTest::MakeSparseFile(path)) return std::string();
         return path;
       },
       false,
       kNotLoaded,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(Patches(), {"OLD"});
    mMessages.Clear();
    const std::string path = c.make();
    if (path.empty()) continue;  // no file system here holds so large a file
    EXPECT_EQ(mDocument.ReadDocument(path), c.expected);
    EXPECT_EQ(mMessages.LastCode(), c.message);
    EXPECT_EQ(Names(Patches()), c.names);
    // Ends the feeder of this case before the next one starts.
    mFeeders.clear();
  }
}

TEST_F(LibraryFileTest, ReadingLeavesTheUndoCopy) {
  Fill(Patches(), {"BEFORE"});
  // The undo copy is made before reading, which must neither refill it nor end its readiness. Undo
  // then puts BEFORE in place of the patch from the file.
  mDocument.CopyToUndoBuffer(1);
  ASSERT_TRUE(mDocument.ReadDocument(Write("one.mql", Join({Header(1), Good("READ")}))));
  EXPECT_TRUE(mDocument.GetUndoReady(1));
  mDocument.Undo();
  EXPECT_EQ(Names(Patches()), (std::vector<std::string>{"BEFORE"}));
}

TEST_F(LibraryFileTest, SavingReplacesTheFormerFile) {
  Fill(Patches(), {"NEW1", "NEW2"});
  // The former file is longer than the new one, 5000 bytes against 4548, so a remainder of it
  // would show in the size.
  const std::string path = Write("doc.mql", Bytes(5000, 0x42));
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(mDocument.WriteDocument(path));
  // A record with empty memos takes 2194 bytes: the size field of 4 and the body of 2190.
  EXPECT_EQ(KZTest::ReadBytes(path).size(), 160u + 2 * 2194);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The permissions set on the former file must survive the save, although its content is
  // replaced.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // No temporary file may be left beside the saved one.
  EXPECT_EQ(Files(), (std::vector<std::string>{"doc.mql"}));
  EXPECT_EQ(mMessages.LastCode(), kNoMessage);
}

TEST_F(LibraryFileTest, SavingThroughALinkWritesTheFileItNames) {
  Fill(Patches(), {"LINKED"});
  const std::string target = Write("target.mql", Bytes(10, 1));
  fs::create_symlink(target, mDir / "link.mql");
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("link.mql")));
  // The link must still be a link. Putting a new file at its path would cut it off from the target
  // and leave the target with its old bytes.
  EXPECT_TRUE(fs::is_symlink(mDir / "link.mql"));
  EXPECT_EQ(KZTest::ReadBytes(target).size(), 160u + 2194);
}

// Saves that must go through: through a link whether or not its file exists yet, names up to the longest
// the file system allows, and a folder where the file may be written but no file created (written in place).
TEST_F(LibraryFileTest, SavesWhereTheFileMayBeWritten) {
  fs::create_directory(mDir / "other");
  // A name of this length leaves no room for a suffix, so a temporary name made by adding to it
  // would be refused.
  const std::string longest(255, 'n');
  // The cases run one after another in the same folder. The second case of 255 bytes therefore
  // uses the file name of the first.
  const struct {
    const char* what;
    std::string save;    // the path saved to, relative to the folder
    std::string target;  // the file that must hold the list afterwards
    std::function<void()> arrange;
  } cases[] = {
      {"a name of 246 bytes", std::string(242, 'n') + ".mql", std::string(242, 'n') + ".mql", [] {}},
      {"a name of 255 bytes", longest, longest, [] {}},
      {"a name of 255 bytes over a former file", longest, longest,
       [&] { KZTest::WriteBytes(mDir / longest, Bytes(10, 1)); }},
      {"a link to a file not there yet", "dangling.mql", "other/new.mql",
       [&] { fs::create_symlink(mDir / "other" / "new.mql", mDir / "dangling.mql"); }},
      {"a relative link to a file not there yet", "relative.mql", "other/relative-new.mql",
       [&] { fs::create_symlink("other/relative-new.mql", mDir / "relative.mql"); }},
      {"a link to a link to a file not there yet", "chain.mql", "other/chained.mql",
       [&] {
         // A relative link counts from the folder it lies in, so this one names other/chained.mql.
         // Resolving it from the folder of the first link would put the file in the wrong place.
         fs::create_symlink("chained.mql", mDir / "other" / "middle.mql");
         fs::create_symlink(mDir / "other" / "middle.mql", mDir / "chain.mql");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    Fill(Patches(), {"SAVED"});
    mMessages.Clear();
    EXPECT_TRUE(mDocument.WriteDocument(PathOf(c.save)));
    EXPECT_EQ(mMessages.LastCode(), kNoMessage);
    ASSERT_TRUE(fs::is_regular_file(mDir / c.target));
    EXPECT_EQ(KZTest::ReadBytes(mDir / c.target).size(), 160u + 2194);
    // Where the two paths differ, the path saved to is a link and must have stayed one.
    if (c.save != c.target) {
      EXPECT_TRUE(fs::is_symlink(mDir / c.save));
    }
  }
  // Nothing else was left in the folders.
  EXPECT_EQ(Files().size(), 6u);
  // Expected here are new.mql, relative-new.mql, middle.mql and chained.mql. The outer folder
  // holds two plain files, three links and this folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(mDir / "other"), fs::directory_iterator()), 4);
}

TEST_F(LibraryFileTest, SavesInAFolderWhereNoFileMayBeCreated) {
  // The folder is closed to new files; its file may still be written, or not even that.
  fs::permissions(mDir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  // Both files must be saved before the folder is closed, as nothing can be created in it
  // afterwards.
  fs::create_directory(mDir / "closed");
  Fill(Patches(), {"FORMER"});
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("closed/open.mql")));
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("closed/locked.mql")));
  const Bytes former = KZTest::ReadBytes(mDir / "closed" / "locked.mql");
  ::chmod(PathOf("closed/open.mql").c_str(), 0666);
  ::chmod(PathOf("closed/locked.mql").c_str(), 0444);
  ::chmod(PathOf("closed").c_str(), 0555);

  Fill(Patches(), {"NEW1", "NEW2"});
  const auto save = [&](const std::string& name) {
    // Permission bits do not hold back root, so the save runs as an ordinary user. The outcome has
    // to fit into one number: 100, which is none of the message codes used here, for a save that
    // went through, otherwise the code of the message.
    return KZTest::RunAsOrdinaryUser([&] {
      mMessages.Clear();
      return mDocument.WriteDocument(PathOf(name)) ? 100 : mMessages.LastCode();
    });
  };
  // No new file can be created here, so this save must write into the existing file.
  EXPECT_EQ(save("closed/open.mql"), 100);
  EXPECT_EQ(save("closed/locked.mql"), kNotSaved);
  // There is neither a file to write into nor permission to create one.
  EXPECT_EQ(save("closed/new.mql"), kNotSaved);
  ::chmod(PathOf("closed").c_str(), 0755);

  CFileDocument read;
  ASSERT_TRUE(read.ReadDocument(PathOf("closed/open.mql")));
  EXPECT_EQ(Names(*read.GetParameterArray()), (std::vector<std::string>{"NEW1", "NEW2"}));
  // A refused save must leave the bytes of the locked file as they were.
  EXPECT_EQ(KZTest::ReadBytes(mDir / "closed" / "locked.mql"), former);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(mDir / "closed")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // Neither new.mql nor a temporary file may have appeared.
  EXPECT_EQ(names, (std::vector<std::string>{"locked.mql", "open.mql"}));
}

TEST_F(LibraryFileTest, ASaveThatFailsHalfWayKeepsTheFormerFile) {
  Fill(Patches(), {"FORMER"});
  ASSERT_TRUE(mDocument.WriteDocument(PathOf("doc.mql")));
  const Bytes former = KZTest::ReadBytes(mDir / "doc.mql");

  // Eight patches need 160 + 8 * 2194 = 17712 bytes, far more than the limit below. Two records
  // still fit into 6000 bytes and the third does not, so the save fails after it has begun to
  // write.
  Fill(Patches(), {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"});
  bool saved = true;
  {
    // The limit holds for this block alone, so the checks and the second save run without it.
    KZTest::StFileSizeLimit limit(6000);
    ASSERT_TRUE(limit.IsActive());
    saved = mDocument.WriteDocument(PathOf("doc.mql"));
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(mMessages.LastCode(), kNotSaved);
  // The former file must be whole, so it may not be overwritten before the new bytes are complete.
  EXPECT_EQ(KZTest::ReadBytes(mDir / "doc.mql"), former);
  EXPECT_EQ(Files(), (std::vector<std::string>{"doc.mql"}));

  // Once there is room again the same save goes through.
  mMessages.Clear();
  EXPECT_TRUE(mDocument.WriteDocument(PathOf("doc.mql")));
  EXPECT_EQ(KZTest::ReadBytes(mDir / "doc.mql").size(), 160u + 8 * 2194);
}

TEST_F(LibraryFileTest, ASaveThatCannotStart) {
  Fill(Patches(), {"P"});
  // The folder has gone.
  EXPECT_FALSE(mDocument.WriteDocument(PathOf("gone/doc.mql")));
  EXPECT_EQ(mMessages.LastCode(), kNotSaved);

  // A folder stands where the file should go: it is neither replaced nor emptied.
  mMessages.Clear();
  fs::create_directory(mDir / "folder.mql");
  // A file inside the folder shows whether the save removed or emptied it.
  KZTest::WriteBytes(mDir / "folder.mql" / "inside", Bytes{1, 2, 3});
  EXPECT_FALSE(mDocument.WriteDocument(PathOf("folder.mql")));
  EXPECT_EQ(mMessages.LastCode(), kNotSaved);
  EXPECT_EQ(KZTest::ReadBytes(mDir / "folder.mql" / "inside"), (Bytes{1, 2, 3}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"folder.mql"}));
}

// Uses the same folder, message catcher and byte builders. These tests load the shared initial
// document, not mDocument.
class InitialFileTest : public LibraryFileTest {};

TEST_F(InitialFileTest, TheBuiltFileHoldsThePlainTemplate) {
  // Relies on no template being loaded when the test starts, although the initial document is
  // shared between tests.
  EXPECT_EQ(InitialFileDocument().GetInitialParameter(1), nullptr);
  ASSERT_TRUE(InitialFileDocument().ReadInitialFile(KZ_INITIAL_DATA_FILE));
  EXPECT_TRUE(InitialFileDocument().IsLoaded());
  const auto& templates = *InitialFileDocument().GetDocument().GetParameterArray();
  ASSERT_EQ(templates.size(), 1u);
  const CPatch& first = *templates.GetAt(0);
  // The name comes back with blanks up to 16 characters, while Names in the other tests is
  // compared without them.
  EXPECT_EQ(first.GetName(), "INIT PATCH      ");
  EXPECT_EQ(Image(first), PatchImage("INIT PATCH"));
  for (int memo = 1; memo <= 4; ++memo) EXPECT_EQ(first.GetMemo(memo), "");
  // The template handed out is the first patch of the document itself, not a copy, so it must not
  // be changed or deleted by the caller.
  EXPECT_EQ(InitialFileDocument().GetInitialParameter(1), &first);
  // The whole file is compared, so a surplus byte or another count in the header is found too.
  EXPECT_EQ(KZTest::ReadBytes(KZ_INITIAL_DATA_FILE), Join({Header(1), Good("INIT PATCH")}));
}

TEST_F(InitialFileTest, NewPatchesCopyTheTemplate) {
  const std::string path =
      Write("template.mql",
            Join({Header(2), Record(Body({PatchImage("TEMPLATE", 0x2A)}, {"t1", "t2", "t3", "t4"})), Good("SECOND")}));
  ASSERT_TRUE(InitialFileDocument().ReadInitialFile(path));
  CConcreteParameterArray<CPatch> array;
  // New patches are made from the first patch of the file with its block and memos; SECOND plays
  // no part.
  array.Resize(3);
  ASSERT_EQ(array.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Image(*array.GetAt(i)), PatchImage("TEMPLATE", 0x2A));
    EXPECT_EQ(array.GetAt(i)->GetMemo(1), "t1");
    EXPECT_EQ(array.GetAt(i)->GetMemo(4), "t4");
  }
  // Compares addresses: the array must hold copies, as it would otherwise share a patch with the
  // initial document.
  EXPECT_NE(array[0], InitialFileDocument().GetInitialParameter(1));
}

TEST_F(InitialFileTest, RefusedTemplates) {
  // A file without patches is a proper library file, so reading it shows no message, but it offers
  // no template and is refused all the same.
  const struct {
    const char* what;
    Bytes file;
    int message;
  } cases[] = {
      {"no patch", Header(0), kNoMessage},
      {"block of 2000 bytes", Join({Header(1), Record(Body({Bytes(2000, 0)}, {"", "", "", ""}))}), kBadType},
      {"no such file", {}, kNotLoaded},
      {"not a library file", Bytes(300, 'x'), kBadType},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mMessages.Clear();
    // The case expected to give kNotLoaded gets a path at which nothing was written; the others
    // overwrite one file.
    const std::string path = c.message == kNotLoaded ? PathOf("missing.mql") : Write("bad.mql", c.file);
    EXPECT_FALSE(InitialFileDocument().ReadInitialFile(path));
    EXPECT_FALSE(InitialFileDocument().IsLoaded());
    // After a refusal no template may be left, not even part of the bad file.
    EXPECT_EQ(InitialFileDocument().GetInitialParameter(1), nullptr);
    EXPECT_EQ(mMessages.LastCode(), c.message);
    CConcreteParameterArray<CPatch> array;
    array.Resize(1);
    // Without a template a new patch is still made, with the plain name INIT PATCH.
    EXPECT_EQ(Names(array), (std::vector<std::string>{"INIT PATCH"}));
  }
}

}  // namespace
