// The folders the open and save dialogs start in: kept per kind of file in the preference store, and found
// again after the program starts anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/FolderCatalog.h"
#include "librarian/model/DefaultLocation.h"
#include "tests/support/FileSpec.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using KZTest::P;
using KZTest::SpecOf;

std::string NameOf(const FSSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

FSSpec MakeSpec(SInt16 vRefNum, SInt32 parID, std::string_view name) {
  FSSpec spec;
  spec.vRefNum = vRefNum;
  spec.parID = parID;
  spec.name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(spec.name + 1, name.data(), name.size());
  return spec;
}

fs::path PathOf(const FSSpec& spec) {
  FSRef ref;
  if (FSpMakeFSRef(&spec, &ref) != noErr) {
    return {};
  }
  UInt8 path[1024] = {};
  return FSRefMakePath(&ref, path, sizeof path) == noErr ? fs::path(reinterpret_cast<const char*>(path)) : fs::path();
}

class DefaultLocation : public ::testing::Test {
 protected:
  void SetUp() override { UPreference::CleanUp(); }
  void TearDown() override { UPreference::CleanUp(); }
};

TEST_F(DefaultLocation, ATagNeverSavedLeavesTheCallersSpecificationAndCreatesNothing) {
  const FSSpec before = MakeSpec(-100, 1234, "keep me");
  FSSpec spec = before;
  EXPECT_FALSE(LoadDefaultLocation(spec, kDefaultLocationKZ3));
  EXPECT_EQ(spec, before);
  EXPECT_FALSE(UPreference::SeekTag(kDefaultLocationKZ3, false)) << "loading must not create the section";
}

TEST_F(DefaultLocation, EveryKindKeepsItsOwnLocation) {
  struct SCase {
    const unsigned char* tag;
    FSSpec spec;
  };
  const SCase cases[] = {
      {kDefaultLocationDataFile, MakeSpec(-100, 101, "Library.mql")},
      {kDefaultLocationKZM, MakeSpec(-100, 102, "0123456789012345678901234567890")},  // 31 characters
      {kDefaultLocationKZ3, MakeSpec(-100, 103, "")},
      {kDefaultLocationKZ4P, MakeSpec(-100, 0x7FFFFFFF, std::string(63, 'n'))},
      {kDefaultLocationSMF, MakeSpec(-32768, -5, "\xE6\x9B\xB2.mid")},  // a UTF-8 name, extreme numbers
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(SaveDefaultLocation(c.spec, c.tag));
  }
  for (const SCase& c : cases) {
    SCOPED_TRACE(NameOf(c.spec));
    FSSpec loaded = MakeSpec(1, 1, "stale");
    ASSERT_TRUE(LoadDefaultLocation(loaded, c.tag));
    EXPECT_EQ(loaded.vRefNum, c.spec.vRefNum);
    EXPECT_EQ(loaded.parID, c.spec.parID);
    EXPECT_EQ(NameOf(loaded), NameOf(c.spec));
  }
}

// A file may be called anything: its name comes back exactly after a quit and a new start, and a name that
// holds a section's tag does not make a later save land in another section.
TEST_F(DefaultLocation, NamesOfAnyFormComeBackAfterARestart) {
  const std::string names[] = {
      "Live, 2024.mid",     "a, b.mql",    "  leading blanks",
      "trailing blanks  ",  "line\r\nend", "[Default Location KZ3].mid",
      "\"quoted\".kzl",     "back\\slash", "\x95\x5C\x83\x5B, \x83\x5D.mid",
      std::string(63, ','),
  };
  const FSVolumeRefNum volume = -100;
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    UPreference::CleanUp();
    for (int quit = 0; quit < 3; ++quit) {
      ASSERT_TRUE(SaveDefaultLocation(MakeSpec(volume, 101, name), kDefaultLocationDataFile));
      ASSERT_TRUE(SaveDefaultLocation(MakeSpec(volume, 103, "dump.mid"), kDefaultLocationKZ3));
    }
    const KZTest::TempDir dir;
    const FSSpec file = SpecOf(dir / "Prefs");
    ASSERT_EQ(UPreference::SaveFile(file, 0, 0), noErr);
    const std::string saved = KZTest::ReadText(dir / "Prefs");
    UPreference::CleanUp();
    ASSERT_EQ(UPreference::LoadFile(file), noErr);

    FSSpec data;
    FSSpec dump;
    ASSERT_TRUE(LoadDefaultLocation(data, kDefaultLocationDataFile));
    ASSERT_TRUE(LoadDefaultLocation(dump, kDefaultLocationKZ3));
    EXPECT_EQ(NameOf(data), name);
    EXPECT_EQ(data.parID, 101);
    EXPECT_EQ(NameOf(dump), "dump.mid");
    EXPECT_EQ(dump.parID, 103);
    // Two sections of three lines and their empty lines, however often saved.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\r'), 10) << saved;
  }
}

TEST_F(DefaultLocation, ANameLongerThanASpecificationHoldsIsCutTo63Characters) {
  const std::string name70(70, 'x');
  ASSERT_TRUE(UPreference::SeekTag(kDefaultLocationSMF, true));
  UPreference::SetParamValue(P("VRefNum"), -100, 0);
  UPreference::SetParamValue(P("ParID"), 200, 0);
  UPreference::SetParamString(P("Name"), P(name70), 0);

  FSSpec spec;
  ASSERT_TRUE(LoadDefaultLocation(spec, kDefaultLocationSMF));
  EXPECT_EQ(NameOf(spec), name70.substr(0, 63));
  EXPECT_EQ(spec.parID, 200);
}

TEST_F(DefaultLocation, MissingKeysLoadAsZeroAndAnEmptyName) {
  ASSERT_TRUE(UPreference::SeekTag(kDefaultLocationKZM, true));
  FSSpec spec = MakeSpec(-100, 77, "former");
  ASSERT_TRUE(LoadDefaultLocation(spec, kDefaultLocationKZM));
  EXPECT_EQ(spec, MakeSpec(0, 0, ""));
}

TEST_F(DefaultLocation, ACorruptLengthByteIsNotReadPastTheName) {
  FSSpec spec = MakeSpec(-100, 300, std::string(63, 'a'));
  spec.name[0] = 200;
  ASSERT_TRUE(SaveDefaultLocation(spec, kDefaultLocationDataFile));
  FSSpec loaded;
  ASSERT_TRUE(LoadDefaultLocation(loaded, kDefaultLocationDataFile));
  EXPECT_EQ(NameOf(loaded), std::string(63, 'a'));
}

// The program quits (the store is written to the preference file) and starts again: a fresh store read from
// that file and a fresh folder catalog over the same configuration folder find the folder of the chosen file.
TEST_F(DefaultLocation, TheRememberedFolderIsFoundAfterARestart) {
  const KZTest::TempDir root;
  const fs::path folder = root / "Patches of 2024";
  fs::create_directories(folder);
  const fs::path chosen = folder / "Live Set.mql";
  KZTest::WriteText(chosen, "x");
  const fs::path prefsFile = root / "KZ-500 Librarian Prefs";

  const FSSpec saved = SpecOf(chosen);
  ASSERT_TRUE(SaveDefaultLocation(saved, kDefaultLocationDataFile));
  const FSSpec prefs = SpecOf(prefsFile);
  ASSERT_EQ(UPreference::SaveFile(prefs, 0, FourCC("pref")), noErr);
  UPreference::CleanUp();

  CFolderCatalog nextRun(UserConfigurationFolder());
  EXPECT_EQ(fs::canonical(nextRun.PathOf(saved.parID)), fs::canonical(folder));

  ASSERT_EQ(UPreference::LoadFile(prefs), noErr);
  FSSpec loaded;
  ASSERT_TRUE(LoadDefaultLocation(loaded, kDefaultLocationDataFile));
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(fs::canonical(PathOf(loaded)), fs::canonical(chosen));
}

}  // namespace
