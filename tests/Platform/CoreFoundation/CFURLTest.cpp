// File URLs: paths in and out, components, and the file system's references.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Platform/Toolbox/Files.h"
#include "tests/Platform/CoreFoundation/CFTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using CFTest::CHolder;
using CFTest::NewString;
using CFTest::PathOf;
using CFTest::Utf8;

// The caller owns the returned URL, so the tests put it into a CHolder unless they expect null.
// The path string is released on return.
CFURLRef NewURL(const std::string& path, bool isDirectory = false) {
  const CHolder<CFStringRef> string(NewString(path));
  return CFURLCreateWithFileSystemPath(kCFAllocatorDefault, string.Get(), kCFURLPOSIXPathStyle, isDirectory);
}

struct SPathCase {
  const char* path;
  bool isDirectory;
  const char* normal;
  const char* text;
  const char* last;
};

class URLPaths : public testing::TestWithParam<SPathCase> {};

TEST_P(URLPaths, KeepTheirPathAndName) {
  const SPathCase& c = GetParam();
  const CHolder<CFURLRef> url(NewURL(c.path, c.isDirectory));
  ASSERT_TRUE(url);
  EXPECT_EQ(PathOf(url.Get()), c.normal);
  EXPECT_EQ(Utf8(CFURLGetString(url.Get())), c.text);
  EXPECT_EQ(CFURLHasDirectoryPath(url.Get()), c.isDirectory);
  const CHolder<CFStringRef> last(CFURLCopyLastPathComponent(url.Get()));
  EXPECT_EQ(Utf8(last.Get()), c.last);
  UInt8 buffer[1024];
  // The file system form must equal the POSIX path byte for byte, so no percent escape of the URL
  // text may show up in it.
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(url.Get(), true, buffer, sizeof buffer));
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), c.normal);
}

// In "/a//./c/../b" the doubled slash and the "." vanish and ".." takes "c" with it, which leaves
// "/a/b". In the last case the first character is E9 80 B2 in UTF-8 and so becomes %E9%80%B2,
// while %, # and ? are escaped because a URL would read them as an escape, a fragment and a query.
INSTANTIATE_TEST_SUITE_P(Paths, URLPaths,
                         testing::Values(SPathCase{"/a/b/song.mid", false, "/a/b/song.mid", "file:///a/b/song.mid",
                                                   "song.mid"},
                                         SPathCase{"/a/b/", true, "/a/b", "file:///a/b/", "b"},
                                         SPathCase{"/a//./c/../b", false, "/a/b", "file:///a/b", "b"},
                                         SPathCase{"/", true, "/", "file:///", "/"},
                                         SPathCase{"/tmp/KZ-500 Librarian.app", true, "/tmp/KZ-500 Librarian.app",
                                                   "file:///tmp/KZ-500%20Librarian.app/", "KZ-500 Librarian.app"},
                                         SPathCase{"/tmp/進行%#?.txt", false, "/tmp/進行%#?.txt",
                                                   "file:///tmp/%E9%80%B2%E8%A1%8C%25%23%3F.txt", "進行%#?.txt"}));

TEST(CFURL, RelativePathsAreMadeAbsolute) {
  const CHolder<CFURLRef> url(NewURL("sub/file.mql"));
  // The working directory is read when the test runs, so the result does not depend on where the
  // tests are started.
  EXPECT_EQ(PathOf(url.Get()), (std::filesystem::current_path() / "sub/file.mql").string());
}

TEST(CFURL, OnlyPosixPathsAndNoEmptyOnes) {
  const CHolder<CFStringRef> hfs(NewString("Volume:folder:file"));
  EXPECT_EQ(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, hfs.Get(), kCFURLHFSPathStyle, false), nullptr);
  EXPECT_EQ(NewURL(""), nullptr);
  EXPECT_EQ(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, nullptr, kCFURLPOSIXPathStyle, false), nullptr);
  const CHolder<CFURLRef> url(NewURL("/a"));
  EXPECT_EQ(CFURLCopyFileSystemPath(url.Get(), kCFURLHFSPathStyle), nullptr);
  // "/a" takes three bytes with its terminator, one more than there is room for; the call must
  // fail rather than cut the path.
  UInt8 small[2];
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url.Get(), true, small, sizeof small));
}

TEST(CFURL, Components) {
  const CHolder<CFURLRef> folder(NewURL("/a/b", true));
  const CHolder<CFStringRef> name(NewString("new.mql"));
  // The last argument says that the new component is a file, so the result has no directory path
  // although `folder` has one.
  const CHolder<CFURLRef> file(
      CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder.Get(), name.Get(), false));
  EXPECT_EQ(PathOf(file.Get()), "/a/b/new.mql");
  EXPECT_FALSE(CFURLHasDirectoryPath(file.Get()));

  const CHolder<CFStringRef> extension(CFURLCopyPathExtension(file.Get()));
  EXPECT_EQ(Utf8(extension.Get()), "mql");
  const CHolder<CFURLRef> bare(CFURLCreateCopyDeletingPathExtension(kCFAllocatorDefault, file.Get()));
  EXPECT_EQ(PathOf(bare.Get()), "/a/b/new");
  const CHolder<CFURLRef> none(NewURL("/a/.hidden"));
  // A leading dot begins a name and not an extension, so the answer is null rather than "hidden".
  EXPECT_EQ(CFURLCopyPathExtension(none.Get()), nullptr);

  const CHolder<CFURLRef> parent(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, file.Get()));
  EXPECT_EQ(PathOf(parent.Get()), "/a/b");
  // What remains after the last component is taken away is a directory, even though the URL it
  // came from named a file.
  EXPECT_TRUE(CFURLHasDirectoryPath(parent.Get()));
  const CHolder<CFURLRef> root(NewURL("/", true));
  // The root has no component to take away, so there is no parent URL, and nothing to release
  // either.
  EXPECT_EQ(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, root.Get()), nullptr);
  const CHolder<CFURLRef> top(
      CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, root.Get(), name.Get(), false));
  // The root already ends in a slash; joining must not add a second one and give "//new.mql".
  EXPECT_EQ(PathOf(top.Get()), "/new.mql");

  const CHolder<CFURLRef> same(NewURL("/a/b/new.mql"));
  // Equality goes by value: one URL was built by appending, the other from the whole path.
  EXPECT_TRUE(CFEqual(file.Get(), same.Get()));
  EXPECT_FALSE(CFEqual(file.Get(), folder.Get()));
  EXPECT_EQ(CFGetTypeID(file.Get()), CFURLGetTypeID());
}

TEST(CFURL, FileSystemReferencesOfExistingItems) {
  KZTest::TempDir folder;
  const std::filesystem::path path = folder / "Patches.mql";
  KZTest::WriteText(path, "x");
  const CHolder<CFURLRef> url(NewURL(path.string()));
  FSRef ref;
  ASSERT_TRUE(CFURLGetFSRef(url.Get(), &ref));
  const CHolder<CFURLRef> back(CFURLCreateFromFSRef(kCFAllocatorDefault, &ref));
  // The way back through the reference gives the resolved path, so the expectation is resolved
  // too; otherwise a temporary folder behind a symbolic link would make the comparison fail.
  EXPECT_EQ(PathOf(back.Get()), std::filesystem::canonical(path).string());
  EXPECT_FALSE(CFURLHasDirectoryPath(back.Get()));
  EXPECT_TRUE(CFURLResourceIsReachable(url.Get(), nullptr));

  const CHolder<CFURLRef> missing(NewURL((folder / "missing.mql").string()));
  // `ref` was filled by the first call, so only the returned result tells that the item is
  // missing.
  EXPECT_FALSE(CFURLGetFSRef(missing.Get(), &ref));
  EXPECT_FALSE(CFURLResourceIsReachable(missing.Get(), nullptr));
}

}  // namespace
