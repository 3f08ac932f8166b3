// The Resource Manager over the compiled files of a bundle: loading, sharing, releasing and detaching
// resource handles, lookups, string lists and the choice of the localisation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Platform/Toolbox/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/RezcTestSupport.h"

namespace {

// Compiles small resource sources into bundles in a temporary folder, points the Resource Manager
// at them and checks the handles, strings and error codes it gives back. Each ResourceManager test
// calls UseBundle first, and its lookups then run against the chosen bundle and localisation. That
// choice outlives a fixture, so TearDown clears it, and ResError or MemError is read right after
// the call it belongs to. The Handles tests need no bundle, and LocaleLocalization works on
// environment variables alone.
constexpr ResType kStrings = FourCC("STR#");
constexpr ResType kTest = FourCC("TEST");

// Turns a Pascal string into a std::string: byte 0 is the length and the characters follow it, so
// 3 'c' 'c' 'c' gives "ccc" and a lone 0 gives "".
std::string Text(const unsigned char* pascal) {
  return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

// Takes the length from the handle, not from a terminator, so zero bytes inside the block are
// compared too.
std::string Contents(Handle h) { return std::string(*h, static_cast<std::size_t>(GetHandleSize(h))); }

class ResourceManager : public testing::Test {
 protected:
  // The path and the localisation are set through free functions and would carry over into the
  // next test. mFolder is destroyed only after this, when nothing points into it any more.
  void TearDown() override {
    SetMainBundlePath("");
    SetBundleLocalization("");
  }

  // The keys of sources are localisation names, with "" for the file shared by all of them; the
  // values are resource source text. The localisation is set explicitly so that the locale of the
  // machine running the test has no say.
  void UseBundle(const std::map<std::string, std::string>& sources) {
    const std::filesystem::path bundle = mFolder / "Test.app";
    RezcTest::WriteBundle(bundle, sources);
    SetMainBundlePath(bundle.string());
    SetBundleLocalization("English");
  }

  std::string IndString(ResIDT id, SInt16 index) {
    Str255 text;
    // A marker fill: if GetIndString left the buffer alone, the length byte would read 0xEE and
    // Text would return 238 bytes of 0xEE, which no test could mistake for an empty string.
    std::memset(text, 0xEE, sizeof text);
    GetIndString(text, id, index);
    return Text(text);
  }

  KZTest::TempDir mFolder;
};

// Three TEST resources, of which only ID 1 has a name, and two string lists. The counts and sizes
// expected below follow from this text, so a change here has to be carried into them.
const char* const kEnglish = "resource 'TEST' 1 \"first\" { text \"one\" }\n"
                             "resource 'TEST' -3 { text \"minus three\" }\n"
                             "resource 'TEST' 200 { text \"two hundred\" }\n"
                             "resource 'STR#' 1 { list short { pstring \"a\" pstring \"\" pstring \"ccc\" } }\n"
                             "resource 'STR#' 2 { list short { pstring \"english\" } }\n";

TEST_F(ResourceManager, LoadedHandleIsSharedUntilReleased) {
  UseBundle({{"English", kEnglish}});
  const Handle first = GetResource(kTest, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(Contents(first), "one");
  (*first)[0] = 'O';
  // While the resource is loaded, both lookup calls return the same handle, so the changed first
  // byte is visible through it. The file keeps "one", which the load after the release shows.
  const Handle again = Get1Resource(kTest, 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(Contents(again), "One");

  ReleaseResource(first);
  EXPECT_EQ(ResError(), noErr);
  // A fresh copy from the file.
  const Handle reloaded = GetResource(kTest, 1);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(Contents(reloaded), "one");
  ReleaseResource(reloaded);
}

TEST_F(ResourceManager, DetachedHandleBelongsToTheCaller) {
  UseBundle({{"English", kEnglish}});
  const Handle detached = GetResource(kTest, 200);
  ASSERT_NE(detached, nullptr);
  DetachResource(detached);
  EXPECT_EQ(ResError(), noErr);
  (*detached)[0] = 'T';

  // The detached handle no longer stands for the resource, so this lookup has to read the file
  // into a new one. The capital T written above stays in the detached copy.
  const Handle loaded = GetResource(kTest, 200);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, detached);
  EXPECT_EQ(Contents(loaded), "two hundred");
  EXPECT_EQ(Contents(detached), "Two hundred");

  // No longer a resource.
  EXPECT_EQ(GetResourceSizeOnDisk(detached), -1);
  EXPECT_EQ(ResError(), resNotFound);
  // Releasing or detaching it again only reports resNotFound. The block is still the caller's, and
  // DisposeHandle below is what frees it.
  ReleaseResource(detached);
  EXPECT_EQ(ResError(), resNotFound);
  DetachResource(detached);
  EXPECT_EQ(ResError(), resNotFound);

  DisposeHandle(detached);
  EXPECT_EQ(MemError(), noErr);
  ReleaseResource(loaded);
}

// Disposing of a loaded resource releases it instead of leaving the Resource Manager a dangling handle.
TEST_F(ResourceManager, DisposingOfALoadedResourceReleasesIt) {
  UseBundle({{"English", kEnglish}});
  DisposeHandle(GetResource(kTest, 1));
  // Had the manager kept the disposed handle as loaded, this lookup would return freed memory.
  const Handle again = GetResource(kTest, 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Contents(again), "one");
  ReleaseResource(again);
}

// Two errors are told apart: resNotFound when the bundle has resource files but not this type or
// ID, and resFNotFound when it has no resource file at all.
TEST_F(ResourceManager, ReportsWhatIsMissing) {
  UseBundle({{"English", kEnglish}});
  EXPECT_EQ(GetResource(kTest, 2), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(GetResource(FourCC("MENU"), 1), nullptr);
  EXPECT_EQ(ResError(), resNotFound);

  // A bundle without resource files.
  std::filesystem::create_directories(mFolder / "Empty.app");
  SetMainBundlePath((mFolder / "Empty.app").string());
  EXPECT_EQ(GetResource(kTest, 1), nullptr);
  EXPECT_EQ(ResError(), resFNotFound);
  EXPECT_EQ(Count1Resources(kTest), 0);
}

TEST_F(ResourceManager, CountsAndIndexesInIdOrder) {
  UseBundle({{"English", kEnglish}});
  EXPECT_EQ(Count1Resources(kTest), 3);
  EXPECT_EQ(CountResources(kStrings), 2);
  EXPECT_EQ(Count1Resources(FourCC("MENU")), 0);
  EXPECT_EQ(Count1Types(), 2);

  // IDs are ordered as signed numbers, so -3 comes first although the source writes it second.
  // Indexes count from 1, so 0 and 4 fall just outside the three resources.
  const ResIDT expected[] = {-3, 1, 200};
  for (SInt16 index = 1; index <= 3; ++index) {
    const Handle h = Get1IndResource(kTest, index);
    ASSERT_NE(h, nullptr);
    ResIDT id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(h, &id, &type, name);
    EXPECT_EQ(id, expected[index - 1]);
    EXPECT_EQ(type, kTest);
    EXPECT_EQ(Text(name), id == 1 ? "first" : "");
    EXPECT_EQ(GetResourceSizeOnDisk(h), GetHandleSize(h));
  }
  EXPECT_EQ(Get1IndResource(kTest, 0), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(Get1IndResource(kTest, 4), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
}

TEST_F(ResourceManager, SizeOnDiskIsTheFilesNotTheHandles) {
  UseBundle({{"English", kEnglish}});
  const Handle h = GetResource(kTest, 200);
  ASSERT_NE(h, nullptr);
  // Shrinking the handle changes only the block in memory. Both size calls still report the 11
  // bytes of "two hundred".
  SetHandleSize(h, 2);
  EXPECT_EQ(GetHandleSize(h), 2);
  EXPECT_EQ(GetResourceSizeOnDisk(h), 11);
  EXPECT_EQ(GetMaxResourceSize(h), 11);
  ReleaseResource(h);
}

TEST_F(ResourceManager, IndexedStrings) {
  UseBundle({{"English", kEnglish}});
  // String indexes also count from 1. Index 2 is a real but empty string, while 0, 4 and -1 lie
  // outside the list and give an empty string as well.
  const std::pair<SInt16, const char*> cases[] = {{1, "a"}, {2, ""}, {3, "ccc"}, {0, ""}, {4, ""}, {-1, ""}};
  for (const auto& [index, expected] : cases) EXPECT_EQ(IndString(1, index), expected) << index;
  EXPECT_EQ(IndString(99, 1), "");
  EXPECT_EQ(ResError(), resNotFound);
}

// A list that holds fewer strings than its count says, or a string cut short, is not read past its end.
TEST_F(ResourceManager, DamagedStringListsStayInsideTheirData) {
  // List 5 claims three strings and holds one, list 6 has a string that claims 10 bytes and holds
  // 3, and list 7 is a single byte, too short even for its two-byte count.
  UseBundle({{"English", "resource 'STR#' 5 { short 3 pstring \"a\" }\n"
                         "resource 'STR#' 6 { short 1 byte 10 text \"abc\" }\n"
                         "resource 'STR#' 7 { byte 0 }\n"}});
  EXPECT_EQ(IndString(5, 1), "a");
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(IndString(5, 2), "");
  EXPECT_EQ(ResError(), resNotFound);
  // Reaching the third string means stepping over the second, which is already missing, so the
  // walk has to stop there.
  EXPECT_EQ(IndString(5, 3), "");
  EXPECT_EQ(IndString(6, 1), "");
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(IndString(7, 1), "");
}

TEST_F(ResourceManager, LocalisedFilesComeBeforeSharedOnes) {
  UseBundle({{"", "resource 'STR#' 2 { list short { pstring \"shared\" } }\n"
                  "resource 'STR#' 3 { list short { pstring \"only shared\" } }\n"},
             {"English", kEnglish},
             {"Japanese", "resource 'STR#' 2 { list short { pstring \"日本語\" } }\n"}});
  EXPECT_EQ(IndString(2, 1), "english");
  EXPECT_EQ(IndString(3, 1), "only shared");
  // The two files hold four lists between them, but ID 2 is in both and counts once, leaving IDs
  // 1, 2 and 3.
  EXPECT_EQ(Count1Resources(kStrings), 3);

  SetBundleLocalization("Japanese");
  EXPECT_EQ(GetBundleLocalization(), "Japanese");
  EXPECT_EQ(IndString(2, 1), "\x93\xFA\x96\x7B\x8C\xEA");  // Shift-JIS
  EXPECT_EQ(IndString(3, 1), "only shared");
  // List 1 exists only in the English file. A localisation that is present falls back to the
  // shared file for a missing resource, not to English.
  EXPECT_EQ(IndString(1, 1), "");
}

TEST_F(ResourceManager, MissingLocalisationFallsBackToEnglish) {
  UseBundle({{"English", kEnglish}});
  SetBundleLocalization("Japanese");
  // The getter reports the localisation in effect, not the one asked for.
  EXPECT_EQ(GetBundleLocalization(), "English");
  EXPECT_EQ(IndString(2, 1), "english");
}

// Changing the bundle or the localisation forgets what was loaded: the next lookup reads the new files.
TEST_F(ResourceManager, SwitchingTheBundleReadsItsFiles) {
  UseBundle({{"English", kEnglish}});
  EXPECT_EQ(IndString(2, 1), "english");
  const std::filesystem::path other = mFolder / "Other.app";
  RezcTest::WriteBundle(other, {{"English", "resource 'STR#' 2 { list short { pstring \"other\" } }"}});
  SetMainBundlePath(other.string());
  EXPECT_EQ(GetMainBundlePath(), other.string());
  EXPECT_EQ(IndString(2, 1), "other");
  // TEST 1 was in the first bundle but is not in this one, so finding it would mean the old file
  // was still being searched.
  EXPECT_EQ(GetResource(kTest, 1), nullptr);
}

TEST(Handles, SizeContentsAndCopies) {
  const Handle h = NewHandle(3);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MemError(), noErr);
  std::memcpy(*h, "abc", 3);
  SetHandleSize(h, 5);
  EXPECT_EQ(MemError(), noErr);
  // The bytes gained by growing read as zero, and the old contents are kept.
  EXPECT_EQ(Contents(h), std::string("abc\0\0", 5));
  SetHandleSize(h, 1);
  EXPECT_EQ(Contents(h), "a");

  Handle copy = h;
  // HandToHand replaces the handle in the variable it is given with one to a new block, so h
  // itself must stay out of the call if it is still needed.
  ASSERT_EQ(HandToHand(&copy), noErr);
  ASSERT_NE(copy, h);
  (*copy)[0] = 'z';
  EXPECT_EQ(Contents(h), "a");

  Handle fromBytes = nullptr;
  ASSERT_EQ(PtrToHand("xyz", &fromBytes, 3), noErr);
  EXPECT_EQ(Contents(fromBytes), "xyz");

  const Handle cleared = NewHandleClear(4);
  EXPECT_EQ(Contents(cleared), std::string(4, '\0'));
  const Handle empty = NewHandle(0);
  ASSERT_NE(empty, nullptr);
  // A block of size 0 still has a master pointer, so an empty handle can be told from a missing
  // one.
  EXPECT_NE(*empty, nullptr);
  EXPECT_EQ(GetHandleSize(empty), 0);

  for (const Handle each : {h, copy, fromBytes, cleared, empty}) DisposeHandle(each);
}

TEST(Handles, RefuseWhatIsNoHandle) {
  EXPECT_EQ(NewHandle(-1), nullptr);
  EXPECT_EQ(MemError(), paramErr);
  EXPECT_EQ(GetHandleSize(nullptr), 0);
  EXPECT_EQ(MemError(), nilHandleErr);
  // Disposing of null is no error, and it resets the nilHandleErr left by the call before.
  DisposeHandle(nullptr);
  EXPECT_EQ(MemError(), noErr);
  Handle out = nullptr;
  EXPECT_EQ(PtrToHand(nullptr, &out, 2), paramErr);
  // The refused PtrToHand left out null, which is what HandToHand rejects here.
  EXPECT_EQ(HandToHand(&out), nilHandleErr);
}

// The locale decides the localisation: LC_ALL before LC_MESSAGES before LANG, the first that is set.
class LocaleLocalization : public testing::Test {
 protected:
  // The values are copied into strings because a later setenv may invalidate what getenv returned.
  // An empty optional marks a variable that was unset, so TearDown removes it instead of setting
  // it to "".
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      mSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : mSaved) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }

  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

TEST_F(LocaleLocalization, FirstSetVariableDecides) {
  // A null pointer stands for an unset variable and "" for one set to nothing. The "" row shows
  // that an empty value is passed over like an unset one, while "C" in LC_ALL does decide and
  // hides a Japanese LANG.
  struct SCase {
    const char* all;
    const char* messages;
    const char* lang;
    const char* expected;
  };
  const SCase cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
      {nullptr, nullptr, "ja", "Japanese"},
      {nullptr, nullptr, "en_US.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "English"},
      {nullptr, nullptr, "C", "English"},
      {"", "", "ja_JP.eucJP", "Japanese"},
      {"C", nullptr, "ja_JP.UTF-8", "English"},
      {"ja_JP.UTF-8", "en_GB", "en_US", "Japanese"},
      {nullptr, "ja_JP", "en_US", "Japanese"},
      {nullptr, "de_DE", "ja_JP", "English"},
  };
  for (const SCase& c : cases) {
    // The order must match kNames, since the loop pairs the two by index.
    const char* values[] = {c.all, c.messages, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        ::setenv(kNames[i], values[i], 1);
      else
        ::unsetenv(kNames[i]);
    }
    EXPECT_EQ(GetLocaleLocalization(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
