// Validity, references, kinds, sizes, volumes, listings and special folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "Library/KZ/Mac/FileSystem.h"
#include "tests/Library/KZ/Mac/FileTreeSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own tree, so the files some of them add or remove do not reach the others.
class FileSystemInfoTest : public ::testing::Test {
 protected:
  FileTreeTest::FileTree mFiles;
  // Bound to a member of mFiles, so the order of the two declarations matters.
  const fs::path& mTree = mFiles.Tree();
};

TEST_F(FileSystemInfoTest, FilesAndFoldersAreToldApart) {
  // Links are judged by what they lead to: "a-link" counts as a file and "out" as a folder. At
  // most one of the two answers is true, and for a path that cannot be reached, such as one below
  // a file, both are false.
  const struct {
    std::string path;
    bool file;
    bool folder;
  } cases[] = {
      {(mTree / "a.txt").string(), true, false},
      {(mTree / "sub").string(), false, true},
      {(mTree / "sub").string() + "/", false, true},
      {(mTree / "sub" / "a-link").string(), true, false},
      {(mTree / "sub" / "out").string(), false, true},
      {(mTree / "missing").string(), false, false},
      {(mTree / "a.txt" / "below").string(), false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    // One check passes a std::string and the other a C string, so both kinds of argument are used.
    EXPECT_EQ(KZ::IsFileValid(c.path), c.file) << c.path;
    EXPECT_EQ(KZ::IsDirectoryValid(c.path.c_str()), c.folder) << c.path;
  }
  EXPECT_FALSE(KZ::IsFileValid(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(KZ::IsDirectoryValid(static_cast<const char*>(nullptr)));
}

TEST_F(FileSystemInfoTest, AbsoluteNamesResolveLinksAndDots) {
  // The temporary folder may itself be reached through a link, so the expected paths are built
  // from its resolved form.
  const std::string real = fs::canonical(mTree).string();
  EXPECT_EQ(KZ::ToAbsoluteName((mTree / "sub" / ".." / "a.txt").string()), real + "/a.txt");
  EXPECT_EQ(KZ::ToAbsoluteName((mTree / "sub" / "a-link").string()), real + "/a.txt");
  EXPECT_EQ(KZ::ToAbsoluteName((mTree / "sub" / "out").string()), fs::canonical(mFiles.Outside()).string());
  // What cannot be resolved comes back as it was.
  EXPECT_EQ(KZ::ToAbsoluteName("/no/such/place/../x"), "/no/such/place/../x");
  // Empty and null both give an empty text, not the current folder.
  EXPECT_EQ(KZ::ToAbsoluteName(""), "");
  EXPECT_EQ(KZ::ToAbsoluteName(static_cast<const char*>(nullptr)), "");
}

TEST_F(FileSystemInfoTest, ReferencesAndSpecificationsLeadBackToTheirPath) {
  const std::string real = fs::canonical(mTree).string();
  FSRef ref;
  ASSERT_EQ(KZ::ToFSRef((mTree / "a.txt").string(), ref), noErr);
  // Starts with other text to show that the call replaces the string instead of appending to it.
  std::string path = "stale";
  ASSERT_EQ(KZ::FSRefGetPath(ref, path), noErr);
  EXPECT_EQ(path, real + "/a.txt");
  ASSERT_EQ(KZ::ToPathName(ref, path), noErr);
  EXPECT_EQ(path, real + "/a.txt");

  FSSpec spec;
  ASSERT_EQ(KZ::ToFSSpec((mTree / "sub").string(), spec), noErr);
  ASSERT_EQ(KZ::FSSpecGetPath(spec, path), noErr);
  EXPECT_EQ(path, real + "/sub");

  // A missing item has its own error code. For a null path only some error is promised.
  EXPECT_EQ(KZ::ToFSRef((mTree / "missing").string(), ref), fnfErr);
  EXPECT_NE(KZ::ToFSSpec(static_cast<const char*>(nullptr), spec), noErr);
  // A name too long for a specification has a reference all the same.
  const fs::path longName = mTree / (std::string(100, 'n') + ".mid");
  KZTest::WriteText(longName, "");
  EXPECT_EQ(KZ::ToFSRef(longName.string(), ref), noErr);
  EXPECT_NE(KZ::ToFSSpec(longName.string(), spec), noErr);

  // A reference that names nothing gives no path.
  path = "stale";
  // A failure returns -1 and also empties the path, so a former value cannot be taken for the
  // answer.
  EXPECT_EQ(KZ::FSRefGetPath(FSRef(), path), -1);
  EXPECT_EQ(path, "");
  // Nor does one whose item has gone since.
  ASSERT_EQ(KZ::ToFSRef((mTree / "sub" / "deeper" / "c.txt").string(), ref), noErr);
  // The reference was made while the file existed. Removing the file shows that the path is looked
  // up when asked for.
  fs::remove(mTree / "sub" / "deeper" / "c.txt");
  EXPECT_EQ(KZ::ToPathName(ref, path), -1);
  EXPECT_EQ(path, "");
}

TEST_F(FileSystemInfoTest, FileKindsComeFromTheExtension) {
  // Case is ignored and the last extension counts, so "take.1.wav" is a wave file. A name without
  // an extension, or with an unlisted one, falls under the general kind.
  const struct {
    const char* name;
    KZ::EFileType type;
  } cases[] = {
      {"song.mid", KZ::FileTypeSmf},    {"SONG.MID", KZ::FileTypeSmf},  {"take.1.wav", KZ::FileTypeWave},
      {"photo.JPEG", KZ::FileTypeJpeg}, {"icon.png", KZ::FileTypePng},  {"notes.txt", KZ::FileTypeOther},
      {"README", KZ::FileTypeOther},    {"lib.mql", KZ::FileTypeOther},
  };
  for (const auto& c : cases) {
    // All files have the same contents, so the kind cannot come from looking inside.
    KZTest::WriteText(mTree / c.name, "x");
    EXPECT_EQ(KZ::GetFileType((mTree / c.name).string()), c.type) << c.name;
    // Both start at 1, so the zeros below show that the call wrote them: it succeeds for a file
    // without having any codes to report.
    OSType creator = 1, type = 1;
    EXPECT_TRUE(KZ::GetFileCreatorType((mTree / c.name).string(), creator, type)) << c.name;
    EXPECT_EQ(creator, 0u);
    EXPECT_EQ(type, 0u);
  }
  // A name too long for a specification is still a file of its kind.
  const std::string longName = std::string(100, 'n') + ".mid";
  KZTest::WriteText(mTree / longName, "x");
  EXPECT_EQ(KZ::GetFileType((mTree / longName).string()), KZ::FileTypeSmf);

  OSType creator = 0, type = 0;
  // A folder is not a file of any kind, whatever its name ends in.
  fs::create_directory(mTree / "folder.mid");
  EXPECT_EQ(KZ::GetFileType((mTree / "folder.mid").string()), KZ::FileTypeOther);
  EXPECT_FALSE(KZ::GetFileCreatorType((mTree / "folder.mid").string(), creator, type));
  EXPECT_EQ(KZ::GetFileType((mTree / "missing.mid").string()), KZ::FileTypeOther);
  EXPECT_FALSE(KZ::GetFileCreatorType((mTree / "missing.mid").string(), creator, type));
  EXPECT_EQ(KZ::GetFileType(static_cast<const char*>(nullptr)), KZ::FileTypeOther);
}

TEST_F(FileSystemInfoTest, FileSizesOfFilesOnly) {
  SInt64 size = -1;
  ASSERT_TRUE(KZ::GetFileSize((mTree / "sub" / "b.bin").string(), size));
  EXPECT_EQ(size, 15);
  // The optional last argument makes no difference to the size of this plain file.
  ASSERT_TRUE(KZ::GetFileSize((mTree / "sub" / "b.bin").string(), size, false));
  EXPECT_EQ(size, 15);
  SInt64 onDisk = -1;
  ASSERT_TRUE(KZ::GetFileSizeOnDisk((mTree / "sub" / "b.bin").string(), onDisk));
  // The space taken is counted in blocks of 512 bytes. Zero is allowed, because some file systems
  // keep a small file without giving it blocks of its own.
  EXPECT_GE(onDisk, 0);
  EXPECT_EQ(onDisk % 512, 0);

  // Beyond 32 bits: a sparse file.
  const fs::path big = mTree / "big.bin";
  KZTest::WriteText(big, "");
  // 2^33 + 5 is 8589934597, which would become 5 if it were cut to 32 bits. The file is only
  // extended, so it needs hardly any real space.
  fs::resize_file(big, (SInt64(1) << 33) + 5);
  ASSERT_TRUE(KZ::GetFileSize(big.string(), size));
  EXPECT_EQ(size, (SInt64(1) << 33) + 5);

  // A marker value: each refused call must leave the size it was given unchanged.
  size = 7;
  EXPECT_FALSE(KZ::GetFileSize((mTree / "sub").string(), size));
  EXPECT_FALSE(KZ::GetFileSizeOnDisk((mTree / "missing").string(), size));
  EXPECT_FALSE(KZ::GetFileSize(static_cast<const char*>(nullptr), size));
  EXPECT_EQ(size, 7);
}

TEST_F(FileSystemInfoTest, ScanDirectoryListsTheDirectItems) {
  // One entry is there beforehand to show that results are appended and the list is not cleared.
  std::vector<std::string> folders{"kept"};
  std::vector<std::string> files;
  ASSERT_TRUE(KZ::ScanDirectory((mTree / "sub").string() + "/", folders, files));
  // The order of a listing is not fixed, so it is sorted for comparison; the sort skips the entry
  // that was there before.
  std::sort(folders.begin() + 1, folders.end());
  std::sort(files.begin(), files.end());
  // The slash given at the end of the folder is not doubled in the paths returned.
  const std::string sub = (mTree / "sub").string() + "/";
  EXPECT_EQ(folders, (std::vector<std::string>{"kept", sub + "deeper"}));
  // Links are items of their own, even one that leads to a folder.
  EXPECT_EQ(files, (std::vector<std::string>{sub + "a-link", sub + "b.bin", sub + "out"}));

  // The lists must be emptied by the caller between scans, as the function only adds to them.
  folders.clear();
  files.clear();
  ASSERT_TRUE(KZ::ScanDirectory((mTree / "empty").string(), folders, files));
  EXPECT_TRUE(folders.empty());
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(KZ::ScanDirectory((mTree / "a.txt").string(), folders, files));
  EXPECT_FALSE(KZ::ScanDirectory((mTree / "missing").string(), folders, files));
  EXPECT_FALSE(KZ::ScanDirectory(static_cast<const char*>(nullptr), folders, files));
  // Three failed scans added nothing to either list.
  EXPECT_TRUE(folders.empty());
  EXPECT_TRUE(files.empty());
}

TEST_F(FileSystemInfoTest, DriveCapacityOfTheVolumeHoldingAPath) {
  UInt64 total = 0, freeBytes = 0;
  ASSERT_TRUE(KZ::GetDriveCapacity(mTree.string(), total, freeBytes));
  EXPECT_GT(total, 0u);
  // Free space is only bounded by the total, since other programs can change it while the test
  // runs.
  EXPECT_LE(freeBytes, total);
  // A path not made yet counts by its longest existing beginning.
  UInt64 total2 = 0, free2 = 0;
  ASSERT_TRUE(KZ::GetDriveCapacity((mTree / "not" / "yet" / "made").string() + "/", total2, free2));
  // Only the totals are compared: the free space may differ between the two calls.
  EXPECT_EQ(total2, total);

  // An empty or relative path is refused, so it is not measured against the current folder.
  EXPECT_FALSE(KZ::GetDriveCapacity("", total, freeBytes));
  EXPECT_FALSE(KZ::GetDriveCapacity("relative/path", total, freeBytes));
  EXPECT_FALSE(KZ::GetDriveCapacity(static_cast<const char*>(nullptr), total, freeBytes));
}

TEST_F(FileSystemInfoTest, DriveNamesListEachMountedVolumeOnce) {
  const auto drives = KZ::GetDriveNames();
  ASSERT_FALSE(drives.empty());
  std::set<std::string> roots;
  for (const auto& [root, name] : drives) {
    // Inserting into the set fails for a root already seen, which catches a volume listed twice.
    EXPECT_TRUE(roots.insert(root).second) << root;
    EXPECT_FALSE(name.empty()) << root;
    EXPECT_EQ(root.front(), '/');
    UInt64 total = 0, freeBytes = 0;
    // Every root in the list has to be usable as a path for asking about capacity.
    EXPECT_TRUE(KZ::GetDriveCapacity(root, total, freeBytes)) << root;
  }
  // The file system's root carries the file manager's name of the one volume.
  const auto root = std::find_if(drives.begin(), drives.end(), [](const auto& d) { return d.first == "/"; });
  ASSERT_NE(root, drives.end());
  FSSpec volume;
  static const Str255 kNoName = {0};
  ASSERT_EQ(FSMakeFSSpec(kFSSystemVolumeRefNum, fsRtDirID, kNoName, &volume), noErr);
  // The name is a Pascal string: its first byte is the length and the characters follow without a
  // terminating zero.
  EXPECT_EQ(root->second, std::string(reinterpret_cast<const char*>(volume.name + 1), volume.name[0]));
}

TEST_F(FileSystemInfoTest, NoVolumeIsEjected) {
  // Refused for an ordinary path, for the root and for null alike.
  EXPECT_FALSE(KZ::PrepareEject(mTree.string()));
  EXPECT_FALSE(KZ::PrepareEject("/"));
  EXPECT_FALSE(KZ::PrepareEject(static_cast<const char*>(nullptr)));
}

TEST(FileSystemFolderTest, SpecialFoldersAreTheUsersOwn) {
  KZTest::TempDir temp;
  const char* old = std::getenv("TMPDIR");
  // Copied before the variable is changed, because setenv may invalidate the text that getenv
  // returned.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", (temp / "tmp").c_str(), 1);
  // Made when it is missing.
  EXPECT_EQ(KZ::GetTemporaryDirectoryName(), fs::weakly_canonical(temp.Path()).string() + "/tmp");
  EXPECT_TRUE(fs::is_directory(temp / "tmp"));
  // Restored at once, and removed if it was not set before, so later tests in the process see the
  // former environment.
  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }

  // XDG_CONFIG_HOME must be set and name an existing folder when the test runs, as canonical fails
  // on a missing path.
  const std::string preferences = fs::canonical(std::getenv("XDG_CONFIG_HOME")).string();
  EXPECT_EQ(KZ::GetSpecialFolderName(kUserDomain, kPreferencesFolderType), preferences);
  // The system disk gives the user's own preferences folder too, not a shared one.
  EXPECT_EQ(KZ::GetSpecialFolderName(kOnSystemDisk, kPreferencesFolderType), preferences);
  // An unknown folder type and an unknown domain both give an empty text.
  EXPECT_EQ(KZ::GetSpecialFolderName(kUserDomain, FourCC("none")), "");
  EXPECT_EQ(KZ::GetSpecialFolderName(42, kPreferencesFolderType), "");
}

}  // namespace
