// Transfers started from the patch table, on the program's MIDI road to the emulated unit (the virtual
// driver): reading and writing selected user patches whatever the rows show, the two row buttons and the
// option double click through the temporary area, the confirmations refused, a unit that is switched off,
// and a read cancelled in the progress dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LWindow.h"
#include "Zub/Mac/MacProgressBar.h"
#include "librarian/model/ParameterArray.h"
#include "tests/e2e/EndToEndSetup.h"
#include "tests/librarian/app/TableWindowSupport.h"
#include "tests/librarian/app/TransferTestSupport.h"
#include "tools/emulated_unit/UnitMemory.h"

namespace {

using namespace TableWindowTest;
using EndToEnd::Bytes;
using EndToEnd::CStartedApplication;
using EndToEnd::DataSets;
using EndToEnd::ImageOf;
using EndToEnd::SDataSet;
using EndToEnd::SStartup;
using KZTool::CUnitMemory;
using KZTool::EMessageKind;
using Rows = std::vector<TableIndexT>;
using TransferTest::DontAsk;

SStartup Fast() {
  SStartup startup;
  startup.timeScale = 10.0;
  return startup;
}

class TableTransfers : public ::testing::Test {
 protected:
  explicit TableTransfers(const SStartup& startup = Fast()) : mApp(startup) {
    // The table's document starts as the road's data: "OLD n" with a memo each, unlike the unit's.
    *mDocument.GetCurrentData() = mApp.Data();
    mWindow = std::make_unique<CTableWindow>(EKind::Main, mDocument, &mTop);
    ClearModalScript();
  }
  void TearDown() override {
    mWindow.reset();
    EXPECT_TRUE(IsModalScriptEmpty()) << "a scripted response was not taken";
    for (const SModalHistoryEntry& entry : GetModalHistory()) EXPECT_FALSE(entry.mismatched) << entry.description;
    ClearModalScript();
  }
  CMultiParamTableView& Table() { return mWindow->Table(); }
  Bytes Image(std::size_t index) const { return ImageOf(*mDocument.GetCurrentData(), int(index)); }
  std::vector<Bytes> Images() const {
    std::vector<Bytes> images;
    for (std::size_t i = 0; i < kMainPatchCount; ++i) images.push_back(Image(i));
    return images;
  }
  std::vector<int> Selected() {
    std::vector<int> indexes;
    Table().GetSelectedParamIndexes(indexes, false);
    return indexes;
  }
  std::vector<int> RequestedPatches() { return TransferTest::RequestedPatches(mApp.Unit()); }

  StTableTestEnvironment mEnvironment;
  CStartedApplication mApp;
  TableTest::CTopCommander mTop;
  CImageDocument mDocument;
  std::unique_ptr<CTableWindow> mWindow;
};

TEST_F(TableTransfers, ReadingThreeSelectedRowsAfterASortByNameAsksForThoseThreePatches) {
  DontAsk();
  mWindow->ClickColumnTitle(2);  // by name: OLD 0, OLD 1, OLD 10, OLD 100, OLD 101, ...
  mWindow->ClickRow(2);
  mWindow->ClickRow(3, cmdKey);
  mWindow->ClickRow(4, cmdKey);
  ASSERT_EQ(Selected(), (std::vector<int>{1, 10, 100}));
  const std::vector<Bytes> before = Images();
  ASSERT_TRUE(Table().ReadUserParams(true));
  EXPECT_EQ(RequestedPatches(), (std::vector<int>{1, 10, 100}));
  for (std::size_t i = 0; i < kMainPatchCount; ++i) {
    if (i == 1 || i == 10 || i == 100) {
      EXPECT_EQ(Image(i), mApp.Unit().GetUserPatch(int(i))) << i;
    } else {
      ASSERT_EQ(Image(i), before[i]) << i;
    }
  }
  // The same patches stay selected; by their new names ("EMU ...") they sort before the others.
  EXPECT_EQ(Selected(), (std::vector<int>{1, 10, 100}));
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{1, 2, 3}));
  EXPECT_EQ(mWindow->CellText(1, 2), "EMU U01-2       ");
  EXPECT_EQ(mWindow->CellText(1, 3), "") << "a stored data set clears the memos";
  EXPECT_TRUE(mApp.Errors().mTexts.empty());
  // The read can be undone.
  ASSERT_TRUE(Table().IsUndoReady());
  mWindow->Undo();
  EXPECT_EQ(Image(10), before[10]);
}

TEST_F(TableTransfers, WritingTwoSelectedRowsSendsEighteenDataSetsToThosePatchesOwnAddresses) {
  DontAsk();
  mWindow->ClickColumnTitle(1);  // number descending: row 1 shows U50-4 (index 199)
  mWindow->ClickRow(1);
  mWindow->ClickRow(3, cmdKey);  // index 197
  ASSERT_EQ(Selected(), (std::vector<int>{199, 197}));
  ASSERT_TRUE(Table().WriteUserParams(true));
  const std::vector<SDataSet> sets = TransferTest::WaitForDataSets(mApp.Unit(), 18);
  ASSERT_EQ(sets.size(), 18u);
  for (std::size_t k = 0; k < 18; ++k) {
    const int patch = k < 9 ? 199 : 197;
    EXPECT_EQ(sets[k].address, CUnitMemory::UserPatchAddress(patch) + 242 * (k % 9)) << k;
  }
  EXPECT_EQ(mApp.Unit().GetUserPatch(199), Image(199));
  EXPECT_EQ(mApp.Unit().GetUserPatch(197), Image(197));
  EXPECT_EQ(mApp.Unit().GetUserPatch(198), CUnitMemory::DefaultUserImage(198));
  // A write changes nothing on the computer.
  EXPECT_FALSE(Table().IsUndoReady());
}

TEST_F(TableTransfers, TheRowButtonsReadAndWriteTheTemporaryPatchAndSoDoesAnOptionDoubleClick) {
  DontAsk();
  // The read button of row 6: the unit's temporary patch goes into index 5, which alone is selected then.
  mWindow->ClickRow(2);
  TableTest::ClickAt(TableTest::CellPoint(mWindow->Buttons(), STableCell(6, 1)));
  EXPECT_EQ(Image(5), mApp.Unit().GetTemporaryPatch());
  EXPECT_EQ(Selected(), (std::vector<int>{5}));
  EXPECT_EQ(mWindow->CellText(6, 2), "EMU TEMPORARY   ");
  // The write button of row 9: index 8 goes to the temporary patch.
  TableTest::ClickAt(TableTest::CellPoint(mWindow->Buttons(), STableCell(9, 2)));
  ASSERT_EQ(TransferTest::WaitForDataSets(mApp.Unit(), 9).size(), 9u);
  EXPECT_EQ(mApp.Unit().GetTemporaryPatch(), Image(8));
  EXPECT_EQ(DataSets(mApp.Unit().Received(EMessageKind::Dt1))[0].address, CUnitMemory::kTemporaryBase);
  // An option double click on row 12 writes index 11 there too, and opens no editor.
  mWindow->DoubleClickRow(12, optionKey, 3);
  EXPECT_EQ(TransferTest::WaitForDataSets(mApp.Unit(), 18).size(), 18u);
  EXPECT_EQ(mApp.Unit().GetTemporaryPatch(), Image(11));
  EXPECT_FALSE(Table().IsEditing());
  EXPECT_TRUE(mApp.Errors().mTexts.empty());
}

TEST_F(TableTransfers, EachConfirmationRefusedSendsNothingAndChangesNothing) {
  const std::vector<Bytes> before = Images();
  mWindow->ClickRow(3);
  struct SCase {
    const char* what;
    std::function<void()> start;
  };
  const std::vector<SCase> cases = {
      {"read all", [&] { Table().ReadUserParams(false); }},
      {"read selected", [&] { Table().ReadUserParams(true); }},
      {"write all", [&] { Table().WriteUserParams(false); }},
      {"write selected", [&] { Table().WriteUserParams(true); }},
      {"the temporary-read button",
       [&] { TableTest::ClickAt(TableTest::CellPoint(mWindow->Buttons(), STableCell(4, 1))); }},
      {"the temporary-write button",
       [&] { TableTest::ClickAt(TableTest::CellPoint(mWindow->Buttons(), STableCell(4, 2))); }},
      {"an option double click", [&] { mWindow->DoubleClickRow(5, optionKey, 3); }},
  };
  for (const SCase& test : cases) {
    std::string asked;
    SModalResponse cancel = ModalCancel(EModalLoop::Dialog);
    cancel.whileShown = [&asked](OpaqueWindowPtr* window) {
      Str255 title;
      LWindow::FetchWindowObject(window)->GetDescriptor(title);
      asked = Text(title);
    };
    QueueModalResponse(cancel);
    test.start();
    EXPECT_EQ(asked, "Confirm") << test.what;
    EXPECT_TRUE(IsModalScriptEmpty()) << test.what;
    EXPECT_TRUE(mApp.Unit().Received().empty()) << test.what;
    EXPECT_EQ(Images(), before) << test.what;
    EXPECT_FALSE(Table().IsUndoReady()) << test.what;
  }
  EXPECT_EQ(GetModalHistory().size(), cases.size());
}

TEST_F(TableTransfers, AConfirmationAnsweredWithOKLetsTheTransferGoOn) {
  mWindow->ClickRow(3);
  QueueModalResponse(ModalButton(EModalLoop::Dialog, msg_OK));
  ASSERT_TRUE(Table().WriteUserParams(true));
  EXPECT_EQ(TransferTest::WaitForDataSets(mApp.Unit(), 9).size(), 9u);
}

class TableTransfersWithTheUnitOff : public TableTransfers {
 protected:
  TableTransfersWithTheUnitOff() {
    KZTool::SUnitBehaviour off;
    off.answerIdentity = false;
    off.answerDataRequests = false;
    mApp.Unit().SetBehaviour(off);
  }
};

TEST_F(TableTransfersWithTheUnitOff, AReadGivesTheConnectionMessageAndLeavesEveryPatchAsItWas) {
  DontAsk();
  const std::vector<Bytes> before = Images();
  mWindow->ClickRow(7);
  EXPECT_FALSE(Table().ReadUserParams(false));
  EXPECT_EQ(mApp.Errors().Codes(), (std::vector<int>{EndToEnd::kConnectionProblem}));
  EXPECT_EQ(Images(), before);
  EXPECT_EQ(Selected(), (std::vector<int>{6}));
  EXPECT_TRUE(mApp.Unit().Received(EMessageKind::Rq1).empty());
  // A write tells the same.
  EXPECT_FALSE(Table().WriteUserParams(true));
  EXPECT_EQ(mApp.Errors().Codes().size(), 2u);
  EXPECT_TRUE(mApp.Unit().Received(EMessageKind::Dt1).empty());
}

TEST_F(TableTransfers, ACancelInTheProgressDialogBringsBackThePatchesOfBeforeTheRead) {
  DontAsk();
  CMacProgressBar progress;
  mApp.Reader().mProgressBar = &progress;
  const std::vector<Bytes> before = Images();
  mWindow->ClickRow(1);
  mWindow->ClickRow(5, shiftKey);
  bool read = true;
  {
    // The click comes while the second patch is read, however slowly the machine runs.
    const TransferTest::StClickCancelAt cancel(progress, [this] { return RequestedPatches().size() >= 2; });
    read = Table().ReadUserParams(true);
    EXPECT_TRUE(cancel.Clicked());
  }
  mApp.Reader().mProgressBar = &mApp.Progress();
  EXPECT_FALSE(read);
  // Two patches came before the cancel; the read asked for no third.
  EXPECT_EQ(RequestedPatches(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Images(), before);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(mApp.Errors().mTexts.empty());
  EXPECT_EQ(progress.GetDialogWindow(), nullptr);
  // The undo copy stays ready: Undo swaps in the partly read patches.
  ASSERT_TRUE(Table().IsUndoReady());
  mWindow->Undo();
  EXPECT_EQ(Image(1), mApp.Unit().GetUserPatch(1));
  EXPECT_EQ(Image(2), before[2]);
}

}  // namespace
