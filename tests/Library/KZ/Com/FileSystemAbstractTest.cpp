/*
 * Pins the text rules for files: the mapping between extensions and kinds in both directions, the
 * closing separator of folder names, and which names a file may have. The checks work on strings
 * alone and need no files on disk. Both C strings and std::string are passed in, and null pointers
 * are tested apart from the tables because a std::string cannot be built from one.
 */
#include "Library/KZ/Com/FileSystemAbstract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileSystemAbstract, ExtensionsGiveTheirKindWhateverTheirCase) {
  const struct {
    const char* extension;
    KZ::EFileType type;
  } cases[] = {
      {".wav", KZ::FileTypeWave},
      {".WAV", KZ::FileTypeWave},
      {".aif", KZ::FileTypeAiff},
      {".aiff", KZ::FileTypeAiff},
      {".Mp3", KZ::FileTypeMp3},
      {".mid", KZ::FileTypeSmf},
      {".bmp", KZ::FileTypeBmp},
      {".jpg", KZ::FileTypeJpeg},
      {".jpe", KZ::FileTypeJpeg},
      {".JPEG", KZ::FileTypeJpeg},
      {".png", KZ::FileTypePng},
      {".gif", KZ::FileTypeGif},
      // Only the whole extension with its point counts.
      {"mid", KZ::FileTypeOther},
      {".midi", KZ::FileTypeOther},
      {".mq", KZ::FileTypeOther},
      {"", KZ::FileTypeOther},
      {".", KZ::FileTypeOther},
      {".mql", KZ::FileTypeOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::ToFileType(c.extension), c.type) << c.extension;
    EXPECT_EQ(KZ::ToFileType(std::string(c.extension)), c.type) << c.extension;
  }
  EXPECT_EQ(KZ::ToFileType(static_cast<const char*>(nullptr)), KZ::FileTypeOther);
}

// The index into the table is the numeric value of the kind, so the order of the rows must follow
// the enumeration. Value 8 has no extension and gives empty text.
TEST(FileSystemAbstract, EachKindWritesOneExtension) {
  const char* const expected[] = {".wav", ".aif", ".mp3", ".mid", ".bmp", ".jpg", ".png", ".gif", ""};
  for (int type = 0; type <= 8; ++type) {
    EXPECT_EQ(KZ::ToExtensionName(type), expected[type]) << type;
    // What is written is read back as the same kind.
    if (type < 8) {
      // The way back is not one to one: ".jpeg" and ".jpe" are read as the same kind as ".jpg",
      // but only ".jpg" is written.
      EXPECT_EQ(KZ::ToFileType(KZ::ToExtensionName(type)), type);
    }
  }
  // Values on either side of the table give empty text instead of an error.
  EXPECT_EQ(KZ::ToExtensionName(9), "");
  EXPECT_EQ(KZ::ToExtensionName(-1), "");
}

// A separator is added only if the name does not already end in one. Empty text becomes "/", the
// same as the root, and only the given separator counts: with ':' the name "a/" turns into "a/:".
TEST(FileSystemAbstract, TerminatesAndUnterminatesFolderNames) {
  const struct {
    const char* path;
    char separator;
    const char* terminated;
    const char* unterminated;
  } cases[] = {
      {"", '/', "/", ""},
      {"/", '/', "/", ""},
      {"/a", '/', "/a/", "/a"},
      {"/a/", '/', "/a/", "/a"},
      // Only one separator comes off.
      {"/a//", '/', "/a//", "/a/"},
      {"Disk:Folder", ':', "Disk:Folder:", "Disk:Folder"},
      {"Disk:Folder:", ':', "Disk:Folder:", "Disk:Folder"},
      {"a/", ':', "a/:", "a/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::TerminateDirectoryName(c.path, c.separator), c.terminated) << c.path;
    EXPECT_EQ(KZ::UnterminateDirectoryName(std::string(c.path), c.separator), c.unterminated) << c.path;
  }
  // With no separator passed, the default is '/', and null is treated like an empty name.
  EXPECT_EQ(KZ::TerminateDirectoryName(static_cast<const char*>(nullptr)), "/");
  EXPECT_EQ(KZ::UnterminateDirectoryName(static_cast<const char*>(nullptr)), "");
}

// The X form refuses everything the plain form does, and the comma and semicolon as well. A point
// is refused at the start but accepted at the end, and UTF-8 bytes pass.
TEST(FileSystemAbstract, FileNameRules) {
  const struct {
    const char* name;
    bool valid;
    bool validX;
  } cases[] = {
      {"song.mid", true, true},
      {"", false, false},
      {".hidden", false, false},
      {"a.", true, true},
      {"a b", true, true},
      {"a,b", true, false},
      {"a;b", true, false},
      {"a:b", false, false},
      {"a/b", false, false},
      {"a\\b", false, false},
      {"a\"b", false, false},
      {"a*b", false, false},
      {"a<b", false, false},
      {"a>b", false, false},
      {"a?b", false, false},
      {"a|b", false, false},
      {"\xE6\x9B\xB2.mid", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KZ::IsValidFileName(c.name), c.valid) << c.name;
    EXPECT_EQ(KZ::IsValidFileNameX(std::string(c.name)), c.validX) << c.name;
  }
  EXPECT_FALSE(KZ::IsValidFileName(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(KZ::IsValidFileNameX(static_cast<const char*>(nullptr)));
  // A zero byte cannot stand in a file name either.
  EXPECT_FALSE(KZ::IsValidFileName(std::string("a\0b", 3)));
  // The length 3 is needed: without it the string would end at the zero byte and hold just "a", a
  // valid name.
  EXPECT_FALSE(KZ::IsValidFileNameX(std::string("a\0b", 3)));
}

}  // namespace
