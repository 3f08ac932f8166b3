// Copying, deleting, renaming and making folders over a real temporary tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Library/KZ/Mac/FileSystem.h"
#include "tests/Library/KZ/Mac/FileTreeSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using FileTreeTest::ModeOf;
using FileTreeTest::Snapshot;

namespace {

// Each test gets a fresh file tree with a folder beside it, "outside", which a link in the tree
// leads to. Tests compare snapshots of that folder to show that nothing was changed through the
// link.
class FileSystemCopyTest : public ::testing::Test {
 protected:
  FileTreeTest::FileTree mFiles;
  // Refers into mFiles, so it must stay declared after it.
  const fs::path& mTree = mFiles.Tree();
};

TEST_F(FileSystemCopyTest, CopyDirectoryCopiesTheWholeTreeWithLinksAsLinks) {
  // The source is compared with its own earlier snapshot too, since a copy must not alter what it
  // reads.
  const auto before = Snapshot(mTree);
  const auto outside = Snapshot(mFiles.Outside());
  const fs::path copy = mFiles / "copy";

  ASSERT_TRUE(KZ::CopyDirectory(mTree.string(), copy.string()));

  EXPECT_EQ(Snapshot(copy), before);
  EXPECT_EQ(Snapshot(mTree), before);
  EXPECT_EQ(Snapshot(mFiles.Outside()), outside);
  EXPECT_TRUE(fs::is_symlink(copy / "sub" / "out"));
  // No work folder is left beside the copy.
  std::size_t items = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFiles / "")) ++items;
  EXPECT_EQ(items, 3u);  // tree, outside, copy
}

TEST_F(FileSystemCopyTest, CopyDirectoryReplacesWhatIsThere) {
  const fs::path copy = mFiles / "copy";
  fs::create_directories(copy / "stale");
  KZTest::WriteText(copy / "stale" / "old.txt", "old");
  ASSERT_TRUE(KZ::CopyDirectory(mTree.string() + "/", copy.string() + "/"));
  // Equal snapshots mean that "stale/old.txt" is gone: the old folder is replaced, not merged with
  // the new one. The trailing slashes on both paths make no difference.
  EXPECT_EQ(Snapshot(copy), Snapshot(mTree));

  KZTest::WriteText(mFiles / "plain", "a file in the way");
  // A plain file at the destination is replaced by the folder in the same way.
  ASSERT_TRUE(KZ::CopyDirectory(mTree.string(), (mFiles / "plain").string()));
  EXPECT_EQ(Snapshot(mFiles / "plain"), Snapshot(mTree));
}

TEST_F(FileSystemCopyTest, ReadOnlyFoldersAreCopiedWithTheirModes) {
  ::chmod((mTree / "sub" / "deeper").c_str(), 0555);
  // For an ordinary user, a folder of mode 0555 takes no new items, so its contents have to be in
  // the copy before that mode is set.
  const bool copied = KZ::CopyDirectory(mTree, mFiles / "copy");
  // The results are gathered first and checked at the end, after both folders are writable again;
  // otherwise their items could not be removed with the fixture.
  const mode_t mode = ModeOf(mFiles / "copy" / "sub" / "deeper");
  const bool hasFile = fs::exists(mFiles / "copy" / "sub" / "deeper" / "c.txt");
  ::chmod((mTree / "sub" / "deeper").c_str(), 0755);
  ::chmod((mFiles / "copy" / "sub" / "deeper").c_str(), 0755);
  EXPECT_TRUE(copied);
  EXPECT_EQ(mode, 0555u);
  EXPECT_TRUE(hasFile);
}

TEST_F(FileSystemCopyTest, CopyDirectoryKeepsTheOldDestinationWhenTheCopyFails) {
  const fs::path copy = mFiles / "copy";
  fs::create_directory(copy);
  KZTest::WriteText(copy / "precious.txt", "precious");
  // A pipe cannot be copied as a file, so the copy fails halfway.
  ASSERT_EQ(::mkfifo((mTree / "sub" / "pipe").c_str(), 0600), 0);

  EXPECT_FALSE(KZ::CopyDirectory(mTree.string(), copy.string()));
  // The destination still holds just its own file, with none of the items copied before the pipe
  // stopped the work. So the old folder may be given up only once the new one is complete.
  EXPECT_EQ(Snapshot(copy), (std::map<std::string, std::string>{{"precious.txt", "file:precious"}}));
  std::size_t items = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFiles / "")) ++items;
  EXPECT_EQ(items, 3u);  // tree, outside, copy: the half-made copy is gone
}

TEST_F(FileSystemCopyTest, CopiesThatWouldDestroyTheirSourceAreRefused) {
  const auto before = Snapshot(mTree);
  // Each case is a source and a destination that must be refused before anything is removed.
  // "sub/.." leads back to the tree, so comparing the spelling of paths is not enough; and copying
  // "sub" over the tree would delete "sub" itself when the tree is replaced.
  struct Case {
    const char* what;
    std::string source;
    std::string destination;
  };
  const Case cases[] = {
      {"onto itself", mTree.string(), mTree.string()},
      {"onto itself by another spelling", mTree.string(), (mTree / "sub" / "..").string()},
      {"into itself", mTree.string(), (mTree / "sub" / "copy").string()},
      {"over the folder holding it", (mTree / "sub").string(), mTree.string()},
      {"a file as a folder", (mTree / "a.txt").string(), (mFiles / "x").string()},
      {"a missing source", (mTree / "missing").string(), (mFiles / "x").string()},
      {"into a missing folder", mTree.string(), (mFiles / "no" / "x").string()},
      {"onto the root", mTree.string(), "/"},
      {"an empty source", "", (mFiles / "x").string()},
      {"to a name too long for the file system", mTree.string(), (mFiles / std::string(300, 'x')).string()},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(KZ::CopyDirectory(c.source, c.destination)) << c.what;
    // The tree is compared after every case, so damage is reported for the case that did it. "x"
    // is the destination of several cases and must not be left half made.
    EXPECT_EQ(Snapshot(mTree), before) << c.what;
    EXPECT_FALSE(fs::exists(mFiles / "x")) << c.what;
  }
  EXPECT_FALSE(KZ::CopyDirectory(static_cast<const char*>(nullptr), nullptr));
}

TEST_F(FileSystemCopyTest, CopyFileXCopiesAndReplacesFiles) {
  const fs::path target = mFiles / "b.copy";
  ASSERT_TRUE(KZ::CopyFileX(mTree / "sub" / "b.bin", target));
  EXPECT_EQ(KZTest::ReadBytes(target), KZTest::ReadBytes(mTree / "sub" / "b.bin"));

  // The target holds the bytes of "b.bin" from the copy above. Reading back just "alpha" shows
  // that no tail of the longer contents remains.
  ASSERT_TRUE(KZ::CopyFileX((mTree / "a.txt").c_str(), target.c_str()));
  EXPECT_EQ(KZTest::ReadText(target), "alpha");

  // A link is copied as the link it is.
  ASSERT_TRUE(KZ::CopyFileX(mTree / "sub" / "a-link", mFiles / "link.copy"));
  // The link's text is compared as stored. From its new place it need not lead to the same file.
  EXPECT_EQ(fs::read_symlink(mFiles / "link.copy"), "../a.txt");

  // Each of these must leave no "x" behind. The path ending in a slash names a folder, so a file
  // is not created there even though nothing is in the way.
  const struct {
    const char* what;
    std::string source;
    std::string destination;
  } refused[] = {
      {"a folder", (mTree / "sub").string(), (mFiles / "x").string()},
      {"onto itself", (mTree / "a.txt").string(), (mTree / "sub" / ".." / "a.txt").string()},
      {"to a folder path", (mTree / "a.txt").string(), (mFiles / "x").string() + "/"},
      {"into a missing folder", (mTree / "a.txt").string(), (mFiles / "no" / "x").string()},
      {"a missing file", (mTree / "none.txt").string(), (mFiles / "x").string()},
      {"to a name too long for the file system", (mTree / "a.txt").string(), (mFiles / std::string(300, 'x')).string()},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(KZ::CopyFileX(c.source, c.destination)) << c.what;
    EXPECT_FALSE(fs::exists(mFiles / "x")) << c.what;
  }
  // "onto itself" is the case that could have emptied this file.
  EXPECT_EQ(KZTest::ReadText(mTree / "a.txt"), "alpha");
}

TEST_F(FileSystemCopyTest, CopiesOpenedToEverybodyOnlyWhenAsked) {
  ::chmod((mTree / "a.txt").c_str(), 0600);
  // With the flag off the copy takes the mode of its source, here 0600.
  ASSERT_TRUE(KZ::CopyFileX(mTree / "a.txt", mFiles / "private", false));
  EXPECT_EQ(ModeOf(mFiles / "private"), 0600u);
  ASSERT_TRUE(KZ::CopyFileX(mTree / "a.txt", mFiles / "open", true));
  // The full 0666 is expected, which creating a file with that mode would not give under the
  // common umask of 022.
  EXPECT_EQ(ModeOf(mFiles / "open"), 0666u);

  // For a tree the flag gives folders 0777, as they need the execute bit to be entered, and files
  // 0666.
  ASSERT_TRUE(KZ::CopyDirectory(mTree, mFiles / "copy", true));
  EXPECT_EQ(ModeOf(mFiles / "copy" / "sub" / "deeper"), 0777u);
  EXPECT_EQ(ModeOf(mFiles / "copy" / "sub" / "b.bin"), 0666u);
  // The link in the copy still leads out of the tree; what it leads to keeps its modes.
  EXPECT_EQ(ModeOf(mFiles.Outside() / "keep.txt"), 0600u);
}

TEST_F(FileSystemCopyTest, CopyFileRCopiesBytesWithoutTranslation) {
  const fs::path target = mFiles / "r.copy";
  ASSERT_TRUE(KZ::CopyFileR(mTree / "sub" / "b.bin", target));
  EXPECT_EQ(KZTest::ReadBytes(target), KZTest::ReadBytes(mTree / "sub" / "b.bin"));

  KZTest::WriteText(mFiles / "empty.txt", "");
  // The target still has the bytes of the first copy, so an empty source must shorten it to
  // nothing rather than count as nothing to do.
  EXPECT_TRUE(KZ::CopyFileR(mFiles / "empty.txt", target));
  EXPECT_EQ(KZTest::ReadText(target), "");

  // Refused in turn: a missing source, a destination in a missing folder, a folder as the source
  // and a null path.
  EXPECT_FALSE(KZ::CopyFileR(mTree / "missing", target));
  EXPECT_FALSE(KZ::CopyFileR(mTree / "a.txt", mFiles / "no" / "x"));
  EXPECT_FALSE(KZ::CopyFileR(mTree / "sub", mFiles / "x"));
  EXPECT_FALSE(KZ::CopyFileR(static_cast<const char*>(nullptr), target.c_str()));
}

TEST_F(FileSystemCopyTest, CopyFileROntoItselfKeepsTheFile) {
  // Opening the destination for writing would empty the file before its bytes were read. The two
  // paths must therefore be compared by the file they reach, once through ".." and once through a
  // link.
  EXPECT_FALSE(KZ::CopyFileR(mTree / "a.txt", mTree / "sub" / ".." / "a.txt"));
  EXPECT_FALSE(KZ::CopyFileR(mTree / "sub" / "a-link", mTree / "a.txt"));
  EXPECT_EQ(KZTest::ReadText(mTree / "a.txt"), "alpha");
}

TEST_F(FileSystemCopyTest, RemoveFileAndRemoveDirectoryTakeOnlyTheirKind) {
  // The order matters: "empty" must survive the attempt to remove it as a file, because a later
  // case removes it as a folder.
  const struct {
    const char* what;
    std::string path;
    bool asFile;
    bool removed;
  } cases[] = {
      {"a file as a file", (mTree / "a.txt").string(), true, true},
      {"a folder as a file", (mTree / "empty").string(), true, false},
      {"a file as a folder", (mTree / "sub" / "b.bin").string(), false, false},
      {"a folder as a folder", (mTree / "empty").string(), false, true},
      {"a missing file", (mTree / "missing").string(), true, false},
      {"a missing folder", (mTree / "missing").string(), false, false},
      {"an empty path as a file", "", true, false},
      {"an empty path as a folder", "", false, false},
  };
  for (const auto& c : cases) {
    // symlink_status looks at the item itself, where exists on the plain path would follow a link.
    const bool existed = fs::exists(fs::symlink_status(c.path));
    EXPECT_EQ(c.asFile ? KZ::RemoveFile(c.path) : KZ::RemoveDirectoryX(c.path), c.removed) << c.what;
    // An item remains exactly when it was there and its removal was refused; a missing path stays
    // missing.
    EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), existed && !c.removed) << c.what;
  }
  EXPECT_FALSE(KZ::RemoveFile(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(KZ::RemoveDirectoryX(static_cast<const char*>(nullptr)));
}

TEST_F(FileSystemCopyTest, RemoveDirectoryNeverFollowsLinksOutOfTheTree) {
  const auto outside = Snapshot(mFiles.Outside());
  // "sub" contains the link "out" to the outside folder. Following it while deleting would empty
  // that folder.
  ASSERT_TRUE(KZ::RemoveDirectoryX((mTree / "sub").string()));
  EXPECT_FALSE(fs::exists(mTree / "sub"));
  EXPECT_EQ(Snapshot(mFiles.Outside()), outside);

  // A link to a folder loses the link only.
  fs::create_directory_symlink(mFiles.Outside(), mTree / "to-outside");
  // The call succeeds on a link to a folder, taking the link as the item to remove and not
  // descending into it.
  ASSERT_TRUE(KZ::RemoveDirectoryX((mTree / "to-outside").string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(mTree / "to-outside")));
  EXPECT_EQ(Snapshot(mFiles.Outside()), outside);

  // A trailing slash is accepted for the whole tree as well.
  ASSERT_TRUE(KZ::RemoveDirectoryX(mTree.string() + "/"));
  EXPECT_FALSE(fs::exists(mTree));
  EXPECT_EQ(Snapshot(mFiles.Outside()), outside);
}

TEST_F(FileSystemCopyTest, RemoveFileOfALinkRemovesTheLink) {
  ASSERT_TRUE(KZ::RemoveFile((mTree / "sub" / "a-link").string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(mTree / "sub" / "a-link")));
  EXPECT_EQ(KZTest::ReadText(mTree / "a.txt"), "alpha");
}

TEST_F(FileSystemCopyTest, RenameReportsPosixRename) {
  EXPECT_TRUE(KZ::Rename((mTree / "a.txt").string(), (mTree / "z.txt").string()));
  EXPECT_EQ(KZTest::ReadText(mTree / "z.txt"), "alpha");
  // The first rename moved "a.txt" away, so this one has no source and fails.
  EXPECT_FALSE(KZ::Rename((mTree / "a.txt").string(), (mTree / "y.txt").string()));
  EXPECT_FALSE(KZ::Rename(static_cast<const char*>(nullptr), nullptr));
}

TEST_F(FileSystemCopyTest, MakeDirectoryMakesEveryMissingParent) {
  const fs::path deep = mFiles / "n1" / "n2" / "n3";
  ASSERT_TRUE(KZ::MakeDirectory(deep.string()));
  EXPECT_TRUE(fs::is_directory(deep));
  // A folder that already exists counts as success, so callers need not test for it first.
  EXPECT_TRUE(KZ::MakeDirectory(deep.string() + "/"));  // already there

  ASSERT_TRUE(KZ::MakeDirectory((mFiles / "o1" / "o2").string(), true));
  // With the flag set, the missing parent is opened to 0777 just like the last folder.
  EXPECT_EQ(ModeOf(mFiles / "o1"), 0777u);
  EXPECT_EQ(ModeOf(mFiles / "o1" / "o2"), 0777u);
  // Folders that were there already keep their modes.
  ::chmod(mTree.c_str(), 0700);
  ASSERT_TRUE(KZ::MakeDirectory((mTree / "new").string(), true));
  // Only "new" was made by the call, so the tree keeps its 0700.
  EXPECT_EQ(ModeOf(mTree), 0700u);

  // Success needs a folder at the end of the path: a file of that name is not enough, and nothing
  // can be made below a file.
  EXPECT_FALSE(KZ::MakeDirectory((mTree / "a.txt").string()));
  EXPECT_FALSE(KZ::MakeDirectory((mTree / "a.txt" / "below").string()));
  EXPECT_FALSE(KZ::MakeDirectory(""));
  EXPECT_FALSE(KZ::MakeDirectory(static_cast<const char*>(nullptr)));
}

TEST_F(FileSystemCopyTest, AllowAccessAllOpensTheTreeButNotWhatLinksLeadTo) {
  ::chmod((mTree / "sub" / "deeper").c_str(), 0700);
  ::chmod((mTree / "a.txt").c_str(), 0400);
  // Starts from modes tighter than the result, 0700 for a folder and 0400 for a file, so the call
  // has to change both.
  ASSERT_TRUE(KZ::AllowAccessAll(mTree.string()));
  EXPECT_EQ(ModeOf(mTree), 0777u);
  EXPECT_EQ(ModeOf(mTree / "sub" / "deeper"), 0777u);
  // Files gain reading and writing but no execute bit.
  EXPECT_EQ(ModeOf(mTree / "a.txt"), 0666u);
  EXPECT_EQ(ModeOf(mTree / "sub" / "deeper" / "c.txt"), 0666u);
  // This file is reachable through the link "out" in the tree. Changing modes through links would
  // open it too.
  EXPECT_EQ(ModeOf(mFiles.Outside() / "keep.txt"), 0600u);

  EXPECT_FALSE(KZ::AllowAccessAll((mTree / "missing").string()));
  EXPECT_FALSE(KZ::AllowAccessAll(static_cast<const char*>(nullptr)));
}

}  // namespace
