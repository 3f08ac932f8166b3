/*
 * Checks how a path is cut into folder, base name and extension, with the separator given by the
 * caller. A split happens in the constructor or through Split, and the getters then report the
 * latest one. The separator stays in the object between splits, while the parts are replaced each
 * time.
 */
#include "Library/KZ/Com/PathSplitter.h"

#include <gtest/gtest.h>

#include <string>

using KZ::CPathSplitter;

namespace {

// The folder keeps its closing separator and directoryX drops one. Folder, base name and extension
// joined give back the path; the element name is the last two joined.
struct SSplitCase {
  const char* path;
  char separator;
  const char* directory;
  const char* baseName;
  const char* extension;
  const char* elementName;
  const char* directoryX;
};

// The cut falls behind the last separator, then before the last point after it. So "x..y" gives
// "x." and ".y", and ".profile" is all extension with an empty base name.
TEST(PathSplitter, SplitsPathsIntoFolderBaseNameAndExtension) {
  const SSplitCase cases[] = {
      {"/a/b/song.take1.mid", '/', "/a/b/", "song.take1", ".mid", "song.take1.mid", "/a/b"},
      {"README", '/', "", "README", "", "README", ""},
      {"", '/', "", "", "", "", ""},
      {"/song.mid", '/', "/", "song", ".mid", "song.mid", ""},
      {"/a/b/", '/', "/a/b/", "", "", "", "/a/b"},
      {"a//b.c", '/', "a//", "b", ".c", "b.c", "a/"},
      // Dots belong to the last element only.
      {"/v1.2/readme", '/', "/v1.2/", "readme", "", "readme", "/v1.2"},
      {"/a/name.", '/', "/a/", "name", ".", "name.", "/a"},
      {"/a/.profile", '/', "/a/", "", ".profile", ".profile", "/a"},
      {"/a/x..y", '/', "/a/", "x.", ".y", "x..y", "/a"},
      // Quotes and backslashes are ordinary characters: they neither hide separators nor vanish.
      {"/my \"dir/x\".mid", '/', "/my \"dir/", "x\"", ".mid", "x\".mid", "/my \"dir"},
      {"/a\\/b\\\\c.d", '/', "/a\\/", "b\\\\c", ".d", "b\\\\c.d", "/a\\"},
      {"C:\\Music\\take.wav", '\\', "C:\\Music\\", "take", ".wav", "take.wav", "C:\\Music"},
      {"Disk:Folder:File.txt", ':', "Disk:Folder:", "File", ".txt", "File.txt", "Disk:Folder"},
  };
  for (const SSplitCase& c : cases) {
    const CPathSplitter splitter(c.path, c.separator);
    EXPECT_EQ(splitter.GetDirectoryName(), c.directory) << c.path;
    EXPECT_EQ(splitter.GetBaseName(), c.baseName) << c.path;
    EXPECT_EQ(splitter.GetExtension(), c.extension) << c.path;
    EXPECT_EQ(splitter.GetElementName(), c.elementName) << c.path;
    EXPECT_EQ(splitter.GetDirectoryNameX(), c.directoryX) << c.path;
  }
}

TEST(PathSplitter, NullPathIsEmpty) {
  // Null leaves every part empty instead of failing.
  const CPathSplitter splitter(static_cast<const char*>(nullptr), '/');
  EXPECT_EQ(splitter.GetDirectoryName(), "");
  EXPECT_EQ(splitter.GetBaseName(), "");
  EXPECT_EQ(splitter.GetExtension(), "");
}

TEST(PathSplitter, EachSplitStartsAfresh) {
  CPathSplitter splitter;
  splitter.Split("/a/b/song.mid");
  splitter.Split("plain");
  // "plain" has neither separator nor point, so a folder or extension left over from the first
  // path would show here.
  EXPECT_EQ(splitter.GetDirectoryName(), "");
  EXPECT_EQ(splitter.GetBaseName(), "plain");
  EXPECT_EQ(splitter.GetExtension(), "");

  // A new separator holds for this and later splits.
  splitter.Split("x:y.z", ':');
  EXPECT_EQ(splitter.GetSeparator(), ':');
  EXPECT_EQ(splitter.GetDirectoryName(), "x:");
  // No separator is passed, so this splits at ':' only because the call before stored it; with '/'
  // the folder would be empty.
  splitter.Split(std::string("p:q"));
  EXPECT_EQ(splitter.GetDirectoryName(), "p:");
  EXPECT_EQ(splitter.GetBaseName(), "q");
}

}  // namespace
