// Folder IDs that survive a restart, and the special folders.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Toolbox/FolderCatalog.h"
#include "tests/Platform/Toolbox/FilesTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using FilesTest::DirIdOf;
using FilesTest::P;

// Keeps two temporary folders apart: one for the catalog's records, the other for the folders that
// are given IDs. Tests can thus check the record file without other items around it.
class FolderIds : public ::testing::Test {
 protected:
  // Both paths are made canonical because tests compare them directly with the paths a catalog
  // returns.
  void SetUp() override {
    mConfig = fs::canonical(mConfigDir.Path());
    mRoot = fs::canonical(mFolders.Path());
  }

  // Creates missing parents too and accepts a folder that already exists, so "a/b" can follow "a".
  fs::path Make(const std::string& relative) {
    fs::create_directories(mRoot / relative);
    return mRoot / relative;
  }

  KZTest::TempDir mConfigDir;
  KZTest::TempDir mFolders;
  fs::path mConfig;
  fs::path mRoot;
};

TEST_F(FolderIds, ASecondCatalogOverTheSameFolderFindsTheSameFolders) {
  // The names hold characters that could break a record made of lines and tabs: a tab, a line
  // break, the "%" used for escapes, and bytes that are not valid UTF-8. Each must come back byte
  // for byte.
  const std::vector<fs::path> folders = {
      Make("a"),           Make("a/b"),  Make("with blank"), Make("tab\there"),
      Make("line\nbreak"), Make("100%"), Make("\xE9t\xE9"),
  };
  std::vector<SInt32> ids;
  {
    // The inner block ends this catalog's life before the next one is built, which stands in for a
    // restart. Only what reached the record file can carry over.
    CFolderCatalog first(mConfig);
    for (const fs::path& folder : folders) ids.push_back(first.IdOf(folder));
    EXPECT_EQ(first.IdOf(folders[0]), ids[0]);  // asked again: the same
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_GE(ids[i], CFolderCatalog::kFirstId);
    for (std::size_t k = 0; k < i; ++k) EXPECT_NE(ids[i], ids[k]);
  }

  CFolderCatalog afterRestart(mConfig);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    SCOPED_TRACE(folders[i].string());
    EXPECT_EQ(afterRestart.PathOf(ids[i]), folders[i]);
    EXPECT_EQ(afterRestart.IdOf(folders[i]), ids[i]);
  }
  // A new folder after the restart gets a new ID.
  const SInt32 later = afterRestart.IdOf(Make("later"));
  // Had the numbering started afresh after the restart, the new folder would collide with one of
  // the recorded IDs.
  for (const SInt32 id : ids) EXPECT_NE(later, id);
}

TEST_F(FolderIds, TwoCatalogsAtOnceNeverShareAnId) {
  // Both catalogs exist before either gives out an ID, so records read at construction cannot be
  // enough. Each has to notice what the other has written since.
  CFolderCatalog one(mConfig);
  CFolderCatalog other(mConfig);
  const SInt32 a = one.IdOf(Make("a"));
  const SInt32 b = other.IdOf(Make("b"));  // sees the record of "a" first
  EXPECT_NE(a, b);
  EXPECT_EQ(other.IdOf(mRoot / "a"), a);
  // Here the first catalog looks up an ID recorded after its own last one, so the exchange must
  // work in both directions.
  EXPECT_EQ(one.PathOf(b), mRoot / "b");
}

TEST_F(FolderIds, TheRootAndUnknownIds) {
  CFolderCatalog catalog(mConfig);
  // The root has a fixed ID and needs no record, which is why the file still does not exist at the
  // end of the test.
  EXPECT_EQ(catalog.IdOf("/"), fsRtDirID);
  EXPECT_EQ(catalog.PathOf(fsRtDirID), fs::path("/"));
  EXPECT_TRUE(catalog.PathOf(12345).empty());
  EXPECT_TRUE(catalog.PathOf(0).empty());
  EXPECT_FALSE(fs::exists(catalog.File()));  // nothing was given, nothing was written
}

TEST_F(FolderIds, DamagedRecordsAreSkipped) {
  const fs::path good = Make("good");
  // A record is an ID, a tab, an absolute path and a line end. The faulty lines stand before,
  // between and after the good ones, so reading must go on past each of them.
  KZTest::WriteText(mConfig / CFolderCatalog::kFileName, "garbage\n"
                                                         "7\t/too/small/an/id\n"
                                                         "x1\t/bad/number\n"
                                                         "200\trelative/path\n"
                                                         "201\t/bad%zzescape\n"
                                                         "300\t" +
                                                             good.string() +
                                                             "\n"
                                                             "301\t" +
                                                             good.string() +
                                                             "/duplicate/of/nothing\n"
                                                             "300\t/second/record/of/300\n"
                                                             "400\t/still/being/written");
  CFolderCatalog catalog(mConfig);
  // Two lines claim ID 300, and the first one holds.
  EXPECT_EQ(catalog.PathOf(300), good);
  EXPECT_EQ(catalog.IdOf(good), 300);
  EXPECT_TRUE(catalog.PathOf(7).empty());
  EXPECT_TRUE(catalog.PathOf(200).empty());
  // The last line lacks its line end, as when another process is halfway through writing it, so it
  // is left out. It does not count towards the highest ID either: the next one is 301 + 1 = 302,
  // not 401.
  EXPECT_TRUE(catalog.PathOf(400).empty());
  // A new ID follows the highest one read.
  EXPECT_EQ(catalog.IdOf(Make("new")), 302);
}

TEST_F(FolderIds, WithoutAConfigurationFolderIdsLastForTheRun) {
  // The braces matter: with parentheses around fs::path() this line would declare a function
  // instead of a catalog.
  CFolderCatalog catalog{fs::path()};
  const SInt32 id = catalog.IdOf(Make("a"));
  EXPECT_GE(id, CFolderCatalog::kFirstId);
  EXPECT_EQ(catalog.PathOf(id), mRoot / "a");
}

TEST_F(FolderIds, TheCatalogCreatesItsConfigurationFolder) {
  // Two levels are missing, so creating only the last folder would not be enough.
  const fs::path config = mConfig / "not" / "yet";
  SInt32 id = 0;
  {
    CFolderCatalog catalog(config);
    id = catalog.IdOf(Make("a"));
  }
  ASSERT_TRUE(fs::exists(config / CFolderCatalog::kFileName));
  CFolderCatalog afterRestart(config);
  EXPECT_EQ(afterRestart.PathOf(id), mRoot / "a");
}

// The process-wide catalog keeps its records in the user's configuration folder: a specification made
// now still names its folder for a catalog that reads that folder afresh.
TEST_F(FolderIds, SpecificationsOutliveTheRun) {
  const fs::path folder = Make("Patches");
  KZTest::WriteText(folder / "Set.mql", "x");
  FSSpec spec;
  ASSERT_EQ(FSMakeFSSpec(0, DirIdOf(folder), P("Set.mql"), &spec), noErr);

  // A separate object is needed because the process-wide catalog may know the folder from memory;
  // a new one can know it only from the file.
  CFolderCatalog afterRestart(UserConfigurationFolder());
  EXPECT_EQ(afterRestart.PathOf(spec.parID), folder);
  EXPECT_EQ(FolderCatalog().File(), UserConfigurationFolder() / CFolderCatalog::kFileName);
}

// These tests change environment variables, which belong to the whole process. The fixture saves
// them first and puts them back afterwards, so later tests do not see paths into this temporary
// folder.
class SpecialFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "HOME", "TMPDIR"}) {
      // The text is copied into a string because a later setenv may invalidate the pointer. The
      // flag keeps "not set" apart from "set to nothing", which look alike in value.
      const char* value = std::getenv(name);
      mSaved.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
  }
  // GoogleTest runs this even when an ASSERT has ended the test early, so the variables are
  // restored in that case too.
  void TearDown() override {
    for (const Saved& saved : mSaved) {
      if (saved.set) {
        ::setenv(saved.name, saved.value.c_str(), 1);
      } else {
        ::unsetenv(saved.name);
      }
    }
  }

  struct Saved {
    // Points to a string literal from SetUp, so it stays valid until TearDown.
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> mSaved;
  KZTest::TempDir mDir;
};

TEST_F(SpecialFolders, PreferencesFolderIsTheConfigurationFolder) {
  const fs::path home = fs::canonical(mDir.Path());
  fs::create_directories(home / "xdg");
  fs::create_directories(home / ".config");
  ::setenv("HOME", home.c_str(), 1);
  struct Case {
    const char* xdg;  // nullptr: unset
    fs::path expected;
  };
  // The first case keeps only a pointer to this text, so the string must outlive the loop.
  const std::string xdg = (home / "xdg").string();
  // Without a usable XDG_CONFIG_HOME, the expected folder is ".config" below HOME.
  const std::vector<Case> cases = {
      {xdg.c_str(), home / "xdg"},
      {nullptr, home / ".config"},
      {"", home / ".config"},
      {"relative/config", home / ".config"},  // only an absolute path counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg == nullptr ? "unset" : c.xdg);
    if (c.xdg == nullptr) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    }
    // The variable changes from case to case, so the answer has to follow the environment at each
    // call; one remembered from the first case would fail the second.
    EXPECT_EQ(UserConfigurationFolder(), c.expected);
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kDontCreateFolder, &vRefNum, &dirID), noErr);
    EXPECT_EQ(vRefNum, kFSSystemVolumeRefNum);
    EXPECT_EQ(dirID, DirIdOf(c.expected));
    // Asking by disk and asking by user domain must lead to the same folder.
    SInt32 again = 0;
    ASSERT_EQ(FindFolder(kUserDomain, kPreferencesFolderType, kDontCreateFolder, &vRefNum, &again), noErr);
    EXPECT_EQ(again, dirID);
  }
}

TEST_F(SpecialFolders, MissingFoldersAreCreatedOnlyWhenAsked) {
  const fs::path config = fs::canonical(mDir.Path()) / "new-config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  // Without permission to create, the call reports fnfErr and must leave the disk as it was, which
  // the next line checks.
  EXPECT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kDontCreateFolder, &vRefNum, &dirID), fnfErr);
  EXPECT_FALSE(fs::exists(config));
  ASSERT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &vRefNum, &dirID), noErr);
  EXPECT_TRUE(fs::is_directory(config));
  EXPECT_EQ(dirID, DirIdOf(config));

  FSRef ref;
  // kDontCreateFolder succeeds this time because the call before it made the folder.
  ASSERT_EQ(FSFindFolder(kUserDomain, kPreferencesFolderType, kDontCreateFolder, &ref), noErr);
  UInt8 path[1024];
  ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), config.string());
}

TEST_F(SpecialFolders, TemporaryFolderAndUnknownRequests) {
  const fs::path temp = fs::canonical(mDir.Path());
  ::setenv("TMPDIR", temp.c_str(), 1);
  FSRef ref;
  ASSERT_EQ(FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &ref), noErr);
  UInt8 path[1024];
  ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(path)), temp.string());

  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  // Each request has one thing wrong and its own error: an unknown folder type, an unknown disk or
  // domain, and a null result pointer. Permission to create does not rescue an unknown type.
  EXPECT_EQ(FindFolder(kOnSystemDisk, FourCC("zzzz"), kCreateFolder, &vRefNum, &dirID), fnfErr);
  EXPECT_EQ(FindFolder(5, kPreferencesFolderType, kCreateFolder, &vRefNum, &dirID), nsvErr);
  EXPECT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, nullptr, &dirID), paramErr);
}

}  // namespace
