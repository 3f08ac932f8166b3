// The preference file itself: loading, saving, and the object that binds both to the run of the program.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Toolbox/FolderCatalog.h"
#include "tests/LibMac/Utility/PreferenceTestSupport.h"
#include "tests/support/FileFailures.h"
#include "tests/support/FileSpec.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"

namespace {

namespace fs = std::filesystem;
using KZTest::SpecOf;
using PrefTest::P;
using PrefTest::Store;
using namespace std::string_literals;

// Takes the preference store through its life on disk: LoadFile reads the file into the static
// text, UPreference edits it, SaveFile writes it back, and StPreference ties loading and saving to
// a scope. A file is given either by name, which looks in the folder from XDG_CONFIG_HOME, or by
// an FSSpec. The store is shared static state, so the fixture resets it around each test and
// removes the file from the configuration folder. The tests also cover saves that fail, links,
// oversized files and a missing folder.
constexpr const char* kPrefsName = "KZ-500 Librarian Prefs";
constexpr unsigned long kCreator = 0x004D514C;
const unsigned long kType = FourCC("pref");

class PreferenceFile : public PrefTest::PreferenceTest {
 protected:
  void SetUp() override {
    PreferenceTest::SetUp();
    // The variable must be set before the tests run, because a null result cannot be made into a
    // string.
    mConfig = std::getenv("XDG_CONFIG_HOME");
    mPrefs = fs::path(mConfig) / kPrefsName;
    // A file left by an earlier test would otherwise be loaded or counted here.
    fs::remove(mPrefs);
  }
  // One test points the variable at a missing folder; it is set back before later tests look up
  // their files.
  void TearDown() override {
    ::setenv("XDG_CONFIG_HOME", mConfig.c_str(), 1);
    fs::remove(mPrefs);
    PreferenceTest::TearDown();
  }

  std::string mConfig;
  fs::path mPrefs;
};

TEST_F(PreferenceFile, WithoutAFileTheStoreStartsEmptyAndExitCreatesIt) {
  // Loading by name reports a missing file as fnfErr, while loading by specification gives -1.
  EXPECT_EQ(UPreference::LoadFile(P(kPrefsName), kOnSystemDisk), fnfErr);
  EXPECT_FALSE(Store::HasText());
  EXPECT_EQ(UPreference::GetParamValue(P("DeviceID"), 17, 0), 17);

  ASSERT_TRUE(UPreference::SeekTag(P("General Settings"), true));
  UPreference::SetParamValue(P("DeviceID"), 16, 0);
  // A new parameter goes directly behind the tag line, so EditMode, set last, stands first in the
  // file.
  UPreference::SetParamValue(P("EditMode"), 1, 0);
  ASSERT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), noErr);
  EXPECT_EQ(KZTest::ReadText(mPrefs), "[General Settings]\r\nEditMode = 1\r\nDeviceID = 16\r\n\r\n");

  // Files carry no creator or type here.
  const FSSpec spec = SpecOf(mPrefs);
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  // Both read as 0 although SaveFile was given kCreator and kType.
  EXPECT_EQ(info.fdCreator, 0u);
  EXPECT_EQ(info.fdType, 0u);
}

TEST_F(PreferenceFile, EveryByteGoesBackAsItCame) {
  // The s suffix keeps the whole length; as a plain C string the text would end at the \x00. It
  // also mixes LF and CR LF and has no line end after its last line.
  const std::string text =
      "; hand-written\n[General Settings]\r\nDeviceID = 16\r\n\r\n[Odd]\nLF = only\n\xE9\x00z\r\n[Font Settings]\r\nSize = 9"s;
  KZTest::WriteText(mPrefs, text);
  ASSERT_EQ(UPreference::LoadFile(P(kPrefsName), kOnSystemDisk), noErr);
  EXPECT_EQ(Store::Content(), text);
  ASSERT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), noErr);
  EXPECT_EQ(KZTest::ReadText(mPrefs), text);

  ASSERT_TRUE(UPreference::SeekTag(P("General Settings"), false));
  UPreference::SetParamValue(P("DeviceID"), 17, 0);
  ASSERT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), noErr);
  std::string changed = text;
  // The first "16" is the DeviceID, and nothing but these two digits may differ.
  changed.replace(changed.find("16"), 2, "17");
  EXPECT_EQ(KZTest::ReadText(mPrefs), changed);
}

TEST_F(PreferenceFile, SavingReplacesTheWholeFormerContent) {
  // Never loaded, so the store holds only the new section: 7 bytes must replace 5000 without
  // leaving a tail of x.
  KZTest::WriteText(mPrefs, std::string(5000, 'x'));
  ASSERT_TRUE(UPreference::SeekTag(P("A"), true));
  ASSERT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), noErr);
  EXPECT_EQ(KZTest::ReadText(mPrefs), "[A]\r\n\r\n");
}

// A save that stops half-way (a full disk, a crash) leaves the former file whole; a save goes through a link
// to the file, whether or not that file exists yet.
TEST_F(PreferenceFile, SavingReplacesTheFileOnlyWhenTheNewOneIsComplete) {
  const std::string former = "[General Settings]\r\nDeviceID = 16\r\n\r\n";
  KZTest::WriteText(mPrefs, former);
  ASSERT_EQ(UPreference::LoadFile(P(kPrefsName), kOnSystemDisk), noErr);
  ASSERT_TRUE(UPreference::SeekTag(P("Big"), true));
  // The long string and 40 numbers push the text well past the 100 bytes allowed below, so the
  // save breaks off part-way.
  UPreference::SetParamString(P("filler"), P(std::string(200, 'x')), 0);
  for (int i = 0; i < 40; ++i) UPreference::SetParamValue(P("n" + std::to_string(i)), i, 0);
  {
    // The limit holds for this block only; the saves through links further down need it lifted.
    KZTest::StFileSizeLimit limit(100);
    ASSERT_TRUE(limit.IsActive());
    EXPECT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), -1);
  }
  // Writing straight into the file would already have destroyed the former content at this point.
  EXPECT_EQ(KZTest::ReadText(mPrefs), former);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(mPrefs.parent_path())) names.push_back(entry.path().filename());
  EXPECT_EQ(std::count(names.begin(), names.end(), kPrefsName), 1);
  // A third name would be a half-written file that the failed save left behind.
  EXPECT_EQ(names.size(), 2u) << "the folder catalog and the preference file, nothing else";

  const KZTest::TempDir dotfiles;
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "a link to a file" : "a link to no file yet");
    const fs::path target = dotfiles / (present ? "prefs" : "new-prefs");
    if (present) KZTest::WriteText(target, former);
    // Removes the link of the former round and not its target, as remove does not follow links.
    fs::remove(mPrefs);
    fs::create_symlink(target, mPrefs);
    ASSERT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), noErr);
    // Putting a new file in place of the link would leave a regular file here and the target
    // unchanged.
    EXPECT_TRUE(fs::is_symlink(mPrefs));
    ASSERT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(KZTest::ReadText(target).size(), static_cast<std::size_t>(Store::Size()));
  }
}

TEST_F(PreferenceFile, SavingWithoutTextEmptiesTheFileInsteadOfDeletingIt) {
  KZTest::WriteText(mPrefs, "[A]\r\nv = 1\r\n");
  // No LoadFile before this, so the store has no text although the file has; the save cuts the
  // file to 0 bytes.
  ASSERT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), noErr);
  ASSERT_TRUE(fs::exists(mPrefs));
  EXPECT_EQ(fs::file_size(mPrefs), 0u);
}

TEST_F(PreferenceFile, AFailedLoadLeavesTheStoreAsItWas) {
  Store::SetContent("[A]\r\nv = 1\r\n");
  const KZTest::TempDir dir;
  EXPECT_EQ(UPreference::LoadFile(SpecOf(dir / "missing")), -1);
  EXPECT_EQ(UPreference::LoadFile(SpecOf(dir.Path())), -1);  // a folder is no file
  // Far larger than any preference file: not taken into memory.
  for (const std::uintmax_t size : {std::uintmax_t(64) << 20, KZTest::kHugeFileSize}) {
    // Written anew for each size, so the file begins with a readable section: a partial load would
    // show up as [B] in the store.
    KZTest::WriteText(dir / "huge", "[B]\r\nw = 2\r\n");
    // The size is skipped where the file system cannot make such a file.
    if (!KZTest::MakeSparseFile(dir / "huge", size)) continue;
    EXPECT_EQ(UPreference::LoadFile(SpecOf(dir / "huge")), -1) << size;
  }
  // Compared inside EXPECT_TRUE so that a failure prints the size and not a text of many
  // megabytes.
  EXPECT_TRUE(Store::Content() == "[A]\r\nv = 1\r\n") << Store::Size() << " bytes";
}

TEST_F(PreferenceFile, AnEmptyFileLoadsAsAnEmptyText) {
  KZTest::WriteText(mPrefs, "");
  // An empty file is a successful load, unlike a missing one, and a section can be created in it.
  ASSERT_EQ(UPreference::LoadFile(P(kPrefsName), kOnSystemDisk), noErr);
  EXPECT_EQ(Store::Size(), 0);
  EXPECT_FALSE(UPreference::SeekTag(P("A"), false));
  ASSERT_TRUE(UPreference::SeekTag(P("A"), true));
  EXPECT_EQ(Store::Content(), "[A]\r\n\r\n");
}

TEST_F(PreferenceFile, BindingObjectLoadsAtStartAndWritesAtExitEvenThroughAnException) {
  KZTest::WriteText(mPrefs, "[General Settings]\r\nDeviceID = 16\r\n");
  try {
    const StPreference preferences(P(kPrefsName), kCreator, kType);
    ASSERT_TRUE(UPreference::SeekTag(P("General Settings"), false));
    EXPECT_EQ(UPreference::GetParamValue(P("DeviceID"), 0, 0), 16);
    UPreference::SetParamValue(P("DeviceID"), 5, 0);
    // Leaving the block by an exception still runs the destructor, which saves the changed value
    // and then clears the store.
    throw std::runtime_error("the program ends");
  } catch (const std::runtime_error&) {}
  EXPECT_FALSE(Store::HasText());
  EXPECT_EQ(KZTest::ReadText(mPrefs), "[General Settings]\r\nDeviceID = 5\r\n");
}

TEST_F(PreferenceFile, BindingObjectOnAFileSpecification) {
  const KZTest::TempDir dir;
  const fs::path file = dir / "Other Prefs";
  {
    // The file does not exist yet; the constructor accepts that and the destructor creates the
    // file.
    const StPreference preferences(SpecOf(file), kCreator, kType);
    ASSERT_TRUE(UPreference::SeekTag(P("A"), true));
    UPreference::SetParamString(P("s"), P("text"), 0);
  }
  EXPECT_EQ(KZTest::ReadText(file), "[A]\r\ns = text\r\n\r\n");
  EXPECT_FALSE(fs::exists(mPrefs));
}

TEST_F(PreferenceFile, WithoutAPreferencesFolderNothingIsReadOrWritten) {
  const KZTest::TempDir dir;
  const FSSpec elsewhere = SpecOf(dir / "Other Prefs");  // made while the folder still exists
  const fs::path missing = dir / "no-such-config";
  ::setenv("XDG_CONFIG_HOME", missing.c_str(), 1);

  EXPECT_EQ(UPreference::LoadFile(P(kPrefsName), kOnSystemDisk), fnfErr);
  ASSERT_TRUE(UPreference::SeekTag(P("A"), true));
  EXPECT_EQ(UPreference::SaveFile(P(kPrefsName), kCreator, kType), fnfErr);
  // By specification the call answers noErr where the form by name gives fnfErr; the checks below
  // show that neither creates anything.
  EXPECT_EQ(UPreference::SaveFile(elsewhere, kCreator, kType), noErr);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(dir / "Other Prefs"));
}

// A remembered dialog location is kept as volume, folder ID and name; the folder ID must still name the
// same folder on the next start, when the folder catalog is read afresh.
TEST_F(PreferenceFile, ARememberedLocationFindsItsFolderAfterARestart) {
  const KZTest::TempDir dir;
  fs::create_directories(dir / "Patches");
  KZTest::WriteText(dir / "Patches" / "Set 1.mql", "x");
  const FSSpec chosen = SpecOf(dir / "Patches" / "Set 1.mql");
  {
    const StPreference preferences(P(kPrefsName), kCreator, kType);
    ASSERT_TRUE(UPreference::SeekTag(P("Default Location Data File"), true));
    UPreference::SetParamValue(P("VRefNum"), chosen.vRefNum, 0);
    UPreference::SetParamValue(P("ParID"), chosen.parID, 0);
    UPreference::SetParamString(P("Name"), chosen.name, 0);
  }

  const StPreference preferences(P(kPrefsName), kCreator, kType);
  ASSERT_TRUE(UPreference::SeekTag(P("Default Location Data File"), false));
  const auto vRefNum = static_cast<SInt16>(UPreference::GetParamValue(P("VRefNum"), 0, 0));
  const auto parID = static_cast<SInt32>(UPreference::GetParamValue(P("ParID"), 0, 0));
  Str255 name;
  // GetParamString hands out the store's work string, which later reads overwrite; 256 bytes are
  // the length byte and up to 255 characters.
  std::memcpy(name, UPreference::GetParamString(P("Name"), nullptr, 0), 256);

  // A second catalog, read from the configuration folder, plays the part of the next start: the ID
  // must be found there and not only in memory.
  CFolderCatalog afterRestart(UserConfigurationFolder());
  // The temporary folder may itself be reached through a link, so the resolved path is compared.
  EXPECT_EQ(afterRestart.PathOf(parID), fs::canonical(dir / "Patches"));
  FSSpec found;
  ASSERT_EQ(FSMakeFSSpec(vRefNum, parID, name, &found), noErr);
  EXPECT_TRUE(found == chosen);
}

}  // namespace
