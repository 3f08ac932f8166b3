// The importer's patch model, the KZ-MAX image layout and the converters' default image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "librarian/import/Data.h"
#include "librarian/import/KZMaxImage.h"
#include "librarian/import/Patch.h"
#include "tests/librarian/import/ImportTestSupport.h"

namespace {

using ImportTest::Image;

// An offset from the start of an 880-byte patch image and the byte expected there. It serves both
// the unpacked image, where wide fields are 7-bit pairs, and the stored table, where they are
// plain two-byte numbers.
struct SByteCase {
  int offset;
  int value;
};

// The first and last byte of every default table, and the bytes that tell neighbouring tables apart.
const SByteCase kDefaultBytes[] = {
    {0, 0x00},   {2, 0x00},   {10, 0x3C},  {129, 0x14},               // FX1: FX2's head, type cleared
    {130, 0x00}, {135, 0x3C}, {138, 0x32},                            // COMP
    {139, 0x00}, {143, 0x64},                                         // WAH
    {144, 0x00}, {155, 0x02}, {156, 0x00},                            // LOOP FX
    {157, 0x00},                                                      // PRE LOOP FX
    {158, 0x00}, {160, 0x04}, {165, 0x00},                            // OD/DS
    {166, 0x00}, {186, 0x05}, {187, 0x64}, {205, 0x00},               // PREAMP/SPEAKER
    {206, 0x00}, {209, 0x14}, {218, 0x14},                            // EQUALIZER
    {219, 0x00}, {221, 0x16}, {238, 0x00}, {258, 0x55}, {319, 0x01},  // FX2 rows +0, +19, +39, +100
    {339, 0x14}, {419, 0x01}, {438, 0x0A},                            // FX2 rows +120, +200, last
    {439, 0x00}, {442, 0x03}, {443, 0x10}, {464, 0x64},               // DELAY
    {465, 0x00}, {473, 0x64},                                         // CHORUS
    {474, 0x00}, {476, 0x02}, {477, 0x18}, {482, 0x05}, {483, 0x64},  // REVERB
    {484, 0x01}, {489, 0x00}, {490, 0x50}, {493, 0x00},               // MASTER
    {494, 0x00}, {495, 0x00},                                         // AMP CTL SW, SW2
    {496, 0x00}, {503, 0x0B}, {504, 0x0C}, {505, 0x07}, {509, 0x0D},  // FX CHAIN
    {510, 'I'},  {519, 'H'},  {520, ' '},  {525, ' '},                // NAME
    {526, 0x01}, {527, 0x00}, {528, 0x01}, {529, 0x04},               // CTL PEDAL, EXP PEDAL SW
    {530, 0x01}, {532, 0x64},                                         // EXP PEDAL
    {533, 0x00}, {536, 0x11}, {541, 0x00}, {545, 0x04}, {549, 0x01},  // first KZ-4 assign
    {652, 0x00}, {655, 0x11}, {668, 0x01},                            // last KZ-4 assign
    {669, 0x32},                                                      // ASSIGN INPUT SENS
    {670, 0x00}, {673, 0x22}, {678, 0x07}, {682, 0x08}, {686, 0x01},  // first KZ-MAX assign
    {857, 0x00}, {860, 0x22}, {865, 0x07}, {873, 0x01},               // last KZ-MAX assign
    {874, 0x01}, {876, 0x64}, {877, 0x01}, {879, 0x64},               // ASSIGN EXP1, CC#7
};

// A patch that was just constructed must already be complete, without a call to Initialize. The
// table samples block edges, so a default table that is one byte too long or short shows up as a
// shift in the blocks after it.
TEST(KZMaxImage, NewPatchHoldsEveryBlockDefault) {
  const KZPL::CPatch patch;
  EXPECT_EQ(patch.GetSize(), 880);
  const Image image = ImportTest::DefaultPatchImage();
  for (const SByteCase& c : kDefaultBytes) {
    EXPECT_EQ(image[static_cast<std::size_t>(c.offset)], c.value) << "offset " << c.offset;
  }
  EXPECT_EQ(std::string(image.begin() + 510, image.begin() + 526), "INIT PATCH      ");
  // The 14 chain entries at 496 to 509 are not in counting order: 11 and 12 stand between 6 and 7.
  const Image::value_type chain[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 7, 8, 9, 10, 13};
  EXPECT_EQ(std::memcmp(image.data() + 496, chain, sizeof chain), 0);
}

// The running offset is the sum of the sizes before a block, so a gap or an overlap fails at the
// first block it affects. The patch's own block sizes are checked against the place table too,
// since the two must agree.
TEST(KZMaxImage, BlocksTileTheImageInTableOrder) {
  const KZPL::CPatch patch;
  int offset = 0;
  for (int b = 0; b < KZPL::kKZMaxBlockCount; ++b) {
    EXPECT_EQ(KZPL::kKZMaxBlockPlaces[static_cast<std::size_t>(b)].offset, offset) << "block " << b;
    EXPECT_EQ(static_cast<int>(patch.GetBlock(b).GetSize()), KZPL::kKZMaxBlockPlaces[static_cast<std::size_t>(b)].size);
    offset += static_cast<int>(patch.GetBlock(b).GetSize());
  }
  EXPECT_EQ(offset, 880);
  // Fixed points inside the tiling: blocks 20 to 27 are eight 17-byte assigns from 533 to 668,
  // block 28 is the single byte 669, and blocks 29 to 40 are twelve more assigns from 670 to 873.
  EXPECT_EQ(KZPL::kKZMaxBlockPlaces[20].offset, 533);
  EXPECT_EQ(KZPL::kKZMaxBlockPlaces[27].offset, 533 + 17 * 7);
  EXPECT_EQ(KZPL::kKZMaxBlockPlaces[29].offset, 670);
  EXPECT_EQ(KZPL::kKZMaxBlockPlaces[40].offset, 670 + 17 * 11);
  EXPECT_EQ(KZPL::kKZMaxBlockPlaces[42].offset, 877);
}

// The count of 69 is 9 pairs before the assigns, then three per assign at +2, +4 and +6: 8 * 3 =
// 24 at indexes 9 to 32 and 12 * 3 = 36 at indexes 33 to 68.
TEST(KZMaxImage, PairFieldsAreTheSixtyNineNamed) {
  const auto& pairs = KZPL::kKZMaxPairOffsets;
  EXPECT_EQ(pairs.front(), 351);
  EXPECT_EQ(pairs[8], 489);
  EXPECT_EQ(pairs[9], 535);                    // first KZ-4 assign +2
  EXPECT_EQ(pairs[32], 533 + 17 * 7 + 6);      // last KZ-4 assign +6
  EXPECT_EQ(pairs[33], 672);                   // first KZ-MAX assign +2
  EXPECT_EQ(pairs.back(), 670 + 17 * 11 + 6);  // last KZ-MAX assign +6
}

// The converters' image after unpacking: the block defaults but for three reverb bytes.
TEST(KZMaxImage, InitPatchKZMaxDiffersFromTheDefaultsOnlyInTheReverb) {
  const Image defaults = ImportTest::DefaultPatchImage();
  const Image init = ImportTest::ConverterImage();
  for (int i = 0; i < 880; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    // These three offsets are left out here and checked by value below, in both images, so a
    // change on either side is noticed.
    if (i == 476 || i == 477 || i == 482) continue;
    EXPECT_EQ(init[u], defaults[u]) << "offset " << i;
  }
  EXPECT_EQ(init[476], 0x04);
  EXPECT_EQ(init[477], 0x1B);
  EXPECT_EQ(init[482], 0x08);
  EXPECT_EQ(defaults[476], 0x02);
  EXPECT_EQ(defaults[477], 0x18);
  EXPECT_EQ(defaults[482], 0x05);
  // DELAY time 400 and MASTER 80 as 7-bit pairs.
  EXPECT_EQ(init[442], 0x03);
  EXPECT_EQ(init[443], 0x10);
  EXPECT_EQ(init[489], 0x00);
  EXPECT_EQ(init[490], 0x50);
}

// A stored pair counts 256 per high byte, an unpacked one 128. The delay time 400 is 0x01 0x90
// here (256 + 144) and 0x03 0x10 after unpacking (3 * 128 + 16); target 145 is 0x00 0x91 here and
// 0x01 0x11 there. The three reverb bytes are single-byte fields and read the same in both forms.
TEST(KZMaxImage, StoredImageHoldsTwoByteFieldsAsPlainNumbers) {
  const auto& stored = KZPL::gaucInitPatchKZMax;
  const SByteCase kStored[] = {
      {442, 0x01}, {443, 0x90},  // 400
      {435, 0x01}, {436, 0x90},  // 400
      {447, 0x00}, {448, 0x64},  // 100
      {489, 0x00}, {490, 0x50},  // 80
      {535, 0x00}, {536, 0x91},  // KZ-4 assign target 145
      {672, 0x00}, {673, 0xA2},  // KZ-MAX assign target 162
      {676, 0x00}, {677, 0x01},  // maximum 1
      {476, 0x04}, {477, 0x1B}, {482, 0x08},
  };
  for (const SByteCase& c : kStored) {
    EXPECT_EQ(stored[static_cast<std::size_t>(c.offset)], c.value) << "offset " << c.offset;
  }
}

TEST(KZMaxImage, InitPatchKZMaxTouchesOnlyItsImage) {
  // Three images in a row filled with a marker. Initializing the middle one may change bytes 880
  // to 1759, so the last byte before it and the first after it must still hold 0xEE.
  std::vector<unsigned char> images(3 * 880, 0xEE);
  KZPL::InitPatchKZMax(images.data(), 1);
  const Image init = ImportTest::ConverterImage();
  EXPECT_TRUE(std::equal(init.begin(), init.end(), images.begin() + 880));
  EXPECT_EQ(images[879], 0xEE);
  EXPECT_EQ(images[1760], 0xEE);
  // The arguments are image index, offset and value: image 2, offset 5 is byte 2 * 880 + 5 = 1765.
  KZPL::WriteOutPatches(images.data(), 2, 5, 0x42);
  EXPECT_EQ(images[1765], 0x42);
  EXPECT_EQ(KZPL::ReadOutPatches(images.data(), 2, 5), 0x42);
}

// The text given to SetName and the 16 characters GetName must return for it.
struct SNameCase {
  const char* label;
  std::string text;
  std::string name;
};

class KZMaxPatchName : public testing::TestWithParam<SNameCase> {};

// Short names are padded with blanks and long ones cut at 16. The tab, 0x80 and 0xE9 each turn
// into one blank, so the characters after them keep their places, while 0x7F passes unchanged. The
// size check shows that the name block never grows or shrinks with the text.
TEST_P(KZMaxPatchName, IsSixteenPrintableCharacters) {
  KZPL::CPatch patch;
  patch.SetName(GetParam().text);
  EXPECT_EQ(patch.GetName(), GetParam().name);
  EXPECT_EQ(patch.GetSize(), 880);
}

INSTANTIATE_TEST_SUITE_P(Cases, KZMaxPatchName,
                         testing::Values(SNameCase{"short", "ab", "ab              "},
                                         SNameCase{"empty", "", "                "},
                                         SNameCase{"long", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
                                         SNameCase{"tab", "a\tb", "a b             "},
                                         SNameCase{"high", std::string("x\x80y\xE9", 4), "x y             "},
                                         SNameCase{"delete kept", "\x7F~}", "\x7F~}             "}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so the label "delete kept" has to become
                           // "delete_kept".
                           std::string name = info.param.label;
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

TEST(KZMaxPatch, CopyFromBufferAndBackGivesTheSameImage) {
  Image image{};
  // Neighbouring bytes differ and stay within 7 bits, so a shifted block would show. Offset 512,
  // inside the name, gets (512 * 7 + 3) & 0x7F = 3, a control character: the buffer copy must
  // carry it over as it is, without the replacement SetName does.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<unsigned char>((i * 7 + 3) & 0x7F);
  KZPL::CPatch patch;
  patch.CopyFromBuffer(image.data());
  Image back{};
  patch.CopyToBuffer(back.data());
  EXPECT_EQ(back, image);
  EXPECT_EQ(patch.GetBlock(KZPL::kBlockName).GetData()[0], image[510]);
}

TEST(KZMaxPatch, InitializeRestoresDefaultsAndEmptiesMemos) {
  KZPL::CPatch patch;
  patch.SetMemo(1, "one");
  patch.SetMemo(4, "four");
  // FX2 spans offsets 219 to 438, which is 220 bytes. Resizing it to 2 takes 218 bytes off the
  // patch, so Initialize has to restore the block's length as well as its contents.
  patch.GetBlock(KZPL::kBlockFX2).SetBlock(reinterpret_cast<const unsigned char*>("\x01\x02"), 2, true);
  EXPECT_EQ(patch.GetSize(), 880 - 218);
  patch.Initialize();
  EXPECT_EQ(patch.GetSize(), 880);
  EXPECT_EQ(patch.GetMemo(1), "");
  EXPECT_EQ(patch.GetMemo(4), "");
  Image image{};
  patch.CopyToBuffer(image.data());
  EXPECT_EQ(image, ImportTest::DefaultPatchImage());
}

// Valid memo numbers run from 1 to 4. The size is that of a patch with four empty memos; had
// "zero" or "five" been kept, it would be four bytes larger for each.
TEST(KZMaxPatch, MemosOutsideOneToFourAreEmptyAndNotStored) {
  KZPL::CPatch patch;
  patch.SetMemo(0, "zero");
  patch.SetMemo(5, "five");
  EXPECT_EQ(patch.GetMemo(0), "");
  EXPECT_EQ(patch.GetMemo(5), "");
  EXPECT_EQ(patch.GetFileFormatSize(), 880 + 4 * 43 + 4);
}

TEST(KZMaxPatch, FileFormatSizeCountsBlocksAndTexts) {
  KZPL::CPatch patch;
  patch.SetMemo(1, "ab");
  patch.SetMemo(3, "c");
  // 880 data bytes, 172 = 4 * 43 for the 43 blocks, 3 characters of text, and one byte for each of
  // the four memos whether it holds text or not.
  EXPECT_EQ(patch.GetFileFormatSize(), 880 + 172 + 3 + 4);
}

TEST(KZMaxBlock, SetBlockWithAndWithoutResize) {
  KZPL::CBlock block;
  const unsigned char data[] = {1, 2, 3, 4, 5};
  block.SetBlock(data, 3, true);
  ASSERT_EQ(block.GetSize(), 3u);
  // Just three bytes are left from data + 2, so without the resize flag the length must be limited
  // to the block's size before reading; copying five would run past the array.
  block.SetBlock(data + 2, 5, false);  // longer: only the block's own length is taken
  EXPECT_EQ(block.GetBytes(), (std::vector<unsigned char>{3, 4, 5}));
  block.SetBlock(data, 1, false);  // shorter: the rest stays
  EXPECT_EQ(block.GetBytes(), (std::vector<unsigned char>{1, 4, 5}));
  block.SetBlock(data, 5, true);
  EXPECT_EQ(block.GetBytes(), (std::vector<unsigned char>{1, 2, 3, 4, 5}));
  block.SetBlock(data, 0, true);
  EXPECT_EQ(block.GetSize(), 0u);
}

TEST(KZMaxPatch, CloneAndCopiesAreIndependent) {
  KZPL::CPatch patch;
  patch.SetName("first");
  patch.SetMemo(2, "memo");
  // The clone is owned by the caller and seen through the base type. The original is changed after
  // cloning, so a shared block or memo would show the new text in the clone.
  std::unique_ptr<KZPL::CParameter> clone = patch.Clone();
  patch.SetName("second");
  patch.SetMemo(2, "changed");
  EXPECT_EQ(clone->GetName(), "first           ");
  EXPECT_EQ(clone->GetMemo(2), "memo");
}

class KZMaxPatchArray : public testing::Test {
 protected:
  // Gives the element itself, not a copy, so tests can change patches in place. The index must be
  // below the array's size, as the result of GetAt is dereferenced unchecked.
  static KZPL::CPatch& At(KZPL::CConcreteParameterArray<KZPL::CPatch>& array, std::size_t i) { return *array.GetAt(i); }
  KZPL::CConcreteParameterArray<KZPL::CPatch> mArray;
};

TEST_F(KZMaxPatchArray, ResizeAppendsDefaultsAndCutsAtTheEnd) {
  mArray.Resize(2);
  ASSERT_EQ(mArray.size(), 2u);
  Image image{};
  At(mArray, 1).CopyToBuffer(image.data());
  EXPECT_EQ(image, ImportTest::DefaultPatchImage());

  // Growing, resizing to the same size and cutting must all leave the surviving elements alone.
  // The name set on element 0 tells a kept patch from one that was replaced by a fresh default.
  mArray.Resize(3);
  At(mArray, 0).SetName("keep");
  mArray.Resize(3);
  EXPECT_EQ(At(mArray, 0).GetName(), "keep            ");
  mArray.Resize(1);
  ASSERT_EQ(mArray.size(), 1u);
  EXPECT_EQ(At(mArray, 0).GetName(), "keep            ");
  mArray.Resize(0);
  EXPECT_TRUE(mArray.empty());
}

TEST_F(KZMaxPatchArray, CopiesCloneEveryElement) {
  mArray.Resize(2);
  At(mArray, 0).SetName("zero");
  KZPL::CConcreteParameterArray<KZPL::CPatch> copy(mArray);
  At(mArray, 0).SetName("changed");
  ASSERT_EQ(copy.size(), 2u);
  // The two arrays must hold different objects: an equal name alone would not reveal a shared
  // element.
  EXPECT_NE(copy[0], mArray[0]);
  EXPECT_EQ(copy.GetAt(0)->GetName(), "zero            ");

  KZPL::CConcreteParameterArray<KZPL::CPatch> assigned;
  // The target starts with more elements than the source, so assignment has to drop the surplus
  // and not merely overwrite the first two.
  assigned.Resize(5);
  assigned = mArray;
  ASSERT_EQ(assigned.size(), 2u);
  EXPECT_EQ(assigned.GetAt(0)->GetName(), "changed         ");
  // Assigning an array to itself must keep its elements; an assignment that cleared the target
  // before cloning the source would end up empty.
  const KZPL::CConcreteParameterArray<KZPL::CPatch>& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.size(), 2u);
}

TEST(KZMaxData, HoldsOneArray) {
  KZPL::CData data;
  // The second call must see the size set through the first, so the accessor has to return the
  // held array and not a copy.
  data.GetParameterArray().Resize(2);
  EXPECT_EQ(data.GetParameterArray().size(), 2u);
}

// One comparison: the texts of the two patches, their rows in the list, and the sign expected from
// the first patch's side.
struct SDiffCase {
  const char* label;
  int column;
  std::string mine;
  std::string theirs;
  unsigned thisRow;
  unsigned otherRow;
  bool descending;
  int result;
};

class KZMaxPatchDiff : public testing::TestWithParam<SDiffCase> {};

// Column 1 compares names, columns 2 to 5 memo 1 to memo 4; the row order breaks ties.
TEST_P(KZMaxPatchDiff, OrdersByColumn) {
  const SDiffCase& c = GetParam();
  KZPL::CPatch a;
  KZPL::CPatch b;
  // Columns outside 1 to 5 set no text, which leaves the rows to decide.
  if (c.column == 1) {
    a.SetName(c.mine);
    b.SetName(c.theirs);
  } else if (c.column >= 2 && c.column <= 5) {
    a.SetMemo(c.column - 1, c.mine);
    b.SetMemo(c.column - 1, c.theirs);
  }
  EXPECT_EQ(a.GetDiff(c.column, &b, c.thisRow, c.otherRow, c.descending), c.result);
}

// Wherever the text decides, the rows point the other way, so a comparison that looked at rows
// first would fail. "abc" sorts before "ABD" because case is ignored at first; "abc" against "ABC"
// is then settled by case, the lower-case name being larger. 0xE9 counts as 233 and sorts after
// "z" (122), whereas as a signed char it would be negative and sort before it. With equal texts
// the descending flag reverses the row order, and equal rows give 0.
INSTANTIATE_TEST_SUITE_P(Cases, KZMaxPatchDiff,
                         testing::Values(SDiffCase{"name_smaller", 1, "abc", "ABD", 5, 1, false, -1},
                                         SDiffCase{"name_case_decides", 1, "abc", "ABC", 1, 5, false, 1},
                                         SDiffCase{"name_equal_rows", 1, "same", "same", 1, 5, false, -1},
                                         SDiffCase{"name_equal_rows_descending", 1, "same", "same", 1, 5, true, 1},
                                         SDiffCase{"rows_only", 0, "", "", 7, 3, false, 1},
                                         SDiffCase{"rows_only_descending", 0, "", "", 7, 3, true, -1},
                                         SDiffCase{"rows_equal", 0, "", "", 3, 3, true, 0},
                                         SDiffCase{"memo1_prefix_smaller", 2, "ab", "abc", 9, 1, false, -1},
                                         SDiffCase{"memo4_larger", 5, "b", "A", 1, 9, false, 1},
                                         SDiffCase{"memo_high_bytes_unsigned", 3, "\xE9", "z", 1, 9, false, 1},
                                         SDiffCase{"other_column_rows", 6, "", "", 1, 2, false, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
