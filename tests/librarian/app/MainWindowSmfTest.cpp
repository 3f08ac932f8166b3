// Standard MIDI Files from the main window: "Exp1" and "Exp2" read back by an independent reader (midicsv),
// the proposed file name, an import of a file that holds some patches, and exports that fail (a folder that
// takes no new file, a full disk, a folder that has gone) leaving the file they were to replace as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LStaticText.h"
#include "librarian/model/DefaultLocation.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Writer.h"
#include "tests/e2e/EndToEndSetup.h"
#include "tests/librarian/app/WindowsTestSupport.h"
#include "tests/support/FileFailures.h"
#include "tests/support/FileSpec.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"
#include "tools/emulated_unit/UnitMemory.h"
#include "tools/emulated_unit/UnitMessages.h"

namespace WindowsTest {
namespace {

namespace fs = std::filesystem;
using EndToEnd::Bytes;
using KZTool::CUnitMemory;

// The tests choose menu commands in the main window, with the answers to the file dialogs and
// alerts queued beforehand, and then look at the files, the alerts and the patches. An exported
// file is turned into text by an external program, parsed into a small record and compared with
// the patch images the window holds at that moment, so the patches must not change between export
// and check. Imports go the other way: a file is written from a separate array, and the window's
// images are compared with that array and with a copy taken before.
constexpr int kPatches = CMainWindow::kUserPatches;
constexpr int kCannotLoad = 4;
constexpr int kCannotSave = 5;

// What midicsv reads in a file.
struct SReadBack {
  // Fields 4 to 6 of the header line, joined again with a comma and a space so that one comparison
  // covers them.
  std::string header;  // "format, tracks, division"
  long tempo = 0;
  struct SEvent {
    long time = 0;
    KZTool::SMavrelMessage message;
  };
  // In the order of the file, which is what the tests of the export order rely on.
  std::vector<SEvent> sysex;
  // Empty when all was read. Problems are gathered here instead of failing at once, and
  // ExpectPatches checks them first.
  std::string errors;
};

// Each output line is "track, time, type, values". Only the header, tempo and system exclusive
// lines are kept, the others are passed over. When the program fails, the error holds the start of
// its output.
SReadBack ReadWithMidicsv(const fs::path& file) {
  SReadBack result;
  std::string output;
  if (KZTest::RunProgram({"midicsv", file.string()}, &output, {}, true) != 0) {
    result.errors = "midicsv failed: " + output.substr(0, 200);
  }
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) {
      // The blank after each comma is dropped. A field must hold something besides blanks, as
      // substr throws when the search finds nothing.
      fields.push_back(field.substr(field.find_first_not_of(' ')));
    }
    if (fields.size() < 3) continue;
    if (fields[2] == "Header" && fields.size() == 6) {
      result.header = fields[3] + ", " + fields[4] + ", " + fields[5];
    } else if (fields[2] == "Tempo") {
      result.tempo = std::stol(fields[3]);
    } else if (fields[2] == "System_exclusive") {
      // midicsv leaves the leading F0 out of the bytes it lists and out of the length in field 3.
      // It is put back for the parser, and the length is compared with one byte less.
      Bytes bytes{0xF0};
      for (std::size_t i = 4; i < fields.size(); ++i) bytes.push_back(UInt8(std::stoi(fields[i])));
      const auto parsed = KZTool::ParseMavrel(bytes);
      if (!parsed || std::stoul(fields[3]) != bytes.size() - 1) {
        result.errors += "an event that is no data set: " + line.substr(0, 80) + "\n";
        continue;
      }
      result.sysex.push_back({std::stol(fields[1]), *parsed});
    }
  }
  return result;
}

// Runs without a unit, in a temporary folder of its own, so that the list of files in it shows
// just what a test has written.
class MainWindowSmf : public WindowsFixtureWithoutUnit {
 protected:
  void SetUp() override {
    WindowsFixtureWithoutUnit::SetUp();
    // A fatal failure in the base only returns from its SetUp, so this stops before a window that
    // may not exist is used. The names and memos given next are what the sorting and memo checks
    // expect.
    if (HasFatalFailure()) return;
    NameMainPatches();
  }
  // The bytes of one patch as the document now holds them. The index is the patch's number from 0,
  // not its displayed row.
  Bytes Image(int index) { return EndToEnd::ImageOf(*Main().GetZubDocument()->GetCurrentData(), index); }
  std::vector<Bytes> Images() {
    std::vector<Bytes> images;
    for (int i = 0; i < kPatches; ++i) images.push_back(Image(i));
    return images;
  }
  // The save dialog chooses the path, or is cancelled.
  static void SaveAs(const fs::path& path) { QueueModalResponse(ModalChoose(EModalLoop::SaveFile, {path.string()})); }
  // The files of the test's folder.
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    // A directory is listed in no fixed order, so the names are sorted before they are compared. A
    // leftover temporary file would show up here too.
    for (const auto& entry : fs::directory_iterator(mDir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The nine data sets of each patch, in the order given, checked against the main window's images.
  void ExpectPatches(const SReadBack& file, const std::vector<int>& patches) {
    // With k = 20 the event belongs to the third patch given (20 / 9 = 2), is its block 2, starts
    // at byte 484 of the image and stands at tick 400.
    EXPECT_EQ(file.errors, "");
    EXPECT_EQ(file.header, "0, 1, 96");
    EXPECT_EQ(file.tempo, 500000);
    // Fatal, because the loop uses k / 9 as an index into the patches and more events would run
    // past their end.
    ASSERT_EQ(file.sysex.size(), patches.size() * 9);
    for (std::size_t k = 0; k < file.sysex.size(); ++k) {
      const int patch = patches[k / 9];
      const int block = int(k % 9);
      const KZTool::SMavrelMessage& message = file.sysex[k].message;
      EXPECT_EQ(file.sysex[k].time, long(20 * k)) << k;
      EXPECT_EQ(message.command, 0x12) << k;
      EXPECT_TRUE(message.checksumValid) << k;
      // The nine blocks of 242 bytes follow each other without a gap, so the image must hold at
      // least 2178 bytes.
      EXPECT_EQ(message.address, CUnitMemory::UserPatchAddress(patch) + UInt32(242 * block)) << k;
      const Bytes image = Image(patch);
      // Fatal, so that one wrong patch does not print hundreds of differing blocks.
      ASSERT_EQ(message.data, Bytes(image.begin() + 242 * block, image.begin() + 242 * (block + 1))) << k;
    }
  }
  // Alerts are compared with the message table's text for the code, so a changed wording does not
  // break the tests.
  static std::string Message(int code) { return TextCodeTable().ToText(code); }

  KZTest::TempDir mDir;
};

std::vector<int> AllPatches() {
  std::vector<int> all;
  for (int i = 0; i < kPatches; ++i) all.push_back(i);
  return all;
}

TEST_F(MainWindowSmf, ExportAllReadsBackAs1800DataSetsOfTheUserPatches) {
  SaveAs(mDir / "all.mid");
  ASSERT_TRUE(Choose(FourCC("Exp1")));
  ExpectPatches(ReadWithMidicsv(mDir / "all.mid"), AllPatches());
  // 22 bytes are the file header (14) and the track header (8), 7 the tempo event, 4 the end of
  // the track. Each data set takes 258: one byte of delta time, F0, two bytes of length and the
  // 254 bytes that follow. 1800 is 200 patches of nine blocks.
  EXPECT_EQ(fs::file_size(mDir / "all.mid"), 22u + 7 + 258u * 1800 + 4);
  EXPECT_TRUE(CProgram::Alerts().empty());
  EXPECT_EQ(Files(), (std::vector<std::string>{"all.mid"}));
  // The folder is remembered for the next time.
  FSSpec remembered{};
  ASSERT_TRUE(LoadDefaultLocation(remembered, kDefaultLocationSMF));
  EXPECT_EQ(Text(remembered.name), "all.mid");
}

TEST_F(MainWindowSmf, ExportSelectedWritesTheSelectedRowsInDisplayOrder) {
  // Nothing is selected yet, so there is nothing to export.
  EXPECT_FALSE(IsEnabled(FourCC("Exp2")));
  ClickColumnTitle(Main(), 2);
  ClickColumnTitle(Main(), 2);  // by name descending: OLD 99, OLD 98, ... OLD 9, OLD 89, ...
  // Rows 1 to 10 are OLD 99 down to OLD 90, so row 11 is OLD 9 and row 3 is OLD 97. The expected
  // 99, 97, 9 is neither the order of the clicks nor that of the patch numbers, so only display
  // order passes.
  ClickRow(Main(), 1);
  ClickRow(Main(), 11, cmdKey);
  ClickRow(Main(), 3, cmdKey);
  ASSERT_EQ(SelectedIndexes(Main()), (std::vector<int>{99, 97, 9}));
  SaveAs(mDir / "three.mid");
  ASSERT_TRUE(Choose(FourCC("Exp2")));
  ExpectPatches(ReadWithMidicsv(mDir / "three.mid"), {99, 97, 9});
  // The export leaves the window as it was.
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{99, 97, 9}));
  EXPECT_FALSE(Table(Main()).IsUndoReady());
}

TEST_F(MainWindowSmf, TheProposedNameIsTheRememberedOneWithTheExtension) {
  struct SCase {
    const char* remembered;
    const char* saved;
  };
  // The extension is added unless the name already ends in it, in upper or lower case. In
  // "a.mid.txt" it stands in the middle and does not count.
  for (const SCase c :
       {SCase{"mine", "mine.mid"}, SCase{"LOUD.MID", "LOUD.MID"}, SCase{"a.mid.txt", "a.mid.txt.mid"}}) {
    SCOPED_TRACE(c.remembered);
    // Stored anew in each round, because a successful export remembers its own file in the same
    // place.
    ASSERT_TRUE(SaveDefaultLocation(KZTest::SpecOf(mDir / c.remembered), kDefaultLocationSMF));
    // The dialog is confirmed as it shows: its folder, the proposed name.
    QueueModalResponse(ModalButton(EModalLoop::SaveFile, 1));
    ASSERT_TRUE(Choose(FourCC("Exp1")));
    EXPECT_TRUE(fs::exists(mDir / c.saved));
  }
}

TEST_F(MainWindowSmf, ACancelledSaveDialogIsNoFailure) {
  QueueModalResponse(ModalCancel(EModalLoop::SaveFile));
  ASSERT_TRUE(Choose(FourCC("Exp1")));
  EXPECT_TRUE(CProgram::Alerts().empty());
  EXPECT_TRUE(Files().empty());
  FSSpec remembered{};
  // A cancelled dialog must not store a location either.
  EXPECT_FALSE(LoadDefaultLocation(remembered, kDefaultLocationSMF));
  EXPECT_TRUE(Main().IsActive());
}

TEST_F(MainWindowSmf, AnExportThatFailsLeavesTheFileItWasToReplaceAndSaysSo) {
  // The file to be replaced: an export of one patch.
  SelectIndexes(Main(), {7});
  SaveAs(mDir / "former.mid");
  ASSERT_TRUE(Choose(FourCC("Exp2")));
  const Bytes former = KZTest::ReadBytes(mDir / "former.mid");
  // One patch: 7 bytes of tempo, nine data sets of 258 and 4 bytes of track end make 2333, after
  // the 22 of the headers.
  ASSERT_EQ(former.size(), 22u + 2333);

  struct SCase {
    const char* what;
    // Returns false when the failure could not be set up. The guard object lives only inside the
    // call, so the folder and the limit are back to normal when the results are checked.
    std::function<bool(std::function<void()>)> failing;  // runs the export while the failure holds
  };
  const std::vector<SCase> cases = {
      {"a folder that takes no new file",
       [&](const std::function<void()>& run) {
         const KZTest::StUnwritableFolder folder(mDir.Path());
         if (!folder.IsActive()) return false;
         run();
         return true;
       }},
      {"a full disk",
       [&](const std::function<void()>& run) {
         // The limit lies between the 2355 bytes of the former file and the 464433 of a full
         // export, so writing starts and breaks off part way.
         const KZTest::StFileSizeLimit limit(100000);
         if (!limit.IsActive()) return false;
         run();
         return true;
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearModalScript();
    SaveAs(mDir / "former.mid");
    // The alert needs an answer of its own, queued after that of the save dialog because it comes
    // later.
    QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
    ASSERT_TRUE(c.failing([&] { ASSERT_TRUE(Choose(FourCC("Exp1"))); })) << "the failure could not be set up";
    EXPECT_EQ(CProgram::Alerts(), (std::vector<std::string>{Message(kCannotSave)}));
    EXPECT_EQ(KZTest::ReadBytes(mDir / "former.mid"), former);
    // The partly written data must not stay behind under another name.
    EXPECT_EQ(Files(), (std::vector<std::string>{"former.mid"}));
  }
  // With room again the same export replaces it.
  ClearModalScript();
  SaveAs(mDir / "former.mid");
  ASSERT_TRUE(Choose(FourCC("Exp1")));
  EXPECT_TRUE(CProgram::Alerts().empty());
  ExpectPatches(ReadWithMidicsv(mDir / "former.mid"), AllPatches());
  EXPECT_EQ(Files(), (std::vector<std::string>{"former.mid"}));
}

TEST_F(MainWindowSmf, AnExportIntoAFolderThatHasGoneSaysSo) {
  fs::create_directory(mDir / "gone");
  SModalResponse save = ModalChoose(EModalLoop::SaveFile, {(mDir / "gone" / "x.mid").string()});
  // The folder exists when the path is chosen and is gone when the dialog returns, so the failure
  // meets the export and not the dialog.
  save.whileShown = [this](OpaqueWindowPtr*) { fs::remove_all(mDir / "gone"); };
  QueueModalResponse(save);
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  ASSERT_TRUE(Choose(FourCC("Exp1")));
  EXPECT_EQ(CProgram::Alerts(), (std::vector<std::string>{Message(kCannotSave)}));
  EXPECT_TRUE(Files().empty());
}

// A file of the given patches (rows of the source array) written as the unit's device writer writes one.
void WriteSmf(const fs::path& path, const std::vector<int>& rows, CParameterArray& source) {
  // The stream is closed when the function returns, so the whole file is on disk before a test
  // imports it.
  std::ofstream stream(path, std::ios::binary);
  ASSERT_TRUE(Domain().GetWriter()->WriteSmf(stream, 0x21, rows, &source));
}

TEST_F(MainWindowSmf, AnImportChangesOnlyThePatchesTheFileHolds) {
  CConcreteParameterArray<CPatch> source;
  // As long as the user bank, so that a row of the source is also the number of the patch it is
  // written for.
  source.Resize(kPatches);
  for (const int row : {3, 77, 150}) source.GetAt(std::size_t(row))->SetName("SMF " + std::to_string(row));
  WriteSmf(mDir / "some.mid", {3, 77, 150}, source);
  const std::vector<Bytes> before = Images();

  // Refused: no open dialog, nothing changes.
  QueueModalResponse(ModalCancel(EModalLoop::Dialog));
  // The question comes before the open dialog. Had the refusal been ignored, the open dialog would
  // have found no response.
  ASSERT_TRUE(Choose(FourCC("Impt")));
  EXPECT_TRUE(IsModalScriptEmpty());
  EXPECT_EQ(Images(), before);

  QueueModalResponse(DialogTest::Button(msg_OK));
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {(mDir / "some.mid").string()}));
  ASSERT_TRUE(Choose(FourCC("Impt")));
  EXPECT_TRUE(CProgram::Alerts().empty());
  for (int i = 0; i < kPatches; ++i) {
    if (i == 3 || i == 77 || i == 150) {
      // The expected bytes come from the source array and not from the file, so this checks
      // reading and writing together.
      Bytes image(EndToEnd::kImageSize);
      source.GetAt(std::size_t(i))->CopyToBuffer(image.data());
      EXPECT_EQ(Image(i), image) << i;
      EXPECT_EQ(CellText(Main(), TableIndexT(i + 1), 3), "") << "the memos of an imported patch are emptied";
    } else {
      // Fatal, unlike the checks of imported patches, as an import that hit the wrong rows could
      // fail here nearly 200 times. Table rows count from 1, hence i + 1 below.
      ASSERT_EQ(Image(i), before[std::size_t(i)]) << i;
      ASSERT_EQ(CellText(Main(), TableIndexT(i + 1), 3), "memo " + std::to_string(i));
    }
  }
  FSSpec remembered{};
  ASSERT_TRUE(LoadDefaultLocation(remembered, kDefaultLocationSMF));
  EXPECT_EQ(Text(remembered.name), "some.mid");
  // Undo brings back the patches of before.
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(Images(), before);
}

TEST_F(MainWindowSmf, AFileThatIsNoStandardMidiFileCannotBeLoaded) {
  // The text starts with the right four letters, so a check of those alone would let it through.
  KZTest::WriteText(mDir / "text.mid", "MThd but not really");
  const std::vector<Bytes> before = Images();
  QueueModalResponse(DialogTest::Button(msg_OK));
  QueueModalResponse(ModalChoose(EModalLoop::OpenFile, {(mDir / "text.mid").string()}));
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  ASSERT_TRUE(Choose(FourCC("Impt")));
  EXPECT_EQ(CProgram::Alerts(), (std::vector<std::string>{Message(kCannotLoad)}));
  EXPECT_EQ(Images(), before);
  FSSpec remembered{};
  // Only a file that could be loaded is remembered.
  EXPECT_FALSE(LoadDefaultLocation(remembered, kDefaultLocationSMF));
}

}  // namespace
}  // namespace WindowsTest
