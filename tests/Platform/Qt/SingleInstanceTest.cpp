// One running program: real processes of a probe program meet at the socket; later starts hand their files
// over and end, the running one gets them as Apple events.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/desktop_harness/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using KZTool::CChildProcess;
using KZTool::SChildOptions;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SingleInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(mRuntime.Path(), fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(mWork.Path() / "songs");
    KZTest::WriteText(mWork.Path() / "songs" / "one.mql", "1");
    KZTest::WriteText(mWork.Path() / "two.mql", "2");
  }

  SChildOptions Probe(std::vector<std::string> files, int events = 1, const std::string& folder = "") const {
    SChildOptions options;
    options.argv = {KZ_DESKTOP_PROBE};
    options.argv.insert(options.argv.end(), files.begin(), files.end());
    options.environment = {{"KZ_PROBE_NAME", "kz500-probe"},
                           {"KZ_PROBE_LOG", mLog.string()},
                           {"KZ_PROBE_EVENTS", std::to_string(events)},
                           {"XDG_RUNTIME_DIR", mRuntime.Path().string()},
                           {"TMPDIR", mTemp.Path().string()},
                           {"QT_QPA_PLATFORM", "offscreen"}};
    options.workingFolder = folder.empty() ? mWork.Path().string() : folder;
    return options;
  }
  fs::path Socket() const { return mRuntime.Path() / "kz500-probe"; }

  KZTest::TempDir mRuntime;
  KZTest::TempDir mTemp;
  KZTest::TempDir mWork;
  fs::path mLog = mWork.Path() / "events.log";
};

}  // namespace

TEST_F(SingleInstanceTest, LaterStartsHandTheirFilesToTheRunningProgram) {
  CChildProcess first(Probe({}, 3));
  ASSERT_TRUE(first.WaitForLine("running", 20s)) << first.Output();

  // Only its user may use the socket.
  struct stat info {};
  ASSERT_EQ(::lstat(Socket().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;

  // Relative paths are taken in the later start's own working folder; names of nothing are left out.
  const fs::path songs = mWork.Path() / "songs";
  const auto second =
      KZTool::RunToEnd(Probe({"one.mql", (mWork.Path() / "two.mql").string(), "missing.mql"}, 1, songs.string()), 20s);
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output, "handed over\n");
  // Without files, or with none that exists: the running program is asked to come forward.
  for (const std::vector<std::string>& files : {std::vector<std::string>{}, std::vector<std::string>{"gone.mql"}}) {
    const auto later = KZTool::RunToEnd(Probe(files), 20s);
    EXPECT_EQ(later.status, 0) << later.output;
  }
  EXPECT_EQ(first.Wait(20s), 0) << first.Output();
  EXPECT_EQ(Lines(mLog), (std::vector<std::string>{
                             "odoc " + (songs / "one.mql").string() + ";" + (mWork.Path() / "two.mql").string() + ";",
                             "rapp", "rapp"}));
  // It takes its socket away when it ends; the next start is the running program again.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Socket())));
  CChildProcess next(Probe({}));
  EXPECT_TRUE(next.WaitForLine("running", 20s)) << next.Output();
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashDoesNotBlockTheStart) {
  // A socket file nobody listens on, as a program that was killed leaves it.
  const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, Socket().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(left);
  ASSERT_TRUE(fs::exists(fs::symlink_status(Socket())));

  CChildProcess start(Probe({}));
  EXPECT_TRUE(start.WaitForLine("running", 20s)) << start.Output();
  // And it serves: a later start hands over to it.
  const auto later = KZTool::RunToEnd(Probe({"two.mql"}), 20s);
  EXPECT_EQ(later.output, "handed over\n");
  EXPECT_EQ(start.Wait(20s), 0);
  EXPECT_EQ(Lines(mLog), std::vector<std::string>{"odoc " + (mWork.Path() / "two.mql").string() + ";"});
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateFolderBelowTheTemporaryFolder) {
  const fs::path folder = mTemp.Path() / ("kz500-librarian-" + std::to_string(::geteuid()));
  const auto withoutRuntime = [&](SChildOptions options) {
    options.environment.emplace_back("XDG_RUNTIME_DIR", std::nullopt);
    return options;
  };
  {
    CChildProcess start(withoutRuntime(Probe({})));
    ASSERT_TRUE(start.WaitForLine("running", 20s)) << start.Output();
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << std::oct << info.st_mode;
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "kz500-probe")));
    const auto later = KZTool::RunToEnd(withoutRuntime(Probe({})), 20s);
    EXPECT_EQ(later.output, "handed over\n");
    EXPECT_EQ(start.Wait(20s), 0);
  }
  // A folder of that name that others may enter is not used: every start then runs on its own.
  fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
  CChildProcess first(withoutRuntime(Probe({})));
  ASSERT_TRUE(first.WaitForLine("running", 20s)) << first.Output();
  CChildProcess second(withoutRuntime(Probe({})));
  EXPECT_TRUE(second.WaitForLine("running", 20s)) << second.Output();
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "kz500-probe")));
}
