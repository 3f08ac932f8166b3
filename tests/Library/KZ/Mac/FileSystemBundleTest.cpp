// The module paths of a bundle found by its identifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Library/KZ/Mac/FileSystem.h"
#include "Platform/Toolbox/Resources.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Makes a bundle with nothing but an Info.plist that holds the identifier, and registers it as the
// main bundle for the length of one test.
class FileSystemBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mBundle);
    KZTest::WriteText(mBundle / "Info.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\">\n<dict>\n"
                      "  <key>CFBundleIdentifier</key>\n  <string>org.example.librarian</string>\n"
                      "</dict>\n</plist>\n");
    SetMainBundlePath(mBundle.string());
  }
  // The main bundle path outlives the fixture, so it is reset before the folder it names goes
  // away.
  void TearDown() override { SetMainBundlePath(""); }

  KZTest::TempDir mFolder;
  // The initializer uses mFolder, which therefore has to stay declared above it.
  fs::path mBundle = mFolder / "Apps/Test Librarian.app";
};

TEST_F(FileSystemBundleTest, TheMainBundleIsFoundByItsIdentifier) {
  EXPECT_EQ(KZ::GetModuleFileNameA("org.example.librarian"), mBundle.string());
  // The directory is the one that holds the bundle, not one inside it.
  EXPECT_EQ(KZ::GetModuleDirectoryName(std::string("org.example.librarian")), (mFolder / "Apps").string());
}

TEST_F(FileSystemBundleTest, AnUnknownIdentifierKeepsTheFormerText) {
  // Both references are kept across the failing calls below: each function returns the same string
  // object every time, and a failed lookup leaves its contents alone.
  const std::string& file = KZ::GetModuleFileNameA("org.example.librarian");
  const std::string& folder = KZ::GetModuleDirectoryName("org.example.librarian");
  for (const char* id : {"org.example.other", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(&KZ::GetModuleFileNameA(id), &file);
    EXPECT_EQ(file, mBundle.string());
    EXPECT_EQ(&KZ::GetModuleDirectoryName(id), &folder);
    EXPECT_EQ(folder, (mFolder / "Apps").string());
  }
}

}  // namespace
