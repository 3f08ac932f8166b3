/*
 * Pins the behaviour of the patch model, from raw block storage up to arrays of patches and the
 * GetDiff comparison. Table-driven tests wrap each case in SCOPED_TRACE, so a failure names the
 * case it came from. Contents are mostly checked through a 2178-byte image whose first 16 bytes
 * are the name, while memos are read separately. Tests that build patches with the MakePatch or
 * Fill helpers create a CNoTemplate first and keep it in scope until they end.
 */
#include <gtest/gtest.h>

#include "librarian/model/Clipboard.h"
#include "librarian/model/Data.h"
#include "tests/librarian/model/ModelTestSupport.h"

using namespace ModelTest;

namespace {

// One SetBlock call and its outcome. A storedCount of 0 means that no byte may change, and
// storedFrom then has no effect.
struct SetBlockCase {
  const char* what;
  int blockSize;
  int dataSize;
  int offset;
  bool resize;
  int expectedReturn;
  int expectedSize;
  int storedFrom;  // first byte changed
  int storedCount;
};

// The return value counts the bytes that did not fit: 300 bytes at offset 2000 of a 2178-byte
// block store 178 and return 122. A negative offset, or one at or past the end, stores nothing.
// With resize the block takes the size of the data before the offset applies, so 8 bytes at offset
// 4 leave four zero bytes, four stored ones and a return value of 4.
TEST(BlockTest, SetBlockStoresWhatFitsAndReturnsTheRest) {
  const SetBlockCase cases[] = {
      {"all fits", 2178, 242, 0, false, 0, 2178, 0, 242},
      {"runs past the end", 2178, 300, 2000, false, 122, 2178, 2000, 178},
      {"offset at the end", 2178, 10, 2178, false, 10, 2178, 0, 0},
      {"offset past the end", 2178, 10, 5000, false, 10, 2178, 0, 0},
      {"negative offset", 2178, 10, -1, false, 10, 2178, 0, 0},
      {"resize grows", 10, 20, 0, true, 0, 20, 0, 20},
      {"resize cuts", 30, 5, 0, true, 0, 5, 0, 5},
      {"resize then offset", 0, 8, 4, true, 4, 8, 4, 4},
      {"empty data", 16, 0, 3, false, 0, 16, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CBlock block;
    // The fill differs from both the data byte and zero, so the loop below can tell kept, stored
    // and added bytes apart.
    block.assign(static_cast<size_t>(c.blockSize), 0xEE);
    const Bytes data(static_cast<size_t>(c.dataSize), 0x11);
    EXPECT_EQ(block.SetBlock(data.data(), c.dataSize, c.offset, c.resize), c.expectedReturn);
    // A wrong size has to end the test here, because the loop indexes the block up to
    // expectedSize.
    ASSERT_EQ(static_cast<int>(block.size()), c.expectedSize);
    for (int i = 0; i < c.expectedSize; ++i) {
      const bool stored = i >= c.storedFrom && i < c.storedFrom + c.storedCount;
      // Bytes a resize added are zero, not the former fill.
      const unsigned char untouched = i < c.blockSize ? 0xEE : 0x00;
      ASSERT_EQ(block[static_cast<size_t>(i)], stored ? 0x11 : untouched) << "byte " << i;
    }
  }
}

struct SetNameCase {
  const char* what;
  std::string name;
  std::string expected;  // 16 bytes
};

// Bytes below 20H and from 80H up become spaces, while 7FH is kept. A replaced byte still takes
// its place, so a, tab, 7FH, E9H, z turns into a, space, 7FH, space, z and then padding.
TEST(PatchTest, SetNameFiltersPadsAndCuts) {
  // The last text needs its explicit length of 5, since a plain literal would stop at the zero
  // byte.
  const SetNameCase cases[] = {
      {"short", "abc", "abc             "},
      {"twenty characters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
      {"exactly sixteen", "0123456789abcdef", "0123456789abcdef"},
      {"empty", "", "                "},
      {"tab, 7FH and E9H", std::string("a\t\x7F\xE9z"), std::string("a \x7F z           ")},
      {"control bytes and 80H", std::string("\x01\x1F\x20\x80\xFF", 5), "                "},
      {"zero byte inside", std::string("ab\0cd", 5), "ab cd           "},
  };
  CNoTemplate noTemplate;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old name fills all 16 places with a visible character, so anything left of it would show
    // where padding is expected.
    auto patch = MakePatch("XXXXXXXXXXXXXXXX", 0x33);
    patch->SetName(c.name);
    EXPECT_EQ(patch->GetName(), c.expected);
    // The rest of the image is left alone.
    const Bytes image = Image(*patch);
    EXPECT_EQ(image[16], 0x33);
    EXPECT_EQ(image.size(), 2178u);
  }
}

// Filtering happens in SetName, not on reading: a zero byte and E9H that arrive through
// CopyFromBuffer come back unchanged.
TEST(PatchTest, GetNameGivesTheBytesAsTheyAre) {
  CNoTemplate noTemplate;
  Bytes image = PatchImage("AB");
  image[2] = 0x00;
  image[15] = 0xE9;
  CPatch patch;
  patch.Initialize();
  patch.CopyFromBuffer(image.data());
  EXPECT_EQ(patch.GetName(), std::string("AB\0", 3) + std::string(12, ' ') + "\xE9");
}

// Without Initialize there are no blocks, and neither CopyFromBuffer nor SetName creates them. The
// copied bytes are dropped and the name reads as 16 spaces.
TEST(PatchTest, AnUninitialisedPatchHoldsNothing) {
  CPatch patch;
  EXPECT_TRUE(patch.GetBlockTypes().empty());
  const Bytes image = PatchImage("NEW", 0x44);
  patch.CopyFromBuffer(image.data());
  EXPECT_TRUE(patch.GetBlockTypes().empty());
  patch.SetName("NAME");
  EXPECT_EQ(patch.GetName(), std::string(16, ' '));
  // Count of block type 0 and the four memo ends.
  EXPECT_EQ(patch.GetFileFormatSize(), 8u);
}

TEST(PatchTest, CopyToBufferAndBackKeepTheImage) {
  CNoTemplate noTemplate;
  Bytes image(2178);
  // The pattern repeats only after 128 bytes, so data shifted by a 242-byte piece would not match.
  // Byte 19, for example, is 133 & 7FH = 5.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>(i * 7 & 0x7F);
  CPatch patch;
  patch.Initialize();
  patch.CopyFromBuffer(image.data());
  EXPECT_EQ(Image(patch), image);
  // FFH cannot occur in the masked pattern, so a byte that CopyToBuffer leaves out would show.
  Bytes out(2178, 0xFF);
  patch.CopyToBuffer(out.data());
  EXPECT_EQ(out, image);
}

// The W functions divide the single 2178-byte block into nine pieces of 242 bytes; piece 8 starts
// at 1936 and ends exactly at 2178.
TEST(PatchTest, TablesOfTheLayout) {
  CPatch patch;
  EXPECT_EQ(patch.GetBlockTypeCount(), 1);
  EXPECT_EQ(patch.GetMode(), 1);
  EXPECT_EQ(patch.GetBlockSize(0), 2178);
  EXPECT_EQ(CPatch::GetBlockSizeS(0), 2178);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(patch.GetBlockCount(k), 1) << k;
    EXPECT_EQ(CPatch::GetBlockSizeW(k), 242) << k;
    EXPECT_EQ(CPatch::GetBlockOffsetW(k), 242 * k) << k;
  }
  // Outside the tables nothing is read past them.
  for (int bad : {-1, 9, 1000}) {
    EXPECT_EQ(patch.GetBlockCount(bad), 0);
    EXPECT_EQ(CPatch::GetBlockSizeW(bad), 0);
    EXPECT_EQ(CPatch::GetBlockOffsetW(bad), 0);
  }
  EXPECT_EQ(CPatch::GetBlockSizeS(1), 0);
  EXPECT_EQ(CPatch::GetBlockSizeS(-1), 0);
}

// With empty memos the size is 12 bytes above the image. Each memo character adds one, so ab, c,
// an empty memo and defg add 7 and give 2197.
TEST(PatchTest, FileFormatSizeCountsBlocksAndMemos) {
  CNoTemplate noTemplate;
  EXPECT_EQ(MakePatch("P")->GetFileFormatSize(), 2190u);
  EXPECT_EQ(MakePatch("P", 0, {"a"})->GetFileFormatSize(), 2191u);
  EXPECT_EQ(MakePatch("P", 0, {"ab", "c", "", "defg"})->GetFileFormatSize(), 2197u);
}

TEST(ParameterArrayTest, ResizeWithoutTemplateMakesInitPatches) {
  CNoTemplate noTemplate;
  CConcreteParameterArray<CPatch> array;
  array.Resize(3);
  ASSERT_EQ(array.size(), 3u);
  Bytes expected = PatchImage("INIT PATCH");
  for (const CParameter* parameter : array) {
    const auto* patch = dynamic_cast<const CPatch*>(parameter);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->GetName(), "INIT PATCH      ");
    EXPECT_EQ(Image(*patch), expected);
    for (int memo = 1; memo <= 4; ++memo) EXPECT_EQ(patch->GetMemo(memo), "");
  }
}

// Resizing to the current size must keep the same patch objects, hence the pointer comparison.
// After a cut to 2, growing to 3 gives a fresh patch and not the former C.
TEST(ParameterArrayTest, ResizeCutsAndKeeps) {
  CNoTemplate noTemplate;
  CConcreteParameterArray<CPatch> array;
  Fill(array, {"A", "B", "C", "D"});
  const CParameter* second = array[1];
  array.Resize(4);
  EXPECT_EQ(Names(array), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(array[1], second);
  array.Resize(2);
  EXPECT_EQ(Names(array), (std::vector<std::string>{"A", "B"}));
  array.Resize(3);
  EXPECT_EQ(Names(array), (std::vector<std::string>{"A", "B", "INIT PATCH"}));
  array.Resize(0);
  EXPECT_TRUE(array.empty());
}

TEST(ParameterArrayTest, CopiesAreDeep) {
  CNoTemplate noTemplate;
  CConcreteParameterArray<CPatch> array;
  Fill(array, {"A", "B"});
  array.GetAt(0)->SetMemo(2, "memo");

  CConcreteParameterArray<CPatch> copy(array);
  CConcreteParameterArray<CPatch> assigned;
  Fill(assigned, {"X", "Y", "Z"});
  assigned = array;
  for (const CConcreteParameterArray<CPatch>* other : {&copy, &assigned}) {
    ASSERT_EQ(Names(*other), (std::vector<std::string>{"A", "B"}));
    // Equal names could also come from shared objects, so the pointers must differ too.
    EXPECT_NE((*other)[0], array[0]);
    EXPECT_EQ(other->GetAt(0)->GetMemo(2), "memo");
  }
  for (CConcreteParameterArray<CPatch>* other : {&copy, &assigned}) {
    other->GetAt(0)->SetName("CHANGED");
    other->GetAt(0)->SetMemo(2, "other");
    EXPECT_EQ(Names(array)[0], "A");
    EXPECT_EQ(array.GetAt(0)->GetMemo(2), "memo");
  }
  // Assigning a shorter and then a longer array.
  CConcreteParameterArray<CPatch> one;
  Fill(one, {"ONE"});
  assigned = one;
  EXPECT_EQ(Names(assigned), (std::vector<std::string>{"ONE"}));
  assigned = array;
  EXPECT_EQ(Names(assigned), (std::vector<std::string>{"A", "B"}));

  // Self-assignment must not clear the array before its contents have been copied.
  auto& self = assigned;
  assigned = self;
  EXPECT_EQ(Names(assigned), (std::vector<std::string>{"A", "B"}));
}

// Clone returns a CParameter, so the cast checks that the concrete type survived. Renaming the
// clone then shows that the two share no image.
TEST(ParameterArrayTest, CloneOfAPatchIsAPatch) {
  CNoTemplate noTemplate;
  auto patch = MakePatch("ORIGINAL", 0x21, {"1", "2", "3", "4"});
  const std::unique_ptr<CParameter> copy = patch->Clone();
  auto* const clone = dynamic_cast<CPatch*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Image(*clone), Image(*patch));
  for (int memo = 1; memo <= 4; ++memo) EXPECT_EQ(clone->GetMemo(memo), patch->GetMemo(memo));
  clone->SetName("CLONE");
  EXPECT_EQ(patch->GetName(), "ORIGINAL        ");
}

TEST(ClipboardTest, InitializeEmptiesIt) {
  CNoTemplate noTemplate;
  CClipboard clipboard;
  Fill(*clipboard.GetParameterArray(), {"A", "B"});
  clipboard.Initialize();
  EXPECT_TRUE(clipboard.GetParameterArray()->empty());
  CData data;
  EXPECT_EQ(data.GetParameterArray(0), data.GetParameterArray(7));
}

// Memo numbers 0 and 5 are ignored on writing and read as empty. The unchanged size shows that the
// text did not land in another memo either.
TEST(ParameterTest, MemosOutsideOneToFourAreNotThere) {
  CNoTemplate noTemplate;
  auto patch = MakePatch("P");
  patch->SetMemo(0, "zero");
  patch->SetMemo(5, "five");
  EXPECT_EQ(patch->GetMemo(0), "");
  EXPECT_EQ(patch->GetMemo(5), "");
  EXPECT_EQ(patch->GetFileFormatSize(), 2190u);
}

// The texts go into the name for column 5 and into the memos for every other column; the two rows
// decide ties.
struct DiffCase {
  const char* what;
  int column;
  std::string mine;
  std::string theirs;
  unsigned int row;
  unsigned int otherRow;
  bool reverse;
  int expected;
};

// Text is compared without regard to case first, and case decides only between otherwise equal
// texts: abc comes before ABD, although a is 61H and A is 41H, but after ABC. Identical texts fall
// back to the rows, and reverse flips just that fallback, so rows 3 and 7 give -1, or 1 when
// reversed. Column 0 uses the rows alone and ignores reverse.
TEST(ParameterTest, GetDiffOrders) {
  const DiffCase cases[] = {
      {"names abc and ABD", 5, "abc", "ABD", 0, 1, false, -1},
      {"names abc and ABC: lower case is larger", 5, "abc", "ABC", 0, 1, false, 1},
      {"names ABC and abc", 5, "ABC", "abc", 0, 1, false, -1},
      {"identical names give the row order", 5, "SAME", "SAME", 3, 7, false, -1},
      {"identical names, later row", 5, "SAME", "SAME", 7, 3, false, 1},
      {"identical names, same row", 5, "SAME", "SAME", 4, 4, false, 0},
      {"identical names, reversed rows", 5, "SAME", "SAME", 3, 7, true, 1},
      {"reverse does not turn the text order", 5, "abc", "abd", 7, 3, true, -1},
      {"bytes from 80H are large", 5, "\xE9", "z", 0, 1, false, 1},
      {"column 0 is the row order", 0, "B", "A", 2, 5, false, -1},
      {"column 0 ignores reverse", 0, "B", "A", 2, 5, true, -1},
      {"column 0 later row", 0, "A", "A", 9, 5, false, 1},
      {"memo 1", 1, "apple", "Banana", 0, 1, false, -1},
      {"memo 4", 4, "b", "A", 0, 1, false, 1},
      {"shorter memo is smaller", 2, "ab", "abc", 5, 1, false, -1},
      {"empty memo is smallest", 3, "", "a", 5, 1, false, -1},
      {"case-equal memos", 1, "Memo", "MEMO", 0, 1, false, 1},
      {"unknown column compares empty texts", 6, "b", "a", 1, 2, false, -1},
      {"unknown column reversed", 9, "b", "a", 1, 2, true, 1},
  };
  CNoTemplate noTemplate;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool byName = c.column == 5;
    // All four memos get the same text, so one case form serves columns 1 to 4, and the shared
    // name P cannot influence the result.
    auto mine = byName ? MakePatch(c.mine) : MakePatch("P", 0, {c.mine, c.mine, c.mine, c.mine});
    auto theirs = byName ? MakePatch(c.theirs) : MakePatch("P", 0, {c.theirs, c.theirs, c.theirs, c.theirs});
    EXPECT_EQ(mine->GetDiff(c.column, theirs.get(), c.row, c.otherRow, c.reverse), c.expected);
  }
}

}  // namespace
