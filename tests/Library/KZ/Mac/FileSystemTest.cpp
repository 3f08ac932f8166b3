// The module folder and opening items with the desktop's opener. The opener is a stand-in script found first
// on PATH, which records the arguments it was given.
#include "Library/KZ/Mac/FileSystem.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/RecordingOpener.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Puts a folder in front of PATH for the lifetime of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const fs::path& folder) {
    const char* old = std::getenv("PATH");
    mOld = old ? old : "";
    mHadPath = old != nullptr;
    ::setenv("PATH", (folder.string() + (mOld.empty() ? "" : ":" + mOld)).c_str(), 1);
  }
  ~ScopedPath() {
    if (mHadPath)
      ::setenv("PATH", mOld.c_str(), 1);
    else
      ::unsetenv("PATH");
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string mOld;
  bool mHadPath = false;
};

// Waits (without any bound on how fast) until pred holds or a generous deadline passes.
template <typename Pred>
bool WaitFor(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool HasZombieChild() {
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, parent;
    rest >> state >> parent;
    if (parent == self && state == "Z") return true;
  }
  return false;
}

class OpenByShellTest : public ::testing::Test {
 protected:
  void SetUp() override { KZTest::WriteRecordingOpener(mFolder / "bin", mLog); }

  std::string OpenerLog() {
    EXPECT_TRUE(WaitFor([&] { return fs::exists(mLog); })) << "the opener never ran";
    return KZTest::ReadText(mLog);
  }

  KZTest::TempDir mFolder;
  fs::path mLog = mFolder / "opened.txt";
};

}  // namespace

TEST(ModuleDirectoryTest, IsTheFolderAboveTheExecutablesFolder) {
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(KZ::GetModuleDirectoryNameX(), executable.parent_path().parent_path().string());
  // The same process-wide text each time.
  EXPECT_EQ(&KZ::GetModuleDirectoryNameX(), &KZ::GetModuleDirectoryNameX());
  // Without a bundle around it, the executable's folder stands for the bundle.
  EXPECT_EQ(KZ::GetModuleFileNameA(), executable.parent_path().string());
  EXPECT_NE(&KZ::GetModuleFileNameA(), &KZ::GetModuleDirectoryNameX());
}

// A copy of this binary placed in a bundle by the test below only reports what it finds, before any test runs.
const bool kReportedForBundleCopy = [] {
  const char* out = std::getenv("KZ_MODULE_DIR_OUT");
  if (!out) return false;
  KZTest::WriteText(out, KZ::GetModuleDirectoryNameX() + "\n" + KZ::GetModuleFileNameA());
  std::_Exit(0);
}();

TEST(ModuleDirectoryTest, BundleIsFoundAroundTheExecutable) {
  struct Case {
    const char* where;  // folder of the executable below the temporary folder
    const char* expected;
    const char* bundle;
  };
  const Case cases[] = {
      {"Apps/KZ-500 Librarian.app", "Apps", "Apps/KZ-500 Librarian.app"},
      {"Apps/KZ-500 Librarian.app/Contents/MacOS", "Apps", "Apps/KZ-500 Librarian.app"},
  };
  for (const Case& c : cases) {
    KZTest::TempDir folder;
    const fs::path exeFolder = folder / c.where;
    fs::create_directories(exeFolder);
    const fs::path copy = exeFolder / "KZ-500 Librarian";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    const fs::path out = folder / "module.txt";
    ::setenv("KZ_MODULE_DIR_OUT", out.c_str(), 1);
    std::string program = copy.string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::unsetenv("KZ_MODULE_DIR_OUT");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.where;
    EXPECT_EQ(KZTest::ReadText(out), (folder / c.expected).string() + "\n" + (folder / c.bundle).string()) << c.where;
  }
}

TEST_F(OpenByShellTest, HandsThePathOverAsOneArgumentWithoutAShell) {
  // Blanks, quotes and shell syntax must reach the opener untouched and run nothing.
  const fs::path item = mFolder / "My Manual $(touch injected); 'x' \"y\" `z`.pdf";
  KZTest::WriteText(item, "pdf");
  ScopedPath path(mFolder / "bin");

  EXPECT_EQ(KZ::OpenByShell(item.string()), noErr);
  EXPECT_EQ(OpenerLog(), "1\n[" + item.string() + "]\n");
  EXPECT_FALSE(fs::exists("injected"));
  EXPECT_FALSE(fs::exists(mFolder / "injected"));
}

TEST_F(OpenByShellTest, KeepsARelativePathThatLooksLikeAnOptionFromBeingOne) {
  const fs::path old = fs::current_path();
  fs::current_path(mFolder.Path());
  KZTest::WriteText(mFolder / "-h", "");
  {
    ScopedPath path(mFolder / "bin");
    EXPECT_EQ(KZ::OpenByShell("-h"), noErr);
    EXPECT_EQ(OpenerLog(), "1\n[./-h]\n");
  }
  fs::current_path(old);
}

TEST_F(OpenByShellTest, ReapsTheOpenerOnceItEnds) {
  KZTest::WriteText(mFolder / "a.txt", "");
  ScopedPath path(mFolder / "bin");
  ASSERT_EQ(KZ::OpenByShell((mFolder / "a.txt").string()), noErr);
  OpenerLog();
  EXPECT_TRUE(WaitFor([] { return !HasZombieChild(); })) << "the finished opener stays a zombie";
}

TEST_F(OpenByShellTest, ReportsWhatCannotBeOpened) {
  ScopedPath path(mFolder / "bin");
  EXPECT_EQ(KZ::OpenByShell((mFolder / "missing.pdf").string()), fnfErr);
  EXPECT_EQ(KZ::OpenByShell(""), fnfErr);
  EXPECT_EQ(KZ::OpenByShell(static_cast<const char*>(nullptr)), fnfErr);
  EXPECT_FALSE(fs::exists(mLog));
}

TEST_F(OpenByShellTest, ReportsAMissingOpener) {
  KZTest::WriteText(mFolder / "a.txt", "");
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  fs::create_directory(mFolder / "empty");
  ::setenv("PATH", (mFolder / "empty").c_str(), 1);
  EXPECT_EQ(KZ::OpenByShell((mFolder / "a.txt").string()), KZ::kOpenerNotFoundErr);
  ::setenv("PATH", saved.c_str(), 1);
}
