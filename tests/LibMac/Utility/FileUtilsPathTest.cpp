// Full paths of file specifications, also of items not yet created; extension tests; parent folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LibMac/Utility/FileUtils.h"
#include "tests/LibMac/Utility/FileUtilsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using FileUtilsTest::FolderId;
using FileUtilsTest::NameOf;
using FileUtilsTest::PName;
using FileUtilsTest::SpecIn;

namespace {

class FileUtilsFullPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mLib / "sub");
    KZTest::WriteText(mLib / "have.mql", "");
    KZTest::WriteText(mLib / "x:y.mql", "");
    mLibId = FolderId(mLib);
  }

  std::string Path(const FSSpec& spec, bool posix = true) {
    std::string path = "stale";
    const std::string& result = UFileUtils::GetFullPathString(spec, path, posix);
    EXPECT_EQ(&result, &path);
    return path;
  }

  // The Mac-style full path of an existing folder on the one volume.
  std::string MacPathOf(const fs::path& folder) {
    static const Str255 kNoName = {0};
    FSSpec root;
    EXPECT_EQ(FSMakeFSSpec(kFSSystemVolumeRefNum, fsRtDirID, kNoName, &root), noErr);
    std::string path = NameOf(root);
    for (const fs::path& part : folder.relative_path()) {
      std::string name = part.string();
      for (char& c : name) c = c == ':' ? '/' : c;
      path += ":" + name;
    }
    return path;
  }

  KZTest::TempDir mFolder;
  fs::path mTop = fs::canonical(mFolder.Path());
  fs::path mLib = mTop / "lib";
  SInt32 mLibId = 0;
};

TEST_F(FileUtilsFullPathTest, PosixPathsOfItemsMadeOrNotYetMade) {
  const std::string lib = mLib.string();
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"new.mql", lib + "/new.mql"},
      {"have.mql", lib + "/have.mql"},
      {"sub", lib + "/sub"},
      {"sub:", lib + "/sub"},
      {"newfolder:", lib + "/newfolder"},
      {":sub:new.mql", lib + "/sub/new.mql"},
      {"::new.mql", mTop.string() + "/new.mql"},
      // A "/" of a Mac name is a ":" of the file system's name, never a folder separator.
      {"a/b.mql", lib + "/a:b.mql"},
      {"x/y.mql", lib + "/x:y.mql"},
      {"sub/new.mql", lib + "/sub:new.mql"},
      {"\xC3\xA9t\xC3\xA9.mql", lib + "/\xC3\xA9t\xC3\xA9.mql"},
      {"name with blanks & $(x).mql", lib + "/name with blanks & $(x).mql"},
      // Names that would leave the folder or name nothing give no path.
      {"..", ""},
      {".", ""},
      {":sub:..", ""},
      {"", ""},
      {":", ""},
      {":missing:new.mql", ""},
      {"NoSuchVolume:new.mql", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Path(SpecIn(mLibId, c.name)), c.expected) << c.name;

  // A full Mac-style path in the name.
  EXPECT_EQ(Path(SpecIn(mLibId, MacPathOf(mLib) + ":new.mql")), lib + "/new.mql");
}

TEST_F(FileUtilsFullPathTest, APathStaysTheSameOnceTheItemIsMade) {
  for (const char* name : {"new.mql", "a/b.mql", "\xC3\xA9t\xC3\xA9.mql", "with blank.mql"}) {
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(kFSSystemVolumeRefNum, mLibId, PName(name), &spec), fnfErr) << name;
    const std::string before = Path(spec);
    ASSERT_EQ(FSpCreate(&spec, 0, 0, smSystemScript), noErr) << name;
    EXPECT_EQ(Path(spec), before) << name;
    EXPECT_TRUE(fs::exists(before)) << name;
  }
}

TEST_F(FileUtilsFullPathTest, SpecificationsThatNameNoFolderGiveNoPath) {
  FSSpec badVolume = SpecIn(mLibId, "new.mql");
  badVolume.vRefNum = 7;
  EXPECT_EQ(Path(badVolume), "");
  EXPECT_EQ(Path(SpecIn(987654, "new.mql")), "");
  EXPECT_EQ(Path(FSSpec()), "");
  // The folder has gone since the specification was made.
  const FSSpec inSub = SpecIn(FolderId(mLib / "sub"), "new.mql");
  fs::remove(mLib / "sub");
  EXPECT_EQ(Path(inSub), "");
}

TEST_F(FileUtilsFullPathTest, ANotYetMadePathMustFitTheBuffer) {
  // Folders deep enough that the path of an item in them needs more than 1023 bytes.
  fs::path deep = mLib;
  while (deep.string().size() < 970) deep /= std::string(std::min<std::size_t>(60, 980 - deep.string().size()), 'd');
  fs::create_directories(deep);
  KZTest::WriteText(deep / "have.mql", "");
  const SInt32 deepId = FolderId(deep);
  const std::string leaf(1024 - deep.string().size(), 'n');  // folder + "/" + leaf = 1025 bytes
  ASSERT_LE(leaf.size(), 63u);

  EXPECT_EQ(Path(SpecIn(deepId, leaf)), "");
  EXPECT_EQ(Path(SpecIn(deepId, leaf.substr(2))), deep.string() + "/" + leaf.substr(2));  // 1023 bytes
  // An item that exists has its path whatever its length.
  EXPECT_EQ(Path(SpecIn(deepId, "have.mql")), deep.string() + "/have.mql");
}

TEST_F(FileUtilsFullPathTest, MacStylePathsOfItemsNotYetMade) {
  EXPECT_EQ(Path(SpecIn(mLibId, "new.mql"), false), MacPathOf(mLib) + ":new.mql");
  EXPECT_EQ(Path(SpecIn(mLibId, "a/b.mql"), false), MacPathOf(mLib) + ":a/b.mql");
  EXPECT_EQ(Path(SpecIn(mLibId, ":sub:new.mql"), false), MacPathOf(mLib) + ":sub:new.mql");
  // An item that exists has its POSIX path either way.
  EXPECT_EQ(Path(SpecIn(mLibId, "have.mql"), false), mLib.string() + "/have.mql");
  EXPECT_EQ(Path(SpecIn(mLibId, "x/y.mql"), false), mLib.string() + "/x:y.mql");
}

TEST(FileUtilsExtensionTest, NamesEndingWithAnExtension) {
  const struct {
    const char* name;
    const char* extension;
    bool ends;
  } cases[] = {
      {"SONG.MID", ".mid", true},
      {"song.mid", ".MID", true},
      {"a.MiD", ".mId", true},
      {"id", ".mid", false},
      {"mid", ".mid", false},
      {".mid", ".mid", true},
      {"song.midi", ".mid", false},
      {"song.mid", "mid", true},
      {"song.mid", "", true},
      {"", "", true},
      {"", ".mid", false},
      {"song.mi", ".mid", false},
      // Only ASCII letters are folded.
      {"x\xC4", "\xE4", false},
      {"x\xC4", "\xC4", true},
  };
  for (const auto& c : cases) {
    const PName name(c.name);
    const PName extension(c.extension);
    EXPECT_EQ(UFileUtils::CheckFileExtension(name, extension), c.ends) << c.name << " " << c.extension;
    // The caller's texts are not changed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<const unsigned char*>(name)) + 1), c.name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<const unsigned char*>(extension)) + 1),
              c.extension);
  }
  EXPECT_FALSE(UFileUtils::CheckFileExtension(nullptr, PName(".mid")));
  EXPECT_FALSE(UFileUtils::CheckFileExtension(PName("a.mid"), nullptr));
}

TEST(FileUtilsExtensionTest, NamesHoldingAPoint) {
  const struct {
    const char* name;
    bool hasPoint;
  } cases[] = {{"a.b", true}, {"ab", false}, {"", false}, {".", true}, {"ab.", true}, {".mql", true}};
  for (const auto& c : cases) EXPECT_EQ(UFileUtils::IsExistFileExtension(PName(c.name)), c.hasPoint) << c.name;
  // A point after the name's length does not count.
  const unsigned char shortName[] = {2, 'a', 'b', '.'};
  EXPECT_FALSE(UFileUtils::IsExistFileExtension(shortName));
  EXPECT_FALSE(UFileUtils::IsExistFileExtension(nullptr));
}

TEST_F(FileUtilsFullPathTest, ParentFoldersUpToTheVolume) {
  FSSpec spec = SpecIn(mLibId, "new.mql");
  ASSERT_EQ(UFileUtils::GetParentFolderSpec(spec), noErr);
  EXPECT_EQ(NameOf(spec), "lib");
  EXPECT_EQ(spec.parID, FolderId(mTop));
  ASSERT_EQ(UFileUtils::GetParentFolderSpec(spec), noErr);
  EXPECT_EQ(NameOf(spec), mTop.filename().string());

  // Up to the volume, which has no parent.
  int steps = 0;
  while (UFileUtils::GetParentFolderSpec(spec) == noErr) ASSERT_LT(++steps, 100);
  EXPECT_EQ(spec.parID, fsRtParID);
  const FSSpec volume = spec;
  EXPECT_NE(UFileUtils::GetParentFolderSpec(spec), noErr);
  EXPECT_EQ(spec, volume);

  FSSpec lost = SpecIn(987654, "x");
  EXPECT_NE(UFileUtils::GetParentFolderSpec(lost), noErr);
  EXPECT_EQ(lost, SpecIn(987654, "x"));
}

}  // namespace
