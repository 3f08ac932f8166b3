// The patch table in a window of the tests, as the main window (200 patches) and as a library window (with
// the End-Of-Line row): its texts, the sort order with the selection kept, the keys, the clicks and the
// in-place edit, driven through the event queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PowerPlant/LDocument.h"
#include "Platform/PowerPlant/UGAColorRamp.h"
#include "librarian/app/InPlaceEditor.h"
#include "librarian/model/ParameterArray.h"
#include "tests/librarian/app/TableWindowSupport.h"

namespace {

using namespace TableWindowTest;
using TableTest::Hex;
using TableTest::PortPixel;
using TableTest::PressKey;
using Rows = std::vector<TableIndexT>;
using Texts = std::vector<std::string>;

// A document above the window, whose modified state the table sets.
class CTestDocument : public LDocument {
 public:
  using LDocument::LDocument;
};

// Each test calls Open first, because the fixture builds no window in SetUp. Tests then act
// through key presses and clicks on mWindow and check the table, the column titles, the row
// buttons and the patches in mDocument. mTop sits at the head of the command chain and records
// what the table passes up.
class ParamTable : public ::testing::Test {
 protected:
  // The document is filled before the window is built on it. A test that opens a second window
  // must reset mWindow first: otherwise the refill happens under the live window, and make_unique
  // builds the new window before the assignment destroys the old one.
  void Open(EKind kind, std::size_t count, LCommander* super = nullptr) {
    FillDocument(mDocument, count);
    mWindow = std::make_unique<CTableWindow>(kind, mDocument, super != nullptr ? super : &mTop);
  }
  // The window goes while the document and the commander above it still exist. A test that passes
  // its own local super must reset mWindow itself, since locals of the test body die before
  // TearDown runs.
  void TearDown() override { mWindow.reset(); }
  CMultiParamTableView& Table() { return mWindow->Table(); }
  // The names go straight into the patches, past the table, so the table has to be told to rebuild
  // its contents afterwards. There must be no more names than patches, as each name is paired with
  // the patch at its own index.
  void SetNames(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) mDocument.GetParameterArray()->GetAt(i)->SetName(names[i]);
    Table().UpdateTableContents(true);
  }
  // The indexes are positions in the patch array, not rows, so they stay the same when the table
  // is sorted. With includeEndOfLine the last row counts too, under the index one past the last
  // patch: 3 in a library of three.
  std::vector<int> SelectedIndexes(bool includeEndOfLine = false) {
    std::vector<int> indexes;
    Table().GetSelectedParamIndexes(indexes, includeEndOfLine);
    return indexes;
  }
  // Each byte is sent with key code 0, so this suits only text that is told apart by its character
  // code. Keys that are recognised by key code, such as Delete, need PressKey with the real one.
  void Type(const std::string& text) {
    for (const char c : text) PressKey(UInt8(c), 0);
  }

  // Members are destroyed in reverse order of declaration, so the window goes first and this
  // environment last. Keep that order when adding members.
  StTableTestEnvironment mEnvironment;
  TableTest::CTopCommander mTop;
  CImageDocument mDocument;
  std::unique_ptr<CTableWindow> mWindow;
};

TEST_F(ParamTable, TheWindowHoldsSixTitledColumnsAndARowPerPatch) {
  Open(EKind::Library, 3);
  TableIndexT rows = 0, cols = 0;
  Table().GetTableSize(rows, cols);
  EXPECT_EQ(rows, 4u);  // three patches and the End-Of-Line row
  EXPECT_EQ(cols, 6u);
  // The pixel positions in the drawing test rest on this width: with 80 pixels a column, x 79 is
  // the right edge of column 1 and x 160 the start of column 3.
  for (TableIndexT col = 1; col <= 6; ++col) EXPECT_EQ(Table().GetColWidth(col), 80) << col;
  Str255 title;
  const Texts titles = {"Number", "Patch Name", "Memo 1", "Memo 2", "Memo 3", "Memo 4"};
  for (TableIndexT col = 1; col <= 6; ++col) {
    mWindow->Columns().GetCellText(STableCell(1, col), title);
    EXPECT_EQ(Text(title), titles[col - 1]);
  }
  EXPECT_EQ(mWindow->Columns().GetValue(), 1);  // "Number" shown selected
  EXPECT_EQ(mWindow->Title().GetValue(), 0);
  mWindow->Title().GetText(STableCell(1, 1), title);
  EXPECT_EQ(Text(title), "Temporary\rRead/Write");
  // Rows and buttons are as high as the font's lines.
  EXPECT_EQ(Table().GetRowHeight(2), Table().GetParamRowHeight());
  EXPECT_EQ(mWindow->Buttons().GetRowHeight(2), Table().GetParamRowHeight());
  EXPECT_EQ(LCommander::GetTarget(), &Table());
}

TEST_F(ParamTable, NumbersAreUserAddressesInTheMainWindowAndPositionsInALibrary) {
  Open(EKind::Main, 200);
  // Four patches make a bank: index i shows bank i / 4 + 1 and number i % 4 + 1. Row 5 is index 4,
  // hence U02-1, and index 199 gives 50 and 4.
  EXPECT_EQ(mWindow->CellText(1, 1), "U01-1");
  EXPECT_EQ(mWindow->CellText(5, 1), "U02-1");
  EXPECT_EQ(mWindow->CellText(200, 1), "U50-4");
  // Whatever the order: sorted by number descending, the first row shows index 199.
  mWindow->ClickColumnTitle(1);
  // One click is enough for descending order, because the table opens sorted by number ascending
  // and a click on the current sort column reverses it.
  EXPECT_EQ(mWindow->CellText(1, 1), "U50-4");
  EXPECT_EQ(mWindow->CellText(200, 1), "U01-1");
  // The first window must be gone before Open refills the document it shows.
  mWindow.reset();

  Open(EKind::Library, 3);
  SetNames({"Charlie", "alpha", "Bravo"});
  EXPECT_EQ(mWindow->Column(1), (Texts{"1", "2", "3", "End Of Line"}));
  mWindow->ClickColumnTitle(2);  // by name: alpha, Bravo, Charlie
  // The order ignores case: by byte value the capitals would come first and "alpha" last. The
  // numbers are positions in the document, so alpha, at index 1, still shows 2 in the first row.
  EXPECT_EQ(mWindow->Column(1), (Texts{"2", "3", "1", "End Of Line"}));
  EXPECT_EQ(mWindow->Column(3), (Texts{"memo 1", "memo 2", "memo 0", ""}));
  // Every column of the End-Of-Line row but the first is empty.
  for (TableIndexT col = 2; col <= 6; ++col) EXPECT_EQ(mWindow->CellText(4, col), "") << col;
}

TEST_F(ParamTable, ClicksOnTheTitlesSortAscendingThenDescendingAndTheSelectionStaysOnItsPatches) {
  Open(EKind::Library, 5);
  // The capitals are mixed on purpose: a comparison by byte value would put Charlie before bravo.
  SetNames({"delta", "Alpha", "echo", "bravo", "Charlie"});
  // These two memos reverse delta and echo when sorted by memo 1, as "a" comes before "b" and both
  // come before the "memo n" texts of the other patches.
  mDocument.GetParameterArray()->GetAt(0)->SetMemo(1, "b");
  mDocument.GetParameterArray()->GetAt(2)->SetMemo(1, "a");
  mWindow->ClickRow(1);          // delta (index 0)
  mWindow->ClickRow(3, cmdKey);  // echo (index 2)
  ASSERT_EQ(SelectedIndexes(), (std::vector<int>{0, 2}));
  // The steps build on each other: each click starts from the sort order and selection left by the
  // step before, so they can't be reordered or removed singly.
  struct SStep {
    TableIndexT col;
    SInt32 item;
    bool descending;
    Texts names;
    Rows selected;
  };
  // The sort item is not the column number: column 2 sorts by item 5, column 3 by item 1 and
  // column 1 by item 0. A second click on the same column reverses the order, while a click on
  // another column starts ascending again. The selected patches are delta and echo throughout: by
  // name they are rows 4 and 5, reversed rows 2 and 1, and by number rows 1 and 3.
  const std::vector<SStep> steps = {
      {2, 5, false, {"Alpha", "bravo", "Charlie", "delta", "echo", ""}, {4, 5}},
      {2, 5, true, {"echo", "delta", "Charlie", "bravo", "Alpha", ""}, {1, 2}},
      // memo 1: "b", "memo 1", "a", "memo 3", "memo 4" for indexes 0 to 4
      {3, 1, false, {"echo", "delta", "Alpha", "bravo", "Charlie", ""}, {1, 2}},
      {1, 0, false, {"delta", "Alpha", "echo", "bravo", "Charlie", ""}, {1, 3}},
  };
  for (const SStep& step : steps) {
    mWindow->ClickColumnTitle(step.col);
    EXPECT_EQ(Table().GetSortItem(), step.item) << step.col;
    EXPECT_EQ(Table().IsDescending(), step.descending) << step.col;
    Texts names = mWindow->Column(2);
    // Names are shown padded with blanks, which are cut here. For the empty End-Of-Line text
    // find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is an empty string.
    for (std::string& name : names) name = name.substr(0, name.find_last_not_of(' ') + 1);
    EXPECT_EQ(names, step.names) << step.col;
    EXPECT_EQ(mWindow->SelectedRows(), step.selected) << step.col;
    EXPECT_EQ(mWindow->Columns().GetValue(), SInt32(step.col));
  }
  // The End-Of-Line row stays selected at the end.
  mWindow->ClickRow(6);
  mWindow->ClickColumnTitle(2);
  // In a library of five patches row 6 is the End-Of-Line row; sorting by name leaves it last
  // instead of ordering its empty text before the names.
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{6}));
}

TEST_F(ParamTable, TheEndOfLineRowIsAPositionButNoPatch) {
  Open(EKind::Library, 3);
  EXPECT_FALSE(Table().HasSelection(true));
  mWindow->ClickRow(4);
  EXPECT_FALSE(Table().HasSelection(false));
  EXPECT_TRUE(Table().HasSelection(true));
  // A selection of the End-Of-Line row alone counts as no patches, so code that works on patches
  // must not take a highlighted row as proof that there is one.
  EXPECT_EQ(Table().GetSelectedParamCount(), 0);
  EXPECT_EQ(SelectedIndexes(false), (std::vector<int>{}));
  EXPECT_EQ(SelectedIndexes(true), (std::vector<int>{3}));
  EXPECT_EQ(Table().GetParamIndex(4), 3);
  mWindow->ClickRow(2, shiftKey);  // from the anchor on the End-Of-Line row
  EXPECT_TRUE(Table().HasSelection(false));
  // Rows 2 to 4 are selected, but only rows 2 and 3 hold patches. The index list with the
  // End-Of-Line row therefore has one entry more than the count.
  EXPECT_EQ(Table().GetSelectedParamCount(), 2);
  EXPECT_EQ(SelectedIndexes(true), (std::vector<int>{1, 2, 3}));
  // An index no row shows selects the last row; Select All leaves the End-Of-Line row out.
  Table().UnselectAllCells();
  // Index 7 lies beyond the three patches and beyond the End-Of-Line index 3, so no row matches
  // it.
  std::vector<int> beyond{7};
  Table().SelectParamIndexes(beyond);
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{4}));
  Table().UnselectAllCells();
  mWindow->SelectAll();
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{1, 2, 3}));
  // The row buttons of the End-Of-Line row are off.
  EXPECT_TRUE(mWindow->Buttons().CellIsEnabled(STableCell(3, 2)));
  EXPECT_FALSE(mWindow->Buttons().CellIsEnabled(STableCell(4, 1)));
}

TEST_F(ParamTable, ArrowsMoveTheSelectionAndTheEditColumnWithinTheirLimits) {
  Open(EKind::Library, 4);  // rows 1 to 5
  // The state expected after one key press. An editCol of 0 means that no edit column has been
  // chosen yet.
  struct SKey {
    const char* what;
    UInt8 charCode;
    UInt32 modifiers;
    Rows selected;
    TableIndexT editCol;
  };
  // Each press continues from the state of the one before. Plain down moves from the last selected
  // row and drops the rest, so rows 1 to 3 become row 4 alone. The edit column runs from 2 to 6,
  // since the number column can't be edited, and moving up or down leaves it as it is.
  const std::vector<SKey> keys = {
      {"down without a selection selects row 1", kDownArrowCharCode, 0, {1}, 0},
      {"up from row 1 does nothing", kUpArrowCharCode, 0, {1}, 0},
      {"down", kDownArrowCharCode, 0, {2}, 0},
      {"shift-down extends below the last selected", kDownArrowCharCode, shiftKey, {2, 3}, 0},
      {"shift-up extends above the first selected", kUpArrowCharCode, shiftKey, {1, 2, 3}, 0},
      {"down goes below the last selected alone", kDownArrowCharCode, 0, {4}, 0},
      {"down to the last row", kDownArrowCharCode, 0, {5}, 0},
      {"down from the last row does nothing", kDownArrowCharCode, 0, {5}, 0},
      {"right without an edit column starts at 2", kRightArrowCharCode, 0, {5}, 2},
      {"left at 2 stays", kLeftArrowCharCode, 0, {5}, 2},
      {"right", kRightArrowCharCode, 0, {5}, 3},
      {"right", kRightArrowCharCode, 0, {5}, 4},
      {"right", kRightArrowCharCode, 0, {5}, 5},
      {"right", kRightArrowCharCode, 0, {5}, 6},
      {"right at 6 stays", kRightArrowCharCode, 0, {5}, 6},
      {"left", kLeftArrowCharCode, 0, {5}, 5},
  };
  for (const SKey& key : keys) {
    PressKey(key.charCode, 0, key.modifiers);
    EXPECT_EQ(mWindow->SelectedRows(), key.selected) << key.what;
    EXPECT_EQ(Table().GetEditCol(), key.editCol) << key.what;
    // The column titles keep an editable column of their own, which has to follow the table's for
    // the marker to stand on the right title.
    EXPECT_EQ(mWindow->Columns().GetEditableCol(), key.editCol) << key.what;
  }
  // Up without a selection takes the last row.
  Table().UnselectAllCells();
  PressKey(kUpArrowCharCode, 0);
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{5}));
  // The editable column's title carries the marker.
  Str255 title;
  mWindow->Columns().GetCellText(STableCell(1, 5), title);
  // The last key left the edit column at 5, and unselecting the rows and moving the selection did
  // not reset it.
  EXPECT_EQ(Text(title), "*Memo 3");
  mWindow->Columns().GetCellText(STableCell(1, 6), title);
  EXPECT_EQ(Text(title), "Memo 4");
}

TEST_F(ParamTable, ADownArrowScrollsTheNextRowIntoViewAndTheButtonsFollow) {
  Open(EKind::Main, 200);
  mWindow->ClickRow(15);
  // Ten presses from row 15 lead to row 25, which lies below the visible part at the start.
  for (int i = 0; i < 10; ++i) PressKey(kDownArrowCharCode, 0);
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{25}));
  Rect cell;
  ASSERT_TRUE(Table().GetLocalCellRect(STableCell(25, 1), cell));
  Rect frame;
  Table().CalcLocalFrameRect(frame);
  // The table scrolls just far enough: the new row ends flush with the lower edge of the frame.
  EXPECT_EQ(cell.bottom, frame.bottom);
  SPoint32 table, buttons;
  Table().GetScrollPosition(table);
  mWindow->Buttons().GetScrollPosition(buttons);
  EXPECT_EQ(table.v, buttons.v);
  // Without this check the equal positions above would also hold if neither view had scrolled.
  EXPECT_GT(table.v, 0);
}

TEST_F(ParamTable, ReturnEditsTheFirstSelectedRowInTheEditColumnOnlyWhereAPatchIs) {
  Open(EKind::Library, 3);
  // The edit column is set first, so that in the next two attempts only the row can be the reason
  // why no edit opens.
  PressKey(kRightArrowCharCode, 0);  // edit column 2
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_FALSE(Table().IsEditing()) << "no row selected";
  mWindow->ClickRow(4);
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_FALSE(Table().IsEditing()) << "the End-Of-Line row";
  mWindow->ClickRow(2);
  PressKey(kEnterCharCode, kVK_ANSI_KeypadEnter);
  ASSERT_TRUE(Table().IsEditing());
  // The editor takes over as the target while it is open, so typed keys reach it instead of the
  // table. Ending the edit has to hand the target back, or the arrow keys would no longer move the
  // selection.
  EXPECT_EQ(LCommander::GetTarget(), Table().GetInPlaceEditor());
  PressKey(kEscapeCharCode, kVK_Escape);
  EXPECT_FALSE(Table().IsEditing());
  EXPECT_EQ(LCommander::GetTarget(), &Table());
  // The number column is never edited.
  Table().StartInPlaceEdit(STableCell(1, 1));
  // The call goes directly to the table because the keys can't get there: left arrow stops at
  // column 2.
  EXPECT_FALSE(Table().IsEditing());
}

TEST_F(ParamTable, ANameTakesSixteenBytesOfWhatIsTypedAndAMemoTheWholeText) {
  Open(EKind::Library, 3);
  mWindow->DoubleClickRow(2, 0, 2);
  ASSERT_TRUE(Table().IsEditing());
  CInPlaceEditor* editor = Table().GetInPlaceEditor();
  EXPECT_EQ(editor->GetMaxChars(), 16);
  // The old name is selected so that typing replaces it. Otherwise the field would already hold
  // characters that count towards the limit of 16.
  editor->SelectAll();
  Type("ABCDEFGHIJKLMNOPQRST");  // 20 characters; the field takes 16
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_FALSE(Table().IsEditing());
  // The first 16 characters, A to P, are kept and Q to T are dropped.
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(1)->GetName(), "ABCDEFGHIJKLMNOP");
  // The name takes 16 even when the column is "Memo 3"'s neighbour: the limit goes by column item.
  const std::string memo(200, 'm');
  // The arguments are row, modifiers and column; column 5 is Memo 3.
  mWindow->DoubleClickRow(1, 0, 5);  // "Memo 3"
  ASSERT_TRUE(Table().IsEditing());
  EXPECT_EQ(Table().GetInPlaceEditor()->GetMaxChars(), 255);
  // No SelectAll is needed here, as this memo starts empty. Its 200 characters stay below the
  // limit of 255, so the whole text must arrive.
  Type(memo);
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(0)->GetMemo(3), memo);
  // Undo gives the memo back.
  EXPECT_TRUE(Table().IsUndoReady());
  mWindow->Undo();
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(0)->GetMemo(3), "");
}

TEST_F(ParamTable, OneEditGoesIntoEverySelectedPatchAndARenameMovesTheRowInItsSortOrder) {
  Open(EKind::Library, 4);
  SetNames({"a", "b", "c", "d"});
  mWindow->ClickColumnTitle(2);  // by name
  mWindow->ClickRow(1);
  mWindow->ClickRow(3, cmdKey);
  mWindow->ClickRow(5, cmdKey);  // the End-Of-Line row
  PressKey(kRightArrowCharCode, 0);
  PressKey(kRightArrowCharCode, 0);  // Memo 1
  PressKey(kReturnCharCode, kVK_Return);
  ASSERT_TRUE(Table().IsEditing());
  // The editor opens with the text of the first selected row, "memo 0", which the typed text is to
  // replace.
  Table().GetInPlaceEditor()->SelectAll();
  Type("shared");
  PressKey(kReturnCharCode, kVK_Return);
  // Rows 1 and 3 take the text. The End-Of-Line row was selected as well, but has no patch to
  // write to and stays empty.
  EXPECT_EQ(mWindow->Column(3), (Texts{"shared", "memo 1", "shared", "memo 3", ""}));
  // Renaming "a" to "z" moves it to the end; it stays selected there.
  mWindow->ClickRow(1);
  // The edit column is still Memo 1 from the edit before; one step left makes it the name.
  PressKey(kLeftArrowCharCode, 0);
  PressKey(kReturnCharCode, kVK_Return);
  Table().GetInPlaceEditor()->SelectAll();
  Type("z");
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_EQ(NameOf(mDocument, 0), "z");
  // The order is now b, c, d, z, so the renamed patch is in row 4. Its number is still 1 because
  // its place in the document did not change.
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{4}));
  EXPECT_EQ(mWindow->CellText(4, 1), "1");
}

TEST_F(ParamTable, AnEditEndsWithoutKeepingWhenTheUserClicksBesideItOrEscapes) {
  Open(EKind::Library, 3);
  mWindow->DoubleClickRow(1, 0, 3);
  ASSERT_TRUE(Table().IsEditing());
  Type("lost");
  mWindow->ClickRow(3, 0, 4);
  EXPECT_FALSE(Table().IsEditing());
  // The typed text is thrown away, no undo step is left behind, and the click still selects the
  // row it hit.
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(0)->GetMemo(1), "memo 0");
  EXPECT_FALSE(Table().IsUndoReady());
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{3}));
}

TEST_F(ParamTable, WhileAnEditIsOpenTheWheelDoesNotScrollTheTable) {
  Open(EKind::Main, 200);
  // Posts one wheel event over a cell of the table and returns the vertical scroll position after
  // it. The queue holds its own reference to a posted event, so the one from creation is released
  // here. The event must be dispatched before the position is read.
  const auto wheel = [&] {
    const Point where = TableTest::CellPoint(Table(), STableCell(3, 4));
    EventRef event = CreateMouseWheelEvent(where, 0, kEventMouseWheelAxisY, -3);
    PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
    ReleaseEvent(event);
    DispatchPendingEvents();
    SPoint32 position;
    Table().GetScrollPosition(position);
    return position.v;
  };
  mWindow->DoubleClickRow(2, 0, 3);
  ASSERT_TRUE(Table().IsEditing());
  EXPECT_EQ(wheel(), 0);
  PressKey(kEscapeCharCode, kVK_Escape);
  // The same event now scrolls by three rows, which shows that the 0 before came from the open
  // edit and not from an event that missed the table.
  EXPECT_EQ(wheel(), 3 * Table().GetParamRowHeight());
}

TEST_F(ParamTable, ControlCharactersOfANameShowAsBlanksUntilTheNameIsEdited) {
  Open(EKind::Library, 2);
  std::vector<unsigned char> image(CPatch::ImageSize);
  CPatch& patch = *mDocument.GetParameterArray()->GetAt(0);
  // The whole image is copied out first, so that only the name at its start changes and the rest
  // goes back as it was.
  patch.CopyToBuffer(image.data());
  // The string fills all 16 bytes of the name: A, tab, B, 0x01, 0x7F, 0xE9, Z and nine blanks. It
  // goes in through the image rather than through SetName, as raw patch data would bring it.
  const std::string stored = std::string("A\tB\x01") + "\x7F" + std::string("\xE9", 1) + "Z         ";
  std::copy(stored.begin(), stored.end(), image.begin());
  patch.CopyFromBuffer(image.data());
  Table().UpdateTableContents(true);
  // Only the tab and 0x01 turn into blanks; 0x7F and 0xE9 are shown as they are. The replacement
  // is for display alone, and the stored name keeps its bytes.
  EXPECT_EQ(mWindow->CellText(1, 2), std::string("A B \x7F\xE9Z         "));
  EXPECT_EQ(patch.GetName(), stored);
}

TEST_F(ParamTable, AnOptionDoubleClickOnTheEndOfLineRowDoesNothing) {
  Open(EKind::Library, 2);
  // A confirmation would take this answer: none comes.
  QueueModalResponse(ModalCancel(EModalLoop::Dialog));
  mWindow->DoubleClickRow(3, optionKey, 2);
  EXPECT_FALSE(Table().IsEditing());
  // The queued answer is still there, so no dialog has asked for it. It is then removed, since
  // nothing else in this test would use it up.
  EXPECT_EQ(CountModalResponses(), 1u);
  ClearModalScript();
  // A plain double click there neither.
  mWindow->DoubleClickRow(3, 0, 2);
  EXPECT_FALSE(Table().IsEditing());
}

TEST_F(ParamTable, TheDeleteKeyAsksTheWindowToDeleteOnlyWhenItIsTheOnlyKeyDown) {
  Open(EKind::Library, 3);
  mWindow->ClickRow(1);
  PressKey(kBackspaceCharCode, kVK_Delete);
  // The table does not delete by itself: it sends the command "Edel" up the chain, where mTop
  // records it.
  EXPECT_EQ(mTop.commands, (std::vector<CommandT>{FourCC("Edel")}));
  // With another key of that range held (the key of 'M', 46), nothing.
  mTop.commands.clear();
  SetKeyStateForTesting(kVK_ANSI_M, true);
  PressKey(kBackspaceCharCode, kVK_Delete);
  // The simulated key state outlasts the key press, so it has to be taken back or the key would
  // count as held from here on.
  SetKeyStateForTesting(kVK_ANSI_M, false);
  EXPECT_TRUE(mTop.commands.empty());
  EXPECT_TRUE(mTop.keys.empty()) << "the key is taken either way";
  // Keys the table does not know go up the chain.
  PressKey('x', kVK_ANSI_X);
  EXPECT_EQ(mTop.keys, (std::vector<UInt8>{'x'}));
}

TEST_F(ParamTable, ALibraryEditMarksItsDocumentModified) {
  // The document stands between the table and mTop in the command chain, and SetDirty on the table
  // reaches it from there.
  CTestDocument document(&mTop);
  Open(EKind::Library, 2, &document);
  EXPECT_FALSE(document.IsModified());
  Table().SetDirty(true);
  EXPECT_TRUE(document.IsModified());
  Table().SetDirty(false);
  EXPECT_FALSE(document.IsModified());
  // The window hangs below the local document, which is destroyed when this body ends and before
  // TearDown, so the window must go now.
  mWindow.reset();
}

TEST_F(ParamTable, TheGridAndTheEditedCellsAreDrawn) {
  Open(EKind::Library, 3);
  Table().SetGrid(1, true);
  mWindow->Window().UpdatePort();
  Rect frame;
  Table().CalcPortFrameRect(frame);
  const UInt16 height = Table().GetParamRowHeight();
  const std::string gray2 = Hex(UGAColorRamp::GetColor(colorRamp_Gray2));
  // A cell's right and bottom edges; beyond the last column and below the last row the lines go on.
  EXPECT_EQ(Hex(PortPixel(Table(), SInt16(frame.left + 79), SInt16(frame.top + 3))), gray2);
  EXPECT_EQ(Hex(PortPixel(Table(), SInt16(frame.left + 60), SInt16(frame.top + height - 1))), gray2);
  // Six columns of 80 pixels end at 480, so 500 lies to the right of the last one.
  EXPECT_EQ(Hex(PortPixel(Table(), SInt16(frame.left + 500), SInt16(frame.top + height - 1))), gray2);
  EXPECT_EQ(Hex(PortPixel(Table(), SInt16(frame.left + 79), SInt16(frame.top + 250))), gray2);
  // While an edit is open, the edited column of the selected rows shows empty on the light background.
  mWindow->ClickRow(1);
  mWindow->ClickRow(2, cmdKey);
  PressKey(kRightArrowCharCode, 0);
  PressKey(kRightArrowCharCode, 0);
  PressKey(kReturnCharCode, kVK_Return);
  ASSERT_TRUE(Table().IsEditing());
  mWindow->Window().UpdatePort();
  mWindow->Screenshot("TableEditing.png");
  // Two columns of 80 pixels lie to the left of Memo 1, which is column 3 and the edit column
  // after two presses of right arrow.
  const SInt16 memoLeft = SInt16(frame.left + 160);
  // Row 2's memo cell is under no editor (the editor lies over row 1): light gray, highlighted.
  const RGBColor light = UGAColorRamp::GetColor(colorRamp_Gray1);
  // Highlighting inverts a colour, so each channel becomes 0xFFFF minus its value.
  const RGBColor inverted{UInt16(0xFFFF - light.red), UInt16(0xFFFF - light.green), UInt16(0xFFFF - light.blue)};
  // The point is the middle of row 2: 40 of 80 pixels across, and one and a half row heights down.
  EXPECT_EQ(Hex(PortPixel(Table(), SInt16(memoLeft + 40), SInt16(frame.top + height + height / 2))), Hex(inverted));
  PressKey(kEscapeCharCode, kVK_Escape);
  Table().SetGrid(0, true);
  mWindow->Window().UpdatePort();
  // This pixel was a grid line before. With the grid off it is plain white background, and as row
  // 1 is still selected, the highlight turns it black.
  EXPECT_EQ(Hex(PortPixel(Table(), SInt16(frame.left + 79), SInt16(frame.top + 3))),
            Hex(RGBColor{0, 0, 0}));  // selected: highlighted
}

TEST_F(ParamTable, WithoutAPatchArrayTheRowsCannotBeBuilt) {
  Open(EKind::Library, 1);
  const CParamTableView& table = Table();
  // Compare takes pointers to patch indexes, with their sizes, as a sort routine passes them. The
  // library has one patch, so index 0 is valid and 5 is not.
  const int a = 0, b = 5;
  // Both argument orders are checked, since the sort needs answers that mirror each other.
  EXPECT_EQ(table.Compare(&b, &a, 4, 4), 1);  // an index beyond the patches sorts last
  EXPECT_EQ(table.Compare(&a, &b, 4, 4), -1);
  mWindow.reset();
  // A table that has no document.
  FillDocument(mDocument, 0);
  auto window = std::unique_ptr<LWindow>(LWindow::CreateWindow(kTableWindowID, &mTop));
  // The panes are set up by hand instead of through CTableWindow, so no document is ever given to
  // them.
  STablePanes panes = SetUpTableWindow(*window);
  // Calls that need the patches throw, while the queries below, which drawing and menus may make
  // at any time, answer with empty or false.
  EXPECT_THROW(panes.table->UpdateTableContents(false), ExceptionCode);
  std::vector<int> all;
  EXPECT_THROW(panes.table->GetAllParamIndexes(all), ExceptionCode);
  EXPECT_THROW(panes.table->SetHeaders(nullptr, panes.buttons), ExceptionCode);
  Str255 text;
  panes.table->GetCellText(STableCell(1, 2), text);
  // Byte 0 of a Str255 is its length, so this means an empty text.
  EXPECT_EQ(text[0], 0);
  EXPECT_FALSE(panes.table->IsUndoReady());
  EXPECT_FALSE(panes.buttons->CellIsEnabled(STableCell(1, 1)));
  EXPECT_THROW(panes.buttons->SetZubDocument(nullptr), ExceptionCode);
}

}  // namespace

namespace {

TEST_F(ParamTable, TheMainWindowSortedByNameDescendingWithSelectedRowsAndTheGridOn) {
  Open(EKind::Main, 200);
  for (std::size_t i = 0; i < 200; ++i) {
    static const char* const kinds[] = {"Clean", "Crunch", "Lead", "Ambient", "Acoustic"};
    // The five kinds repeat over the indexes, so 40 patches share each word and the number after
    // it decides their order.
    mDocument.GetParameterArray()->GetAt(i)->SetName(std::string(kinds[i % 5]) + " " + std::to_string(i));
    mDocument.GetParameterArray()->GetAt(i)->SetMemo(2, i % 3 == 0 ? "live set" : "");
  }
  Table().SetGrid(1, false);
  // Names and memos were set directly in the patches, so the rows must be rebuilt before the sort
  // is clicked.
  Table().UpdateTableContents(true);
  // The first click sorts by name ascending and the second reverses it.
  mWindow->ClickColumnTitle(2);
  mWindow->ClickColumnTitle(2);
  ASSERT_TRUE(Table().IsDescending());
  mWindow->ClickRow(3);
  mWindow->ClickRow(5, shiftKey);
  mWindow->ClickRow(9, cmdKey);
  mWindow->Screenshot("MainSortedByNameDescending.png");
  // "Lead" is the last of the five words. Numbers compare as text, so 97 comes ahead of 197 in
  // descending order, because 9 is greater than 1. The name is padded to 16 bytes.
  EXPECT_EQ(mWindow->CellText(1, 2), "Lead 97         ");
  // A title held down.
  mWindow->Columns().FocusDraw();
  Rect cell;
  ASSERT_TRUE(mWindow->Columns().GetLocalCellRect(STableCell(1, 3), cell));
  // The cell is drawn outside a window update, so the pane has to be focused first for the local
  // rectangle to be right. The last argument asks for the pressed look.
  mWindow->Columns().DirectDrawCell(STableCell(1, 3), cell, true);
  const std::filesystem::path folder = std::filesystem::current_path() / "screenshots";
  ASSERT_EQ(RenderWindowToPNG(mWindow->Window().GetMacWindow(), (folder / "MainTitlePressed.png").string()), noErr);
}

}  // namespace
