// The application-side file utilities over a bundle of the test's own: the folder beside it, the Info.plist
// texts, opening a file with its default application and the running process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "LibMac/Utility/FileUtils.h"
#include "LibMac/Utility/ZubUtils.h"
#include "Platform/Toolbox/LaunchServices.h"
#include "Platform/Toolbox/Resources.h"
#include "tests/LibMac/Utility/FileUtilsTestSupport.h"
#include "tests/support/RecordingOpener.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using FileUtilsTest::NameOf;
using FileUtilsTest::PName;

namespace {

// Asks for the POSIX form of the path and returns it by value, because the buffer is local. An
// empty result means that the specification names no place.
std::string FullPath(const FSSpec& spec) {
  std::string path;
  return UFileUtils::GetFullPathString(spec, path, true);
}

// Builds an application bundle with a Script folder beside it and makes it the main bundle for one
// test. The utilities find both the folder and the Info.plist through that setting.
class FileUtilsBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mBundle / "Resources" / "English.lproj");
    fs::create_directories(mBundle / "Resources" / "Japanese.lproj");
    fs::create_directories(mApps / "Script");
    KZTest::WriteText(mApps / "Script" / "InitialData.mql", "template");
    // The texts sit on either side of a length limit, in ASCII and in Japanese, and two values are
    // not strings at all. A Japanese letter here takes three bytes in UTF-8 but two in Shift-JIS,
    // so the file's length and the converted length differ.
    KZTest::WriteText(
        mBundle / "Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "  <key>CFBundleVersion</key><string>1.0.3</string>\n"
        "  <key>CFBundleGetInfoString</key><string>\xC2\xA9 Caf\xC3\xA9</string>\n"
        "  <key>Long127</key><string>" +
            std::string(127, 'x') +
            "</string>\n"
            "  <key>Long128</key><string>" +
            std::string(128, 'x') +
            "</string>\n"
            "  <key>Japanese</key><string>\xE3\x83\x90\xE3\x83\xBC\xE3\x82\xB8\xE3\x83\xA7\xE3\x83\xB3</string>\n"
            "  <key>Japanese64</key><string>" +
            Repeat("\xE3\x81\x82", 64) +
            "</string>\n"
            "  <key>Japanese63</key><string>" +
            Repeat("\xE3\x81\x82", 63) +
            "</string>\n"
            "  <key>Number</key><integer>7</integer>\n"
            "  <key>Flag</key><true/>\n"
            "</dict>\n</plist>\n");
    SetMainBundlePath(mBundle.string());
    SetBundleLocalization("English");
  }
  void TearDown() override {
    // Both settings live outside the fixture, so they are reset here, before mFolder is destroyed
    // and before another test runs.
    SetBundleLocalization("");
    SetMainBundlePath("");
  }

  static std::string Repeat(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
  }

  // The order of these members matters, as each path is built from the one above. The canonical
  // form resolves symbolic links, so that the expected texts match the resolved paths the
  // utilities return.
  KZTest::TempDir mFolder;
  fs::path mApps = fs::canonical(mFolder.Path()) / "Apps";
  fs::path mBundle = mApps / "Test Librarian.app";
};

TEST_F(FileUtilsBundleTest, ItemsBesideTheBundle) {
  FSSpec spec;
  ASSERT_EQ(UFileUtils::GetFolderSpec(PName(":Script:InitialData.mql"), spec), noErr);
  EXPECT_EQ(NameOf(spec), "InitialData.mql");
  EXPECT_EQ(FullPath(spec), (mApps / "Script" / "InitialData.mql").string());

  // A missing item is still named by the specification.
  ASSERT_EQ(UFileUtils::GetFolderSpec(PName(":Script:Missing.mql"), spec), fnfErr);
  EXPECT_EQ(FullPath(spec), (mApps / "Script" / "Missing.mql").string());
  // A plain name without colons is also looked up in the folder that holds the bundle.
  ASSERT_EQ(UFileUtils::GetFolderSpec(PName("Manual"), spec), fnfErr);
  EXPECT_EQ(FullPath(spec), (mApps / "Manual").string());
}

TEST_F(FileUtilsBundleTest, AMissingFolderOrBundleLeavesASpecificationOfNothing) {
  FSSpec spec;
  // The specification is filled by a successful call first, so the empty path below shows that the
  // failing call cleared it.
  ASSERT_EQ(UFileUtils::GetFolderSpec(PName(":Script:InitialData.mql"), spec), noErr);
  EXPECT_NE(UFileUtils::GetFolderSpec(PName(":NoFolder:InitialData.mql"), spec), noErr);
  EXPECT_EQ(FullPath(spec), "");

  ASSERT_EQ(UFileUtils::GetFolderSpec(PName(":Script:InitialData.mql"), spec), noErr);
  // The Script folder and its file are still there beside the missing bundle, so this error comes
  // from the bundle itself.
  SetMainBundlePath((mApps / "Gone.app").string());
  EXPECT_EQ(UFileUtils::GetFolderSpec(PName(":Script:InitialData.mql"), spec), fnfErr);
  EXPECT_EQ(FullPath(spec), "");
}

TEST_F(FileUtilsBundleTest, InfoPlistTextsInTheSystemEncoding) {
  // The limit of 127 bytes counts the converted text: 63 Japanese letters make 126 bytes and fit,
  // 64 make 128 and give nothing. A text that is too long or cannot be converted in full comes
  // back empty, never cut short, and so does a value that is not a string.
  const struct {
    const char* key;
    std::string english;   // Mac Roman
    std::string japanese;  // Shift-JIS
  } cases[] = {
      {"CFBundleVersion", "1.0.3", "1.0.3"},
      {"CFBundleGetInfoString", "\xA9 Caf\x8E", ""},  // no copyright sign or accented letter in Shift-JIS
      {"Long127", std::string(127, 'x'), std::string(127, 'x')},
      {"Long128", "", ""},
      {"Japanese", "", "\x83\x6F\x81\x5B\x83\x57\x83\x87\x83\x93"},
      {"Japanese63", "", Repeat("\x82\xA0", 63)},
      {"Japanese64", "", ""},  // 128 bytes
      {"Number", "", ""},
      {"Flag", "", ""},
      {"Missing", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UFileUtils::GetAppProperty(c.key), c.english) << c.key;
  EXPECT_EQ(UFileUtils::GetAppProperty(CFSTR("CFBundleVersion")), "1.0.3");
  // The casts choose between the two overloads; a bare nullptr would fit both.
  EXPECT_EQ(UFileUtils::GetAppProperty(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(UFileUtils::GetAppProperty(static_cast<CFStringRef>(nullptr)), "");

  // The same keys are read again within one process, so the encoding must follow the current
  // localization and not the one of the first call.
  SetBundleLocalization("Japanese");
  for (const auto& c : cases) EXPECT_EQ(UFileUtils::GetAppProperty(c.key), c.japanese) << c.key;
}

TEST_F(FileUtilsBundleTest, TheRunningProcessIsTheExecutablesBundle) {
  FSSpec spec;
  ASSERT_EQ(UFileUtils::GetCurrentProcessSpec(spec), noErr);
  std::string path;
  ASSERT_EQ(KZ::FSSpecGetPath(spec, path), noErr);
  // The link leads to the test program itself, and its parent is the folder expected here: for
  // /build/tests/run that is /build/tests.
  EXPECT_EQ(path, fs::canonical(fs::read_symlink("/proc/self/exe").parent_path()).string());
}

// Puts a stand-in opener first on PATH that records the arguments it was given.
class FileUtilsOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KZTest::WriteRecordingOpener(mFolder / "bin", mLog);
    const char* old = std::getenv("PATH");
    // PATH may be unset, and a string must not be built from a null pointer. The text is copied
    // because setenv can invalidate what getenv returned.
    mOldPath = old ? old : "";
    ::setenv("PATH", ((mFolder / "bin").string() + ":" + mOldPath).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", mOldPath.c_str(), 1); }

  // The opener is a process of its own and may still be running when the call under test returns,
  // so its log is awaited for up to 30 seconds. If it never appears, the returned text makes the
  // comparison fail instead of hanging the test.
  std::string OpenerLog() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(mLog) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return fs::exists(mLog) ? KZTest::ReadText(mLog) : "the opener never ran";
  }

  KZTest::TempDir mFolder;
  fs::path mLog = mFolder / "opened.txt";
  std::string mOldPath;
};

TEST_F(FileUtilsOpenTest, TheFilesPathIsOneArgumentOfTheOpener) {
  // Blanks, quotes, a semicolon and command substitutions would split the name or run touch if the
  // path went through a shell. The log must show one argument with the name unchanged.
  const fs::path manual = fs::canonical(mFolder.Path()) / "Manual $(touch injected); 'x' `y`.pdf";
  KZTest::WriteText(manual, "pdf");
  FSSpec spec;
  ASSERT_EQ(KZ::ToFSSpec(manual.string(), spec), noErr);
  EXPECT_EQ(UFileUtils::SendFinderOpenAE(spec), noErr);
  EXPECT_EQ(OpenerLog(), "1\n[" + manual.string() + "]\n");
  // A touch that did run would leave its file in the working directory, so both likely places are
  // checked.
  EXPECT_FALSE(fs::exists(mFolder / "injected"));
  EXPECT_FALSE(fs::exists("injected"));
}

TEST_F(FileUtilsOpenTest, AMissingFileIsNotOpened) {
  FSSpec spec;
  // The toolbox call reports the missing file but still fills in the specification, which gives
  // the next call a well-formed name of nothing.
  ASSERT_EQ(FSMakeFSSpec(kFSSystemVolumeRefNum, FileUtilsTest::FolderId(mFolder.Path()), PName("missing.pdf"), &spec),
            fnfErr);
  EXPECT_EQ(UFileUtils::SendFinderOpenAE(spec), fnfErr);
  EXPECT_NE(UFileUtils::SendFinderOpenAE(FSSpec()), noErr);
  EXPECT_FALSE(fs::exists(mLog));
}

}  // namespace
