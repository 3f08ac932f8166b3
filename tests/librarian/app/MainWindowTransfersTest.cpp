// Transfers with the emulated unit started from the program's main window as a user starts them: the menu
// commands "Rall", "Rsel", "Wall" and "Wsel", the row buttons and the option double click, each confirmation
// refused, the unit switched off, and a read cancelled in the progress dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LStaticText.h"
#include "Zub/Mac/MacProgressBar.h"
#include "librarian/app/WarningDialog.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Reader.h"
#include "tests/e2e/EndToEndSetup.h"
#include "tests/librarian/app/TransferTestSupport.h"
#include "tests/librarian/app/WindowsTestSupport.h"

namespace WindowsTest {
namespace {

using EndToEnd::Bytes;
using EndToEnd::SDataSet;
using KZTool::CUnitMemory;
using KZTool::EMessageKind;
using TransferTest::DontAsk;
using TransferTest::RequestedPatches;

constexpr int kPatches = CMainWindow::kUserPatches;
constexpr int kConnectionProblem = 2;

class MainWindowTransfers : public WindowsFixture {
 protected:
  void SetUp() override {
    WindowsFixture::SetUp();
    if (HasFatalFailure()) return;
    // The main window's patches differ from the unit's: "OLD n" with a memo each.
    NameMainPatches();
  }
  KZTool::CEmulatedUnit& Unit() { return Program().Unit(); }
  Bytes Image(int index) { return EndToEnd::ImageOf(*Main().GetZubDocument()->GetCurrentData(), index); }
  std::vector<Bytes> Images() {
    std::vector<Bytes> images;
    for (int i = 0; i < kPatches; ++i) images.push_back(Image(i));
    return images;
  }
  static SModalResponse ConfirmOK() { return DialogTest::Button(msg_OK); }
  std::vector<SDataSet> ReceivedDataSets(std::size_t count) { return TransferTest::WaitForDataSets(Unit(), count); }
};

TEST_F(MainWindowTransfers, ReadAllFillsTheWindowWithTheUnitsPatchesAndKeepsTheSelection) {
  SelectIndexes(Main(), {5, 9});
  const std::vector<Bytes> before = Images();
  QueueModalResponse(ConfirmOK());
  ASSERT_TRUE(Choose(FourCC("Rall")));
  for (int i = 0; i < kPatches; ++i) ASSERT_EQ(Image(i), Unit().GetUserPatch(i)) << i;
  std::vector<std::string> names;
  for (int i = 0; i < kPatches; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "EMU U%02d-%d", i / 4 + 1, i % 4 + 1);
    names.push_back(name);
  }
  EXPECT_EQ(ShownNames(Main()), names);
  EXPECT_EQ(CellText(Main(), 1, 3), "") << "a patch read from the unit has no memos";
  EXPECT_EQ(RequestedPatches(Unit()).size(), std::size_t(kPatches));
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{5, 9}));
  EXPECT_TRUE(CProgram::Alerts().empty());
  // Undo brings back the patches of before.
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(Images(), before);
}

TEST_F(MainWindowTransfers, ReadingThreeRowsAfterASortByNameAsksForThoseThreePatchesOnly) {
  DontAsk();
  ClickColumnTitle(Main(), 2);  // by name: OLD 0, OLD 1, OLD 10, OLD 100, OLD 101, ...
  ClickRow(Main(), 3);
  ClickRow(Main(), 4, cmdKey);
  ClickRow(Main(), 6, cmdKey);
  ASSERT_EQ(SelectedIndexes(Main()), (std::vector<int>{10, 100, 102}));
  const std::vector<Bytes> before = Images();
  ASSERT_TRUE(Choose(FourCC("Rsel")));
  EXPECT_EQ(RequestedPatches(Unit()), (std::vector<int>{10, 100, 102}));
  for (int i = 0; i < kPatches; ++i) {
    if (i == 10 || i == 100 || i == 102) {
      EXPECT_EQ(Image(i), Unit().GetUserPatch(i)) << i;
    } else {
      ASSERT_EQ(Image(i), before[std::size_t(i)]) << i;
    }
  }
  // Their new names ("EMU ...") sort before the others; the same patches stay selected.
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{10, 100, 102}));
  EXPECT_EQ(ShownNames(Main())[0], "EMU U03-3");
  EXPECT_EQ(CellText(Main(), 1, 1), "U03-3");
}

TEST_F(MainWindowTransfers, WritingTwoRowsSendsEighteenDataSetsToThosePatchesOwnAddresses) {
  ClickColumnTitle(Main(), 1);  // number descending: row 1 shows U50-4 (index 199)
  ASSERT_TRUE(Table(Main()).IsDescending());
  ClickRow(Main(), 2);            // index 198
  ClickRow(Main(), 150, cmdKey);  // index 50
  ASSERT_EQ(SelectedIndexes(Main()), (std::vector<int>{198, 50}));
  QueueModalResponse(ConfirmOK());
  ASSERT_TRUE(Choose(FourCC("Wsel")));
  const std::vector<SDataSet> sets = ReceivedDataSets(18);
  ASSERT_EQ(sets.size(), 18u);
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const int patch = k < 9 ? 198 : 50;
    EXPECT_EQ(sets[k].address, CUnitMemory::UserPatchAddress(patch) + 242 * (k % 9)) << k;
    EXPECT_EQ(sets[k].data.size(), 242u) << k;
  }
  EXPECT_EQ(Unit().GetUserPatch(198), Image(198));
  EXPECT_EQ(Unit().GetUserPatch(50), Image(50));
  EXPECT_EQ(Unit().GetUserPatch(199), CUnitMemory::DefaultUserImage(199));
  // A write changes nothing on the computer.
  EXPECT_FALSE(Table(Main()).IsUndoReady());
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{198, 50}));
}

TEST_F(MainWindowTransfers, TheRowButtonsAndTheOptionDoubleClickGoThroughTheTemporaryArea) {
  DontAsk();
  ClickColumnTitle(Main(), 1);  // descending: row r shows index 200 - r
  ClickRow(Main(), 2);
  // The read button of row 6: the temporary patch goes into index 194, which alone is selected then.
  ClickRowButton(Main(), 6, 1);
  EXPECT_EQ(Image(194), Unit().GetTemporaryPatch());
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{194}));
  EXPECT_EQ(CellText(Main(), 6, 2), "EMU TEMPORARY   ");
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(CellText(Main(), 6, 2), "OLD 194         ");
  // The write button of row 9: index 191 goes to the temporary patch.
  ClickRowButton(Main(), 9, 2);
  std::vector<SDataSet> sets = ReceivedDataSets(9);
  ASSERT_EQ(sets.size(), 9u);
  EXPECT_EQ(Unit().GetTemporaryPatch(), Image(191));
  EXPECT_EQ(sets[0].address, CUnitMemory::kTemporaryBase);
  // An option double click on row 12 writes index 188 there too, and opens no editor.
  DoubleClickRow(Main(), 12, optionKey, 3);
  EXPECT_EQ(ReceivedDataSets(18).size(), 18u);
  EXPECT_EQ(Unit().GetTemporaryPatch(), Image(188));
  EXPECT_FALSE(Table(Main()).IsEditing());
  EXPECT_TRUE(CProgram::Alerts().empty());
}

TEST_F(MainWindowTransfers, EachConfirmationRefusedSendsNothingAndChangesNothing) {
  const std::vector<Bytes> before = Images();
  struct SCase {
    const char* what;
    SInt16 kind;
    std::function<void()> start;
  };
  const std::vector<SCase> cases = {
      {"read all", 0, [&] { Choose(FourCC("Rall")); }},
      {"read selected", 0, [&] { Choose(FourCC("Rsel")); }},
      {"write all", 1, [&] { Choose(FourCC("Wall")); }},
      {"write selected", 1, [&] { Choose(FourCC("Wsel")); }},
      {"the temporary-read button", 2, [&] { ClickRowButton(Main(), 4, 1); }},
      {"the temporary-write button", 3, [&] { ClickRowButton(Main(), 4, 2); }},
      {"an option double click", 3, [&] { DoubleClickRow(Main(), 5, optionKey, 3); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SelectIndexes(Main(), {2});
    std::string question;
    SModalResponse refuse = DialogTest::WhileShown([&question](LWindow& dialog) {
      question = DialogTest::PaneOf<LStaticText>(dialog, CWarningDialog::kQuestionPaneID).GetText();
    });
    refuse.cancel = true;
    QueueModalResponse(refuse);
    c.start();
    EXPECT_TRUE(IsModalScriptEmpty());
    EXPECT_EQ(question, TextCodeTable().ToText(CWarningDialog::MessageCodeOfKind(c.kind)));
    EXPECT_TRUE(Unit().Received().empty());
    EXPECT_EQ(Images(), before);
    EXPECT_FALSE(Table(Main()).IsUndoReady());
  }
  EXPECT_EQ(GetModalHistory().size(), cases.size());
}

class MainWindowTransfersWithTheUnitOff : public MainWindowTransfers {
 protected:
  void SetUp() override {
    MainWindowTransfers::SetUp();
    KZTool::SUnitBehaviour off = Unit().GetBehaviour();
    off.answerIdentity = false;
    off.answerDataRequests = false;
    Unit().SetBehaviour(off);
  }
};

TEST_F(MainWindowTransfersWithTheUnitOff, AReadGivesTheConnectionMessageAndLeavesEveryPatchAsItWas) {
  DontAsk();
  SelectIndexes(Main(), {6});
  const std::vector<Bytes> before = Images();
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  ASSERT_TRUE(Choose(FourCC("Rall")));
  EXPECT_EQ(CProgram::Alerts(), (std::vector<std::string>{TextCodeTable().ToText(kConnectionProblem)}));
  EXPECT_EQ(Images(), before);
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{6}));
  EXPECT_TRUE(Unit().Received(EMessageKind::Rq1).empty());
  // A write tells the same and sends no data.
  QueueModalResponse(ModalButton(EModalLoop::Alert, 1));
  ASSERT_TRUE(Choose(FourCC("Wsel")));
  EXPECT_EQ(CProgram::Alerts().size(), 2u);
  EXPECT_TRUE(Unit().Received(EMessageKind::Dt1).empty());
}

TEST_F(MainWindowTransfers, ACancelInTheProgressDialogBringsBackThePatchesOfBeforeTheRead) {
  DontAsk();
  auto* const progress = dynamic_cast<CMacProgressBar*>(Domain().GetReader()->mProgressBar);
  ASSERT_NE(progress, nullptr) << "the program's reader shows the progress dialog";
  const std::vector<Bytes> before = Images();
  ClickRow(Main(), 1);
  ClickRow(Main(), 5, shiftKey);
  {
    // The click comes while the second patch is read.
    const TransferTest::StClickCancelAt cancel(*progress, [this] { return RequestedPatches(Unit()).size() >= 2; });
    ASSERT_TRUE(Choose(FourCC("Rsel")));
    EXPECT_TRUE(cancel.Clicked());
  }
  EXPECT_EQ(RequestedPatches(Unit()), (std::vector<int>{0, 1}));
  EXPECT_EQ(Images(), before);
  EXPECT_EQ(SelectedIndexes(Main()), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(CProgram::Alerts().empty());
  EXPECT_EQ(progress->GetDialogWindow(), nullptr);
  // The undo copy stays ready: Undo swaps in the partly read patches.
  ASSERT_TRUE(Choose(FourCC("Eund")));
  EXPECT_EQ(Image(1), Unit().GetUserPatch(1));
  EXPECT_EQ(Image(2), before[2]);
}

}  // namespace
}  // namespace WindowsTest
