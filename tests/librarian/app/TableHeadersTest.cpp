// The patch table's companions: the column header (sorting, the edit marker, the stored widths), the row
// buttons, the row selector (command, shift and drag), the in-place editor with typed and input-method text
// in both localisations, and the conversion of names for display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/Toolbox/TextEncoding.h"
#include "librarian/app/EntityNameConverter.h"
#include "librarian/app/InPlaceEditor.h"
#include "librarian/app/MultiByteText.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"
#include "tests/librarian/app/TableWindowSupport.h"

namespace {

using namespace TableWindowTest;
using TableTest::CellPoint;
using TableTest::DragThrough;
using TableTest::Offset;
using TableTest::PressKey;
using Rows = std::vector<TableIndexT>;

constexpr auto& kGeneralSettings = "General Settings"_pstr;
constexpr auto& kColumnWidth = "Column Width"_pstr;

class TableCompanions : public ::testing::Test {
 protected:
  explicit TableCompanions(bool japanese = false) : mEnvironment(japanese) {}
  void Open(EKind kind, std::size_t count) {
    FillDocument(mDocument, count);
    mWindow = std::make_unique<CTableWindow>(kind, mDocument, &mTop);
  }
  void TearDown() override { mWindow.reset(); }
  CMultiParamTableView& Table() { return mWindow->Table(); }
  CColumnHeaderView& Columns() { return mWindow->Columns(); }
  std::string Title(TableIndexT col) {
    Str255 text;
    Columns().GetCellText(STableCell(1, col), text);
    return Text(text);
  }
  // Input-method text, committed: it reaches the window as a text-input event without a key.
  static void Commit(const std::u16string& text) {
    EventRef event = CreateTextInputEvent(reinterpret_cast<const UniChar*>(text.data()), UInt32(text.size()));
    PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
    ReleaseEvent(event);
    DispatchPendingEvents();
  }
  static void Type(const std::string& text) {
    for (const char c : text) PressKey(UInt8(c), 0);
  }
  std::string EditorText() { return Table().GetInPlaceEditor()->GetText(); }
  // Opens an edit on a row's cell with the field's text replaced by the given bytes, the caret at the end.
  void EditWith(TableIndexT row, TableIndexT col, const std::string& text) {
    mWindow->DoubleClickRow(row, 0, col);
    ASSERT_TRUE(Table().IsEditing());
    Table().GetInPlaceEditor()->SetDescriptor(P(text));
    Table().GetInPlaceEditor()->SetSelection(SInt32(text.size()), SInt32(text.size()));
  }

  StTableTestEnvironment mEnvironment;
  TableTest::CTopCommander mTop;
  CImageDocument mDocument;
  std::unique_ptr<CTableWindow> mWindow;
};

class JapaneseTableCompanions : public TableCompanions {
 protected:
  JapaneseTableCompanions() : TableCompanions(true) {}
};

TEST_F(TableCompanions, TitleClicksSortAndASecondClickTurnsTheOrderRound) {
  Open(EKind::Library, 4);
  const std::vector<std::string> memos = {"c", "a", "d", "b"};
  for (std::size_t i = 0; i < memos.size(); ++i) mDocument.GetParameterArray()->GetAt(i)->SetMemo(2, memos[i]);
  Table().UpdateTableContents(true);
  mWindow->ClickColumnTitle(4);  // Memo 2
  EXPECT_EQ(mWindow->Column(4), (std::vector<std::string>{"a", "b", "c", "d", ""}));
  mWindow->ClickColumnTitle(4);
  EXPECT_EQ(mWindow->Column(4), (std::vector<std::string>{"d", "c", "b", "a", ""}));
  EXPECT_TRUE(Table().IsDescending());
  mWindow->ClickColumnTitle(1);  // Number, ascending again
  EXPECT_EQ(mWindow->Column(1), (std::vector<std::string>{"1", "2", "3", "4", "End Of Line"}));
  EXPECT_FALSE(Table().IsDescending());
  EXPECT_EQ(Columns().GetValue(), 1);
  // The map of columns to items, and what the header answers about others.
  const std::vector<SInt32> items = {0, 0, 5, 1, 2, 3, 4, 0};
  for (TableIndexT col = 0; col < items.size(); ++col) EXPECT_EQ(Columns().GetColItem(col), items[col]) << col;
  EXPECT_EQ(Columns().GetParamType(), 1);
  EXPECT_EQ(Columns().GetClassID(), FourCC("Dhdr"));
  EXPECT_EQ(mWindow->Buttons().GetClassID(), FourCC("Bhdr"));
  EXPECT_EQ(Table().GetClassID(), FourCC("Ptbl"));
}

TEST_F(TableCompanions, AResizedColumnStoresTheWidthsUpToItByColumnItem) {
  UPreference::SeekTag(kGeneralSettings, true);
  for (unsigned short item = 0; item < 6; ++item) UPreference::SetParamValue(kColumnWidth, 70 + item, item);
  Open(EKind::Main, 200);
  // The window took the stored widths by column item: 70 Number, 75 Patch Name, 71 to 74 the memos.
  EXPECT_EQ(Table().GetColWidth(1), 70);
  EXPECT_EQ(Table().GetColWidth(2), 75);
  EXPECT_EQ(Table().GetColWidth(3), 71);
  // Column 3 (Memo 1, 71 wide) grabbed 2 pixels inside its right edge and dragged 30 pixels to the right.
  const Point edge = CellPoint(Columns(), STableCell(1, 3), 69, 10);
  DragThrough({edge, Offset(edge, 15, 0), Offset(edge, 30, 0)});
  EXPECT_EQ(Table().GetColWidth(3), 99);
  ASSERT_TRUE(UPreference::SeekTag(kGeneralSettings, false));
  const auto stored = [](unsigned short item) { return UPreference::GetParamValue(kColumnWidth, -1, item); };
  EXPECT_EQ(stored(0), 70);  // column 1
  EXPECT_EQ(stored(5), 75);  // column 2
  EXPECT_EQ(stored(1), 99);  // column 3, resized
  EXPECT_EQ(stored(2), 72);  // columns 4 to 6 as they were
  EXPECT_EQ(stored(3), 73);
  EXPECT_EQ(stored(4), 74);
  // A drag that changes nothing stores nothing.
  UPreference::SetParamValue(kColumnWidth, 1, 0);
  LPane::ResetClickCount();
  const Point right = CellPoint(Columns(), STableCell(1, 2), 75, 10);  // column 3's left edge: no change
  TableTest::ClickAt(right);
  ASSERT_TRUE(UPreference::SeekTag(kGeneralSettings, false));
  EXPECT_EQ(stored(0), 1);
}

TEST_F(TableCompanions, TheEditMarkerMovesWithTheEditColumn) {
  Open(EKind::Library, 2);
  Columns().SetEditableCol(2);
  EXPECT_EQ(Title(2), "*Patch Name");
  Columns().SetEditableCol(3);
  EXPECT_EQ(Title(3), "*Memo 1");
  EXPECT_EQ(Title(2), "Patch Name");
  Columns().SetEditableCol(9);  // beyond the columns: none
  EXPECT_EQ(Columns().GetEditableCol(), 0u);
  EXPECT_EQ(Title(3), "Memo 1");
  // An edit puts it on its column.
  mWindow->DoubleClickRow(1, 0, 4);
  EXPECT_EQ(Title(4), "*Memo 2");
  PressKey(kEscapeCharCode, kVK_Escape);
}

TEST_F(TableCompanions, TheSelectorFollowsCommandShiftAndDragRules) {
  Open(EKind::Library, 9);
  struct SClick {
    const char* what;
    TableIndexT row;
    UInt32 modifiers;
    Rows selected;
  };
  const std::vector<SClick> clicks = {
      {"a shift click without an anchor selects the row", 5, shiftKey, {5}},
      {"a shift click without an anchor on a selected row changes nothing", 5, shiftKey, {5}},
      {"a command click adds a row, the anchor stays none", 8, cmdKey, {5, 8}},
      {"a command click on a selected row takes it out", 5, cmdKey, {8}},
      {"a plain click anchors at row 3", 3, 0, {3}},
      {"a shift click selects from the anchor only", 7, shiftKey, {3, 4, 5, 6, 7}},
      {"again from the anchor, the rows beyond dropped", 5, shiftKey, {3, 4, 5}},
      {"a command click on a selected row drops the anchor", 4, cmdKey, {3, 5}},
      {"a shift click without an anchor on a selected row keeps all", 5, shiftKey, {3, 5}},
  };
  for (const SClick& click : clicks) {
    mWindow->ClickRow(click.row, click.modifiers);
    EXPECT_EQ(mWindow->SelectedRows(), click.selected) << click.what;
  }
  // A command double click on a selected row leaves everything as it is and opens no editor.
  mWindow->ClickRow(5, 0);
  mWindow->ClickRow(6, cmdKey);
  TableTest::ClickAt(CellPoint(Table(), STableCell(6, 2)), cmdKey);
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{5, 6}));
  EXPECT_FALSE(Table().IsEditing());
}

TEST_F(TableCompanions, ADragSelectsFromTheClickedRowToThePointerAndBackOnTheCellItIsAClick) {
  Open(EKind::Library, 9);
  const Point row2 = CellPoint(Table(), STableCell(2, 3));
  const Point row4 = CellPoint(Table(), STableCell(4, 3));
  const Point row6 = CellPoint(Table(), STableCell(6, 3));
  LPane::ResetClickCount();
  DragThrough({row2, row4, row6, row4});
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{2, 3, 4}));
  EXPECT_FALSE(Table().IsEditing());
  // Released back on the clicked cell it counts as a click on it: as the second click, it edits.
  mWindow->ClickRow(2, 0, 3);
  DragThrough({row2, row6, row2});
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{2}));
  EXPECT_TRUE(Table().IsEditing());
  PressKey(kEscapeCharCode, kVK_Escape);
  // Released elsewhere it does not.
  mWindow->ClickRow(2, 0, 3);
  DragThrough({row2, row4});
  EXPECT_FALSE(Table().IsEditing());
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{2, 3, 4}));
  // A Shift click that finds no anchor drags from the clicked row.
  mWindow->ClickRow(4, cmdKey);  // takes row 4 out and drops the anchor
  LPane::ResetClickCount();
  DragThrough({CellPoint(Table(), STableCell(6, 3)), CellPoint(Table(), STableCell(8, 3))}, shiftKey);
  EXPECT_EQ(mWindow->SelectedRows(), (Rows{6, 7, 8}));
  // Dragged below the frame, the table scrolls on and the selection follows.
  Table().ResizeFrameBy(0, -240, true);  // a few rows show
  Rect frame;
  Table().CalcPortFrameRect(frame);
  Point below = row2;
  below.v = SInt16(below.v + (frame.bottom - frame.top) + 40);
  LPane::ResetClickCount();
  DragThrough({row2, below, below, below, below, below, below, below, below});
  SPoint32 scroll;
  Table().GetScrollPosition(scroll);
  EXPECT_GT(scroll.v, 0);
  EXPECT_EQ(mWindow->SelectedRows().front(), 2u);
  EXPECT_GT(mWindow->SelectedRows().size(), 3u);
}

TEST_F(TableCompanions, RowButtonsAreOffWithoutAPatchADocumentOrTheEditMode) {
  Open(EKind::Library, 3);
  CButtonHeaderView& buttons = mWindow->Buttons();
  EXPECT_TRUE(buttons.CellIsEnabled(STableCell(3, 1)));
  EXPECT_FALSE(buttons.CellIsEnabled(STableCell(4, 1)));  // End Of Line
  EXPECT_FALSE(buttons.CellIsEnabled(STableCell(4, 2)));
  Domain().mEditMode = 2;
  EXPECT_FALSE(buttons.CellIsEnabled(STableCell(1, 1)));
  EXPECT_FALSE(buttons.CellIsEnabled(STableCell(1, 2)));
  // A click on a button that is off asks nothing (a confirmation would take this answer) and reads nothing.
  QueueModalResponse(ModalCancel(EModalLoop::Dialog));
  TableTest::ClickAt(CellPoint(buttons, STableCell(1, 1)));
  EXPECT_EQ(CountModalResponses(), 1u);
  ClearModalScript();
  Domain().mEditMode = 1;
  mWindow->Screenshot("TableButtons.png");
}

TEST_F(TableCompanions, TypedKeysGoIntoTheFieldAndEscapeOrReturnEndIt) {
  Open(EKind::Library, 2);
  EditWith(1, 3, "");
  Type("Solo #1");
  PressKey(kBackspaceCharCode, kVK_Delete);
  PressKey(kLeftArrowCharCode, kVK_LeftArrow);
  Type("X");
  EXPECT_EQ(EditorText(), "Solo X#");
  EXPECT_EQ(Table().GetInPlaceEditor()->GetValueMessage(), CInPlaceEditor::msg_EditCanceled);
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(0)->GetMemo(1), "Solo X#");
  // Control characters are refused by the key filter; Escape discards.
  EditWith(2, 3, "");
  PressKey(0x01, 0);
  Type("gone");
  PressKey(kEscapeCharCode, kVK_Escape);
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(1)->GetMemo(1), "memo 1");
  // A Roman letter from 80H up is a letter, not half of a character.
  EditWith(2, 3, "");
  const std::u16string accented = u"café";
  Commit(accented);
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_EQ(mDocument.GetParameterArray()->GetAt(1)->GetMemo(1), std::string("caf\x8E"));
}

TEST_F(TableCompanions, JapaneseTextHasNoPlaceInTheRomanScriptAndIsDropped) {
  Open(EKind::Library, 1);
  EditWith(1, 3, "ab");
  Commit(u"日本");
  EXPECT_EQ(EditorText(), "ab");
  PressKey(kEscapeCharCode, kVK_Escape);
}

TEST_F(JapaneseTableCompanions, ADoubleByteCharacterGoesInWholeOrNotAtAll) {
  Open(EKind::Library, 2);
  // The name takes 16 bytes: with one free, a double-byte character does not go in; with two it does.
  EditWith(1, 2, "ABCDEFGHIJKLMNO");
  Commit(u"日");
  EXPECT_EQ(EditorText(), "ABCDEFGHIJKLMNO");
  PressKey(kEscapeCharCode, kVK_Escape);
  EditWith(1, 2, "ABCDEFGHIJKLMN");
  Commit(u"日");
  EXPECT_EQ(SystemTextFromUTF8(UTF16ToUTF8(u"ABCDEFGHIJKLMN日")), EditorText());
  // Of a longer text the characters that fit go in, each whole.
  PressKey(kEscapeCharCode, kVK_Escape);
  EditWith(1, 2, "ABCDEFGHIJK");
  Commit(u"日本語");  // six bytes, five free
  EXPECT_EQ(SystemTextFromUTF8(UTF16ToUTF8(u"ABCDEFGHIJK日本")), EditorText());
  PressKey(kEscapeCharCode, kVK_Escape);
}

TEST_F(JapaneseTableCompanions, AMemoTakesJapaneseTextFromTheInputMethod) {
  Open(EKind::Library, 3);
  mDocument.GetParameterArray()->GetAt(2)->SetMemo(1, SystemTextFromUTF8("クリーン"));
  Table().UpdateTableContents(true);
  EditWith(1, 3, "");
  Commit(u"ディストーション");
  Type(" 2");
  Commit(u"番");
  mWindow->Window().UpdatePort();
  mWindow->Screenshot("TableJapaneseEdit.png");
  PressKey(kReturnCharCode, kVK_Return);
  EXPECT_EQ(SystemTextToUTF8(mDocument.GetParameterArray()->GetAt(0)->GetMemo(1)), "ディストーション 2番");
  EXPECT_EQ(SystemTextToUTF8(mWindow->CellText(1, 3)), "ディストーション 2番");
}

TEST(EntityNameConverter, ControlBytesBecomeBlanksAndEverythingElsePasses) {
  const std::string name = std::string("\x00\x1F", 2) + " A~\x7F\x80\xFF";
  EXPECT_EQ(CEntityNameConverter::ToViewName(name), std::string("   A~\x7F\x80\xFF"));
  EXPECT_EQ(CEntityNameConverter::ToBufferName(name), name);
  struct SByte {
    unsigned char byte;
    bool lead;
  };
  for (const SByte& c : std::vector<SByte>{{0x80, false},
                                           {0x81, true},
                                           {0x9F, true},
                                           {0xA0, false},
                                           {0xDF, false},
                                           {0xE0, true},
                                           {0xFC, true},
                                           {0xFD, false}}) {
    EXPECT_EQ(ismbblead(c.byte), c.lead) << int(c.byte);
  }
  // The table's own key filter for names: letters, digits and blanks.
  UInt16 charCode = ' ';
  EXPECT_EQ(CParamTableView::ParamNameKeyFilter(nullptr, kVK_Space, charCode, 0), keyStatus_Input);
  charCode = '#';
  EXPECT_EQ(CParamTableView::ParamNameKeyFilter(nullptr, 0, charCode, 0), keyStatus_Reject);
  charCode = 'q';
  EXPECT_EQ(CParamTableView::ParamNameKeyFilter(nullptr, 0, charCode, 0), keyStatus_Input);
}

}  // namespace
