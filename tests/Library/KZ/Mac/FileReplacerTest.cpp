// Replacing a file only once the new one is complete: where the new bytes go, what a failure leaves, links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Library/KZ/Mac/FileReplacer.h"
#include "tests/support/FileFailures.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"

namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  // A directory iterator gives its entries in no fixed order, so the names are sorted to make
  // lists comparable.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// False covers both a refused Open and a failed Commit. The replacer is destroyed on return, so
// callers look at the folder after its cleanup.
bool Replace(const fs::path& target, const std::string& text) {
  KZ::CFileReplacer file(target.string());
  if (!file.Open()) return false;
  file.GetStream() << text;
  return file.Commit();
}

TEST(FileReplacer, WhereTheBytesGo) {
  const KZTest::TempDir dir;
  // The cases share one folder and run in order: "through a link" writes to the file "old" that
  // the case before it left there.
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::string save;
    std::string receives;  // the file holding the text afterwards; empty when the save fails
  } cases[] = {
      {"a new file", [] {}, "new", "new"},
      {"over a file", [&] { KZTest::WriteText(dir / "old", "former"); }, "old", "old"},
      {"through a link", [&] { fs::create_symlink("old", dir / "link"); }, "link", "old"},
      {"through a link to no file yet", [&] { fs::create_symlink(dir / "later", dir / "dangling"); }, "dangling",
       "later"},
      {"links in a circle",
       [&] {
         fs::create_symlink("round2", dir / "round1");
         fs::create_symlink("round1", dir / "round2");
       },
       "round1", ""},
      {"a folder in the way", [&] { fs::create_directory(dir / "folder"); }, "folder", ""},
      {"a folder that is not there", [] {}, "gone/file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    // Taken after the case is arranged, so the links and folders it made count as present before
    // the save.
    const auto before = Names(dir.Path());
    // The description doubles as the text saved. It differs from case to case, so what an earlier
    // case wrote cannot pass for this one's result.
    const bool saved = Replace(dir / c.save, c.what);
    EXPECT_EQ(saved, !c.receives.empty());
    if (saved) {
      EXPECT_EQ(KZTest::ReadText(dir / c.receives), c.what);
    } else {
      EXPECT_EQ(Names(dir.Path()), before) << "a failed save leaves nothing behind";
    }
  }
  // The new bytes went to the files the links lead to; renaming a new file over the link itself
  // would have turned it into a plain file.
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  // The target is the resolved path, known from construction without opening anything.
  EXPECT_EQ(KZ::CFileReplacer((dir / "dangling").string()).GetTarget(), (dir / "later").string());
}

TEST(FileReplacer, KeepsThePermissionsOfTheFileItReplaces) {
  const KZTest::TempDir dir;
  KZTest::WriteText(dir / "file", "former");
  ::chmod((dir / "file").c_str(), 0604);
  // Mode 0604 is one that a newly created file would hardly get by default, so finding it
  // afterwards means it was carried over from the old file.
  ASSERT_TRUE(Replace(dir / "file", "new"));
  struct stat info {};
  ASSERT_EQ(::stat((dir / "file").c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions together with the set-id and
  // sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(FileReplacer, AFailedWriteKeepsTheFormerFileWhole) {
  const KZTest::TempDir dir;
  KZTest::WriteText(dir / "file", "former");
  bool saved = true;
  {
    // The limit lasts only for this block. The replacer is declared after it and so is destroyed
    // first, and both are gone before the folder is examined.
    KZTest::StFileSizeLimit limit(1000);
    ASSERT_TRUE(limit.IsActive());
    KZ::CFileReplacer file((dir / "file").string());
    ASSERT_TRUE(file.Open());
    // 5000 bytes against a limit of 1000. The stream may buffer, so the failure can appear here or
    // only at Commit; the result of Commit has to cover both.
    file.GetStream() << std::string(5000, 'x');
    saved = file.Commit();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(KZTest::ReadText(dir / "file"), "former");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"file"});
}

// Where the folder takes no new file, its file is written in place, when it may be written at all.
TEST(FileReplacer, WritesInPlaceWhereNoNewFileMayBeMade) {
  const KZTest::TempDir dir;
  // Other users get the right to pass through the outer folder; without it the ordinary user could
  // not reach "closed" at all.
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directory(dir / "closed");
  KZTest::WriteText(dir / "closed" / "open", "former");
  KZTest::WriteText(dir / "closed" / "locked", "former");
  ::chmod((dir / "closed" / "open").c_str(), 0666);
  ::chmod((dir / "closed" / "locked").c_str(), 0444);
  ::chmod((dir / "closed").c_str(), 0555);
  // Runs as an ordinary user because root is not held back by permission bits. The results are 0
  // for a committed in-place write, 1 when Open refuses and 2 when it opened but was not in place
  // or did not commit.
  const auto save = [&](const char* name, KZ::CFileReplacer::EInPlace inPlace = KZ::CFileReplacer::EInPlace::Allowed) {
    return KZTest::RunAsOrdinaryUser([&] {
      KZ::CFileReplacer file((dir / "closed" / name).string(), inPlace);
      if (!file.Open()) return 1;
      file.GetStream() << "new";
      return file.IsInPlace() && file.Commit() ? 0 : 2;
    });
  };
  // A caller that wants the former file kept whatever happens gets no in-place write.
  EXPECT_EQ(save("open", KZ::CFileReplacer::EInPlace::Never), 1);
  EXPECT_EQ(KZTest::ReadText(dir / "closed" / "open"), "former");
  EXPECT_EQ(save("open"), 0);
  // Here neither way is open: the folder takes no new file and mode 0444 forbids writing the old
  // one. In the next check there is no old file to write into.
  EXPECT_EQ(save("locked"), 1);
  EXPECT_EQ(save("missing"), 1);
  ::chmod((dir / "closed").c_str(), 0755);
  // The folder is writable again by now, as the removal of its items needs.
  EXPECT_EQ(KZTest::ReadText(dir / "closed" / "open"), "new");
  EXPECT_EQ(KZTest::ReadText(dir / "closed" / "locked"), "former");
  EXPECT_EQ(Names(dir / "closed"), (std::vector<std::string>{"locked", "open"}));
}

}  // namespace
