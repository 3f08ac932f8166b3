/*
 * Checks that LSOpenFSRef starts the xdg-open found in PATH with the file's path as one argument,
 * and that failures come back as error codes. The fixture puts a shell script in the opener's
 * place, which leaves its arguments in a file named by an environment variable. A test turns a
 * path into an FSRef, opens it and polls for that file. The environment belongs to the whole
 * process, so PATH is put back after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Toolbox/LaunchServices.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Puts a fake opener first in PATH: it writes every argument it gets on a line of its own.
class LaunchServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied into a string because the memory getenv points to may change once setenv replaces
    // PATH; nullopt records that PATH was not set at all, which differs from an empty one.
    mSavedPath = path == nullptr ? std::nullopt : std::optional<std::string>(path);
    mOutput = mFolder / "arguments.txt";
    const fs::path opener = mBin / "xdg-open";
    fs::create_directories(mBin.Path());
    // The script fills a .part file and then renames it, so WaitForArguments, which looks for the
    // final name, cannot read a half-written answer.
    KZTest::WriteText(opener,
                      "#!/bin/sh\n"
                      "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$KZ_TEST_OPENER_OUT.part\"\n"
                      "mv \"$KZ_TEST_OPENER_OUT.part\" \"$KZ_TEST_OPENER_OUT\"\n");
    ::chmod(opener.c_str(), 0755);
    ::setenv("KZ_TEST_OPENER_OUT", mOutput.c_str(), 1);
    ::setenv("PATH", (mBin.Path().string() + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    if (mSavedPath) {
      ::setenv("PATH", mSavedPath->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    ::unsetenv("KZ_TEST_OPENER_OUT");
  }

  // What the opener received; empty when it never wrote (waits up to 20 seconds).
  std::string WaitForArguments() const {
    for (int i = 0; i < 2000 && !fs::exists(mOutput); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(mOutput) ? KZTest::ReadText(mOutput) : std::string();
  }

  static FSRef RefOf(const fs::path& path) {
    FSRef ref;
    Boolean isFolder = false;
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder), noErr);
    return ref;
  }

  KZTest::TempDir mFolder;
  KZTest::TempDir mBin;
  fs::path mOutput;
  std::optional<std::string> mSavedPath;
};

}  // namespace

TEST_F(LaunchServicesTest, PassesThePathAsOneArgumentWithoutAShell) {
  const std::vector<std::string> names = {
      "KZ-500LibrarianManualE.pdf",
      "manual with spaces; touch pwned $(touch pwned2) `touch pwned3`.pdf",
      "-h",  // would read as an option if it were not an absolute path
      "マニュアル 'quoted' \"twice\".pdf",
  };
  for (const std::string& name : names) {
    const fs::path file = mFolder / name;
    KZTest::WriteText(file, "%PDF");
    // WaitForArguments stops as soon as the file exists, so the answer to the previous name has to
    // go first.
    fs::remove(mOutput);
    const FSRef ref = RefOf(file);
    ASSERT_EQ(LSOpenFSRef(&ref, nullptr), noErr) << name;
    EXPECT_EQ(WaitForArguments(), file.string() + "\n") << name;
  }
  // A shell that parsed the second name would run its touch commands and leave these files in its
  // working directory.
  for (const char* planted : {"pwned", "pwned2", "pwned3"}) {
    EXPECT_FALSE(fs::exists(mFolder / planted));
    EXPECT_FALSE(fs::exists(fs::current_path() / planted));
  }
}

TEST_F(LaunchServicesTest, ReportsWhatCannotBeOpened) {
  EXPECT_EQ(LSOpenFSRef(nullptr, nullptr), paramErr);

  const fs::path gone = mFolder / "gone.pdf";
  KZTest::WriteText(gone, "x");
  // The reference is taken while the file still exists, since RefOf expects success.
  const FSRef goneRef = RefOf(gone);
  fs::remove(gone);
  EXPECT_EQ(LSOpenFSRef(&goneRef, nullptr), fnfErr);

  const fs::path file = mFolder / "manual.pdf";
  KZTest::WriteText(file, "x");
  const FSRef ref = RefOf(file);
  ::setenv("PATH", mFolder.Path().c_str(), 1);  // no opener anywhere
  EXPECT_EQ(LSOpenFSRef(&ref, nullptr), kLSApplicationNotFoundErr);
}
