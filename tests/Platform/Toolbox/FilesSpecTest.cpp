// Specifications, references and paths.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/Platform/Toolbox/FilesTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using FilesTest::Bytes;
using FilesTest::DirIdOf;
using FilesTest::Name;
using FilesTest::P;
using FilesTest::PathOf;

// A small tree: base/file.txt, base/a:b (shown as "a/b" in Mac names), base/Script/InitialData.mql,
// base/sub/deeper/.
class FileSpecs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tree sits one level below the temporary folder, so that stepping up from base still ends
    // inside it.
    mBase = fs::canonical(mDir.Path()) / "base";
    fs::create_directories(mBase / "Script");
    fs::create_directories(mBase / "sub" / "deeper");
    KZTest::WriteText(mBase / "file.txt", "data");
    KZTest::WriteText(mBase / "a:b", "colon");
    KZTest::WriteText(mBase / "Script" / "InitialData.mql", "init");
    mBaseId = DirIdOf(mBase);
    // DirIdOf returns 0 when it fails. A fatal failure in SetUp keeps the test body from running
    // with an ID that names no folder.
    ASSERT_NE(mBaseId, 0);
  }

  KZTest::TempDir mDir;
  fs::path mBase;
  SInt32 mBaseId = 0;
};

TEST_F(FileSpecs, NamesAndPartialPathsInAFolder) {
  struct Case {
    std::string name;
    OSErr result;
    std::string folder;  // the folder that holds the item, relative to base ("." base, ".." its parent)
    std::string specName;
  };
  // A leading ":" starts at the given folder, and each further ":" in a row climbs one level.
  // ":sub:deeper::" goes down to deeper and back up to sub, so the item is "sub" and its holder is
  // base. The name of 63 bytes is the longest accepted; 64 are refused in the next test.
  const std::vector<Case> cases = {
      {"file.txt", noErr, ".", "file.txt"},
      {"missing", fnfErr, ".", "missing"},
      {":file.txt", noErr, ".", "file.txt"},
      {":Script:InitialData.mql", noErr, "Script", "InitialData.mql"},
      {":Script:", noErr, ".", "Script"},  // a trailing ":" names the folder itself
      {":Script:new file", fnfErr, "Script", "new file"},
      {":sub:deeper:", noErr, "sub", "deeper"},
      {":sub::file.txt", noErr, ".", "file.txt"},
      {":sub:deeper::", noErr, ".", "sub"},  // "::" is one step up
      {"a/b", noErr, ".", "a/b"},            // "/" in a Mac name is ":" in the POSIX name
      {"", noErr, "..", "base"},             // no name: the folder itself
      {":", noErr, "..", "base"},
      {std::string(63, 'n'), fnfErr, ".", std::string(63, 'n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FSSpec spec;
    // fnfErr is not a total failure: the specification is still filled in, and the checks below
    // run for missing items too. That is what lets a caller create a file through it.
    ASSERT_EQ(FSMakeFSSpec(0, mBaseId, P(c.name), &spec), c.result);
    EXPECT_EQ(spec.vRefNum, kFSSystemVolumeRefNum);
    // weakly_canonical turns "base/.." and "base/." into plain paths before the ID is looked up.
    EXPECT_EQ(spec.parID, DirIdOf(fs::weakly_canonical(mBase / c.folder)));
    EXPECT_EQ(Name(spec.name), c.specName);
    // PathOf goes through a reference, and only an existing item can have one.
    if (c.result == noErr) {
      EXPECT_FALSE(PathOf(spec).empty());
    }
  }
  // Here the step up begins at base itself and ends at the temporary folder.
  FSSpec up;
  ASSERT_EQ(FSMakeFSSpec(0, mBaseId, P("::"), &up), noErr);
  EXPECT_EQ(PathOf(up), mBase.parent_path().string());
}

TEST_F(FileSpecs, BadNamesAndFolders) {
  struct Case {
    SInt16 vRefNum;
    SInt32 dirID;
    std::string name;
    OSErr result;
  };
  // Stands for an ID that no folder was given, so that the lookup fails.
  const SInt32 unknownId = 0x7FFFFF00;
  // Only the last part of a partial path may be missing; a folder on the way must exist and be a
  // folder, or the result is dirNFErr. "." and ".." are refused as names, so POSIX steps cannot
  // slip in through a Mac path.
  const std::vector<Case> cases = {
      {0, mBaseId, ":nope:x", dirNFErr},
      {0, mBaseId, ":file.txt:x", dirNFErr},  // a file is no folder
      {0, mBaseId, std::string(64, 'n'), bdNamErr},
      {0, mBaseId, "..", bdNamErr},
      {0, mBaseId, ".", bdNamErr},
      {0, mBaseId, ":..:x", bdNamErr},
      {0, unknownId, "x", dirNFErr},
      {7, mBaseId, "x", nsvErr},
      {0, mBaseId, "Elsewhere:x", nsvErr},  // a full path on a volume that is not there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(c.vRefNum, c.dirID, P(c.name), &spec), c.result);
  }
  EXPECT_EQ(FSMakeFSSpec(0, mBaseId, P("x"), nullptr), paramErr);
}

TEST_F(FileSpecs, FullPathsStartAtTheVolume) {
  // A full path starts with the volume's name and has no leading ":". A base of /tmp/x/base
  // becomes "Root:tmp:x:base".
  std::string full = "Root";
  for (const auto& part : mBase.relative_path()) full += ":" + part.string();
  // The length of a Pascal string is one byte, at most 255. The part added below has 23
  // characters, so 230 + 23 = 253 still fits.
  if (full.find('/') != std::string::npos || full.size() > 230) GTEST_SKIP() << "unusual temporary folder";
  FSSpec spec;
  // A full path says everything itself, so the folder ID can be 0.
  ASSERT_EQ(FSMakeFSSpec(0, 0, P(full + ":Script:InitialData.mql"), &spec), noErr);
  EXPECT_EQ(PathOf(spec), (mBase / "Script" / "InitialData.mql").string());

  // The root has no real folder above it, so fsRtParID stands in as its parent. Naming the volume
  // there and giving an empty name with the root's own ID lead to the same specification.
  ASSERT_EQ(FSMakeFSSpec(0, fsRtParID, P("Root"), &spec), noErr);  // the volume's root
  EXPECT_EQ(spec.parID, fsRtParID);
  EXPECT_EQ(PathOf(spec), "/");
  ASSERT_EQ(FSMakeFSSpec(0, fsRtDirID, P(""), &spec), noErr);
  EXPECT_EQ(spec.parID, fsRtParID);
  EXPECT_EQ(Name(spec.name), "Root");
}

// Takes each item from path to reference, to specification, to a second reference and back to a
// path, which must equal the first. "a:b" passes through the specification as "a/b", so both
// conversions of the name are covered.
TEST_F(FileSpecs, ReferencesAndPathsRoundTrip) {
  struct Case {
    fs::path item;
    bool isDirectory;
  };
  const std::vector<Case> cases = {
      {mBase / "file.txt", false},
      {mBase / "a:b", false},
      {mBase / "Script", true},
      {"/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.string());
    FSRef ref;
    // Starts as neither 0 nor 1. If the call left it alone, the cases with files would fail.
    Boolean isDirectory = 2;
    ASSERT_EQ(FSPathMakeRef(Bytes(c.item), &ref, &isDirectory), noErr);
    EXPECT_EQ(isDirectory != 0, c.isDirectory);
    UInt8 path[1024];
    ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), c.item.string());

    FSSpec spec;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
    FSRef again;
    ASSERT_EQ(FSpMakeFSRef(&spec, &again), noErr);
    ASSERT_EQ(FSRefMakePath(&again, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), c.item.string());
  }
}

TEST_F(FileSpecs, PathsAreCleanedUpButMustExist) {
  struct Case {
    std::string path;
    OSStatus result;
    std::string made;
  };
  const std::string base = mBase.string();
  // Steps such as "..", ".", doubled and trailing slashes vanish from the result. A missing item
  // and a missing parent both give fnfErr, while a file used as a folder gives dirNFErr.
  const std::vector<Case> cases = {
      {base + "/sub/../file.txt", noErr, base + "/file.txt"},
      {base + "/./Script/", noErr, base + "/Script"},
      {base + "//file.txt", noErr, base + "/file.txt"},
      {base + "/missing", fnfErr, ""},
      {base + "/nope/missing", fnfErr, ""},
      {base + "/file.txt/x", dirNFErr, ""},
      {"", fnfErr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(c.path.c_str()), &ref, nullptr), c.result);
    // After a failure the reference stands for nothing, so there is no path to compare.
    if (c.result != noErr) continue;
    UInt8 path[1024];
    ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), c.made);
  }
}

TEST_F(FileSpecs, PathConversionLimitsAndFailures) {
  FSRef ref;
  ASSERT_EQ(FSPathMakeRef(Bytes(mBase / "file.txt"), &ref, nullptr), noErr);
  const std::string expected = (mBase / "file.txt").string();
  // One byte more than the text, for the closing 0. A path of 20 bytes fits a buffer of 21 and
  // must be refused with 20, which the two calls below check at the exact limit.
  std::vector<UInt8> exact(expected.size() + 1);
  EXPECT_EQ(FSRefMakePath(&ref, exact.data(), static_cast<UInt32>(exact.size())), noErr);
  EXPECT_EQ(FSRefMakePath(&ref, exact.data(), static_cast<UInt32>(exact.size() - 1)), pathTooLongErr);
  EXPECT_EQ(FSRefMakePath(&ref, nullptr, 10), paramErr);
  EXPECT_EQ(FSPathMakeRef(nullptr, &ref, nullptr), paramErr);

  // A reference names an existing item: once it is gone, so is its path.
  fs::remove(mBase / "file.txt");
  UInt8 path[1024];
  EXPECT_EQ(FSRefMakePath(&ref, path, sizeof path), fnfErr);
  // Names no volume yet, hence nsvErr and not fnfErr.
  const FSRef empty;
  EXPECT_EQ(FSRefMakePath(&empty, path, sizeof path), nsvErr);

  FSSpec missing;
  // A specification can name an item that is not there, but a reference cannot be made from it.
  ASSERT_EQ(FSMakeFSSpec(0, mBaseId, P("file.txt"), &missing), fnfErr);
  EXPECT_EQ(FSpMakeFSRef(&missing, &ref), fnfErr);
}

TEST_F(FileSpecs, CatalogInformation) {
  // The last character lies above FFFFH and takes two UTF-16 units, so the 5 characters make a
  // Unicode name of length 6.
  KZTest::WriteText(mBase / "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB8", "12345");
  FSRef file;
  ASSERT_EQ(FSPathMakeRef(Bytes(mBase / "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB8"), &file, nullptr), noErr);
  FSCatalogInfo info;
  HFSUniStr255 name;
  FSSpec spec;
  FSRef parent;
  ASSERT_EQ(FSGetCatalogInfo(
                &file,
                kFSCatInfoNodeFlags | kFSCatInfoVolume | kFSCatInfoParentDirID | kFSCatInfoNodeID | kFSCatInfoDataSizes,
                &info, &name, &spec, &parent),
            noErr);
  EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
  EXPECT_EQ(info.volume, kFSSystemVolumeRefNum);
  EXPECT_EQ(static_cast<SInt32>(info.parentDirID), mBaseId);
  // A file's node ID is reported as 0; the folder further down gets a real one.
  EXPECT_EQ(info.nodeID, 0u);
  EXPECT_EQ(info.dataLogicalSize, 5u);
  // The length counts UTF-16 units, so the text is built from exactly that many and not up to a
  // closing 0.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length), u"\u00E9t\u00E9 \U0001F3B8");
  EXPECT_EQ(spec.parID, mBaseId);
  EXPECT_EQ(Name(spec.name), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB8");
  UInt8 path[1024];
  ASSERT_EQ(FSRefMakePath(&parent, path, sizeof path), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), mBase.string());

  FSRef colon;
  ASSERT_EQ(FSPathMakeRef(Bytes(mBase / "a:b"), &colon, nullptr), noErr);
  // With kFSCatInfoNone no info record is needed and null is accepted, yet the name and the
  // specification are still delivered.
  ASSERT_EQ(FSGetCatalogInfo(&colon, kFSCatInfoNone, nullptr, &name, &spec, nullptr), noErr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name.unicode), name.length), u"a/b");
  EXPECT_EQ(Name(spec.name), "a/b");

  FSRef folder;
  ASSERT_EQ(FSPathMakeRef(Bytes(mBase), &folder, nullptr), noErr);
  ASSERT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoNodeFlags | kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
  EXPECT_NE(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
  // A folder's node ID is the same number that FSMakeFSSpec takes as its folder ID; DirIdOf rests
  // on this.
  EXPECT_EQ(static_cast<SInt32>(info.nodeID), mBaseId);
}

TEST_F(FileSpecs, LongNamesHaveReferencesButNoSpecifications) {
  // 100 bytes exceed the 63 a specification can hold, so asking for one gives bdNamErr instead of
  // a shortened name. The reference still leads to the full path.
  const std::string longName(100, 'L');
  KZTest::WriteText(mBase / longName, "");
  FSRef ref;
  ASSERT_EQ(FSPathMakeRef(Bytes(mBase / longName), &ref, nullptr), noErr);
  FSSpec spec;
  EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), bdNamErr);
  UInt8 path[1024];
  ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), (mBase / longName).string());
}

TEST(FileSpecEquality, ComparesOnlyTheNamesBytes) {
  FSSpec a;
  a.vRefNum = kFSSystemVolumeRefNum;
  a.parID = 200;
  a.name[0] = 2;
  a.name[1] = 'a';
  a.name[2] = 'b';
  FSSpec b = a;
  // The length byte says 2, so this third character is not part of the name and must not affect
  // the comparison.
  b.name[3] = 'z';  // beyond the length
  EXPECT_TRUE(a == b);
  // Within the length, case counts: "ab" and "aB" are different names.
  b.name[2] = 'B';
  EXPECT_FALSE(a == b);
  // Copied afresh, so that the folder ID is the only difference left.
  b = a;
  b.parID = 201;
  EXPECT_FALSE(a == b);
}

}  // namespace
