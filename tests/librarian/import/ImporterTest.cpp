// The importers: ".kzl" files and KZ-3 dumps to KZ-500 patches through the patch tail.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "librarian/import/ConvertKZMToKZ50.h"
#include "librarian/import/KZ3Importer.h"
#include "librarian/import/KZMImporter.h"
#include "librarian/import/PatchTail.h"
#include "librarian/model/FileDocument.h"
#include "librarian/model/InitialFileDocument.h"
#include "tests/librarian/import/KzlTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnusualFiles.h"

namespace {

using ImportTest::Bytes;

// Loads a template whose image bytes after the name are all fill, and unloads it again.
class CTemplate {
 public:
  CTemplate(const KZTest::TempDir& dir, unsigned char fill) {
    CFileDocument document;
    auto patch = std::make_unique<CPatch>();
    patch->Initialize();
    std::vector<unsigned char> image(CPatch::ImageSize, fill);
    patch->CopyFromBuffer(image.data());
    patch->SetName("TEMPLATE");
    patch->SetMemo(1, "template memo");
    document.GetParameterArray()->push_back(std::move(patch));
    const std::string path = (dir / "InitialData.mql").string();
    mLoaded = document.WriteDocument(path) && InitialFileDocument().ReadInitialFile(path);
  }
  ~CTemplate() { InitialFileDocument().ReadInitialFile("/nonexistent/InitialData.mql"); }
  CTemplate(const CTemplate&) = delete;
  CTemplate& operator=(const CTemplate&) = delete;
  bool Loaded() const { return mLoaded; }

 private:
  bool mLoaded = false;
};

class Importer : public testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = (mDir / name).string();
    KZTest::WriteBytes(path, bytes);
    return path;
  }
  static Bytes Image(const CPatch& patch) {
    Bytes image(CPatch::ImageSize);
    patch.CopyToBuffer(image.data());
    return image;
  }
  // What the mapping makes of an older patch on a fresh KZ-500 patch.
  static Bytes Expected(const KZPL::CPatch& older) {
    CPatch fresh;
    fresh.Initialize();
    Bytes image = Image(fresh);
    ImportTest::Image kzm{};
    older.CopyToBuffer(kzm.data());
    ConvertKZMToKZ50(kzm.data(), image.data());
    return image;
  }

  KZTest::TempDir mDir;
  ImportTest::CMessageCatcher mMessages;
};

TEST_F(Importer, KzlPatchesKeepTheirMemos) {
  KZPL::CPatch first;
  first.SetName("Lead~");
  first.SetMemo(1, "one");
  first.SetMemo(3, "three");
  KZPL::CPatch second;
  second.SetName("Rhythm");
  CKZMImporter importer;
  ASSERT_TRUE(importer.Convert(Write("a.kzl", ImportTest::KzlFile(ImportTest::kSignatureKZM, {&first, &second}))));
  const auto& target = *importer.GetTarget().GetParameterArray();
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target.GetAt(0)->GetName(), "Lead            ");  // 7EH has no KZ-500 counterpart: a space
  EXPECT_EQ(target.GetAt(1)->GetName(), "Rhythm          ");
  EXPECT_EQ(Image(*target.GetAt(1)), Expected(second));
  EXPECT_EQ(target.GetAt(0)->GetMemo(1), "one");
  EXPECT_EQ(target.GetAt(0)->GetMemo(2), "");
  EXPECT_EQ(target.GetAt(0)->GetMemo(3), "three");
  EXPECT_TRUE(importer.GetSource().GetParameterArray().empty());
}

TEST_F(Importer, KzlWithoutPatchesGivesAnEmptyTarget) {
  CKZMImporter importer;
  ASSERT_TRUE(importer.Convert(Write("empty.kzl", ImportTest::KzlHeader(ImportTest::kSignatureKZM, 0))));
  EXPECT_TRUE(importer.GetTarget().GetParameterArray()->empty());
}

TEST_F(Importer, KZ4KzlAssignsReachTheKZ500Slots) {
  KZPL::CPatch patch;
  unsigned char* assign = patch.GetBlock(KZPL::kBlockAssignKZ4).GetData();
  assign[0] = 1;
  assign[2] = 0;
  assign[3] = 20;  // KZ-4 target 20 = KZ-MAX target 20 = KZ-500 target 77
  assign[8] = 9;   // KZ-4 source 9 = KZ-MAX source 11 = KZ-500 source 10
  CKZMImporter importer;
  ASSERT_TRUE(importer.Convert(Write("kz4.kzl", ImportTest::KzlFile(ImportTest::kSignatureKZ4, {&patch}))));
  const Bytes image = Image(*importer.GetTarget().GetParameterArray()->GetAt(0));
  EXPECT_EQ(image[1440], 1);
  EXPECT_EQ(image[1441] * 128 + image[1442], 77);
  EXPECT_EQ(image[1447], 10);
  // The KZ-4 CTL pedal (on, function 0) became assign 12 on source 1: a pedal function of type 1.
  EXPECT_EQ(image[1351], 1);
}

TEST_F(Importer, KzlFailuresLeaveNoPatches) {
  KZPL::CPatch patch;
  CKZMImporter importer;
  Bytes file = ImportTest::KzlFile(ImportTest::kSignatureKZM, {&patch, &patch});
  file.resize(file.size() - 10);
  EXPECT_FALSE(importer.Convert(Write("cut.kzl", file)));
  EXPECT_EQ(mMessages.LastCode(), 4);
  EXPECT_TRUE(importer.GetTarget().GetParameterArray()->empty());
  EXPECT_TRUE(importer.GetSource().GetParameterArray().empty());
  EXPECT_FALSE(importer.Convert((mDir / "missing.kzl").string()));
}

TEST_F(Importer, EveryPatchStartsFromTheInitialisedPatch) {
  CTemplate initial(mDir, 0x55);
  ASSERT_TRUE(initial.Loaded());
  KZPL::CPatch patch;
  patch.SetMemo(2, "kept");
  CKZMImporter importer;
  ASSERT_TRUE(importer.Convert(Write("t.kzl", ImportTest::KzlFile(ImportTest::kSignatureKZM, {&patch}))));
  const CPatch& target = *importer.GetTarget().GetParameterArray()->GetAt(0);
  const Bytes image = Image(target);
  for (int i = 1701; i < CPatch::ImageSize; ++i) ASSERT_EQ(image[static_cast<std::size_t>(i)], 0x55) << i;
  EXPECT_EQ(image[1700], 0);  // written by the mapping's defaults
  EXPECT_EQ(target.GetName(), "INIT PATCH      ");
  // The memos come from the older patch, not from the template.
  EXPECT_EQ(target.GetMemo(1), "");
  EXPECT_EQ(target.GetMemo(2), "kept");
}

TEST_F(Importer, KZ3DumpGivesPatchesWithoutMemos) {
  CTemplate initial(mDir, 0x66);
  ASSERT_TRUE(initial.Loaded());
  const Bytes dump = ImportTest::SmfOfSysex({{ImportTest::Kz3Dt1(ImportTest::Kz3Address(4, 11, 0), {'K', 'Z', '3'}),
                                              ImportTest::Kz3Dt1(ImportTest::Kz3Address(1, 11, 0), {'O', 'n', 'e'})}});
  KZPL::CKZ3Importer importer;
  ASSERT_TRUE(importer.Convert(Write("dump.mid", dump)));
  const auto& target = *importer.GetTarget().GetParameterArray();
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target.GetAt(0)->GetName(), "KZ3T PATCH      ");
  EXPECT_EQ(target.GetAt(1)->GetName(), "OneT PATCH      ");
  // The template has a memo; an imported dump has none.
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(target.GetAt(0)->GetMemo(m), "") << m;
  const Bytes image = Image(*target.GetAt(1));
  EXPECT_EQ(image[1701], 0x66);
  EXPECT_EQ(image[2177], 0x66);
  // The converters' image carries its own reverb defaults: type 04 becomes t[1329].
  EXPECT_EQ(image[1329], 0x04);
}

TEST_F(Importer, KZ3FailuresGiveFalse) {
  KZPL::CKZ3Importer importer;
  EXPECT_FALSE(importer.Convert(Write("zero.mid", {})));
  EXPECT_FALSE(importer.Convert((mDir / "missing.mid").string()));
  EXPECT_FALSE(importer.Convert(Write("text.mid", {'h', 'e', 'l', 'l', 'o'})));
  const Bytes other = ImportTest::SmfOfSysex({{{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}}});
  EXPECT_FALSE(importer.Convert(Write("other.mid", other)));
  EXPECT_TRUE(importer.GetTarget().GetParameterArray()->empty());
}

// What is no regular file is refused; a file far larger than any real one of its kind is not read into memory.
TEST_F(Importer, ItemsThatAreNoFilesOfTheirKind) {
  KZPL::CPatch patch;
  const Bytes kzl = ImportTest::KzlFile(ImportTest::kSignatureKZM, {&patch});
  const Bytes dump = ImportTest::SmfOfSysex({{ImportTest::Kz3Dt1(ImportTest::Kz3Address(4, 11, 0), {'K', 'Z', '3'})}});
  // A record that claims more bytes than any real ".kzl" record, on a file that holds them all.
  Bytes hugeRecord = ImportTest::KzlHeader(ImportTest::kSignatureKZM, 1);
  hugeRecord.insert(hugeRecord.end(), {0xFF, 0xFF, 0xFF, 0xF0});
  std::vector<std::unique_ptr<KZTest::CPipeFeeder>> pipes;
  const auto huge = [&](const std::string& name, const Bytes& start) {
    const std::string path = Write(name, start);
    return KZTest::MakeSparseFile(path) ? path : std::string();
  };
  const auto pipe = [&](const std::string& name, const Bytes& bytes) {
    pipes.push_back(std::make_unique<KZTest::CPipeFeeder>(mDir / name, bytes));
    return pipes.back()->Path().string();
  };
  const struct {
    const char* what;
    bool kzl;  // the ".kzl" importer, else the KZ-3 one
    std::function<std::string()> make;
  } cases[] = {
      {"a folder as a .kzl file", true, [&] { return mDir.Path().string(); }},
      {"a folder as a dump", false, [&] { return mDir.Path().string(); }},
      {"a pipe as a .kzl file", true, [&] { return pipe("kzl.pipe", kzl); }},
      {"a pipe as a dump", false, [&] { return pipe("dump.pipe", dump); }},
      {"a .kzl file with a record larger than memory", true, [&] { return huge("huge.kzl", hugeRecord); }},
      {"a dump larger than memory", false, [&] { return huge("huge.mid", dump); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    if (path.empty()) continue;  // no file system here holds so large a file
    if (c.kzl) {
      CKZMImporter importer;
      EXPECT_FALSE(importer.Convert(path));
      EXPECT_TRUE(importer.GetTarget().GetParameterArray()->empty());
    } else {
      KZPL::CKZ3Importer importer;
      EXPECT_FALSE(importer.Convert(path));
      EXPECT_TRUE(importer.GetTarget().GetParameterArray()->empty());
    }
  }
  // The same bytes as regular files are imported.
  EXPECT_TRUE(CKZMImporter().Convert(Write("good.kzl", kzl)));
  EXPECT_TRUE(KZPL::CKZ3Importer().Convert(Write("good.mid", dump)));
}

TEST(PatchTail, ResizesAndMapsEveryPatch) {
  KZPL::CConcreteParameterArray<KZPL::CPatch> source;
  source.Resize(3);
  source.GetAt(2)->SetName("third");
  source.GetAt(2)->SetMemo(4, "m4");
  CConcreteParameterArray<CPatch> target;
  target.Resize(5);
  KZPL::RunPatchTail(source, target, false);
  ASSERT_EQ(target.size(), 3u);
  EXPECT_EQ(target.GetAt(2)->GetName(), "third           ");
  EXPECT_EQ(target.GetAt(2)->GetMemo(4), "");
  KZPL::RunPatchTail(source, target, true);
  EXPECT_EQ(target.GetAt(2)->GetMemo(4), "m4");
  source.Resize(0);
  KZPL::RunPatchTail(source, target, true);
  EXPECT_TRUE(target.empty());
}

}  // namespace
