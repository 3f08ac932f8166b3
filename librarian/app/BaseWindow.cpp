/*
 * Builds the table panes of a patch-list window from the preferences and keeps sLibWindows, the
 * list that the font, grid and title methods walk. The constructor enters a window and the
 * destructor takes it out, so a destroyed window leaves no pointer behind. FinishCreateSelf looks
 * up the panes; until then mTableView is null, which is why the update methods test it. Clicks
 * reach ChangeActive, which keeps the list in order of activation.
 */
#include "librarian/app/BaseWindow.h"

#include "LibMac/PP/Supports/TextHeaderView.h"
#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/LString.h"
#include "Platform/WindowLayer/Fonts.h"
#include "librarian/app/ButtonHeaderView.h"
#include "librarian/app/ColumnHeaderView.h"
#include "librarian/app/GeneralSettings.h"
#include "librarian/app/ParamTableView.h"
#include "librarian/app/TableSettings.h"
#include "librarian/app/WindowMenu.h"
#include "librarian/model/ImageDocument.h"

namespace {

constexpr auto& kTitleHeaderText = "Temporary\rRead/Write"_pstr;
constexpr TableIndexT kColumns = 6;
constexpr UInt16 kDefaultColumnWidth = 80;

template <class T>
T* FindPane(LView& window, PaneIDT id) {
  // The cast gives null both for a missing pane and for one of another class, so either mismatch
  // with the window resource throws here and not at a later use.
  auto* const pane = dynamic_cast<T*>(window.FindPaneByID(id));
  if (pane == nullptr) throw err_NilPointer;
  return pane;
}

}  // namespace

TArray<CBaseWindow*> CBaseWindow::sLibWindows;

CBaseWindow::CBaseWindow(LStream* stream) : CBaseLibrarianWindow(stream) {
  sLibWindows.AddItem(this);
  // The window menu may not exist, at startup or at the end of the program, so it is tested here
  // and again in the destructor.
  if (CWindowMenu::sWindowMenu != nullptr) CWindowMenu::sWindowMenu->InsertWindow(this);
}

CBaseWindow::~CBaseWindow() {
  sLibWindows.Remove(this);
  if (CWindowMenu::sWindowMenu != nullptr) CWindowMenu::sWindowMenu->RemoveWindow(this);
}

void CBaseWindow::FinishCreateSelf() {
  CBaseLibrarianWindow::FinishCreateSelf();
  mTableView = SetUpTablePanes(*this);
}

CParamTableView* CBaseWindow::SetUpTablePanes(LWindow& window) {
  // All four panes are looked up before the first change, so a missing one throws while the
  // headers are still untouched.
  auto* const table = FindPane<CParamTableView>(window, pane_Table);
  auto* const columnHeader = FindPane<CColumnHeaderView>(window, pane_ColumnHeader);
  auto* const buttonHeader = FindPane<CButtonHeaderView>(window, pane_ButtonHeader);
  auto* const titleHeader = FindPane<CTextHeaderView>(window, pane_TitleHeader);

  SInt16 font = 0;
  SInt16 size = 0;
  GetPrefFont(font, size);

  columnHeader->InsertRows(1, 0, nullptr, 0, false);
  if (UPreference::SeekTag(GeneralSettings::kTag, false)) {
    for (TableIndexT col = 1; col <= kColumns; ++col) {
      // Widths are stored by column item, not by position: column 2 reads index 5 (the patch name)
      // and column 3 reads index 1. A width that was never stored comes out as 80.
      const long width = UPreference::GetParamValue(GeneralSettings::kColumnWidthKey, kDefaultColumnWidth,
                                                    static_cast<unsigned short>(columnHeader->GetColItem(col)));
      columnHeader->InsertCols(1, col, static_cast<UInt16>(width), nullptr, 0, false);
    }
  } else {
    columnHeader->InsertCols(kColumns, 0, kDefaultColumnWidth, nullptr, 0, false);
  }
  buttonHeader->InsertCols(2, 0, nullptr, 0, false);

  table->SetHeaders(columnHeader, buttonHeader);
  table->SetFont(font, size, false);
  table->SetGrid(GetPrefGridState(), false);
  window.SetLatentSub(table);

  SDimension16 frame;
  titleHeader->GetFrameSize(frame);
  // The title header gets a single column as wide as its own frame.
  titleHeader->InsertCols(1, 0, static_cast<UInt16>(frame.width), nullptr, 0, false);
  TableIndexT rows = 0;
  TableIndexT cols = 0;
  titleHeader->GetTableSize(rows, cols);
  // The pane may already have a row; a second one is not added, and the text goes into cell (1, 1)
  // either way.
  if (rows == 0) titleHeader->InsertRows(1, 0, nullptr, 0, false);
  titleHeader->SetText(STableCell(1, 1), kTitleHeaderText);
  return table;
}

void CBaseWindow::HandleClick(const EventRecord& mouseEvent, SInt16 part) {
  // The list is brought up to date before the click is carried out, so whatever the click sets off
  // already finds this window last in sLibWindows.
  ChangeActive(this);
  CBaseLibrarianWindow::HandleClick(mouseEvent, part);
}

void CBaseWindow::ChangeActive(LWindow* window) {
  auto* const base = dynamic_cast<CBaseWindow*>(window);
  if (base == nullptr) return;
  // Removing and adding again moves the entry to the end: with A, B, C in the list, activating A
  // gives B, C, A. A window of another class has returned above and leaves the list as it was.
  sLibWindows.Remove(base);
  sLibWindows.AddItem(base);
}

void CBaseWindow::UpdateTableContents(bool refresh) {
  if (mTableView != nullptr) mTableView->UpdateTableContents(refresh);
}

void CBaseWindow::ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                       Str255 outName) {
  // LCommander's version is named outright, so an override in a class between it and this one is
  // passed over.
  LCommander::ProcessCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

// ---- Preferences ---------------------------------------------------------------------------------------------

void CBaseWindow::GetPrefFont(SInt16& outFont, SInt16& outSize) {
  // The defaults are set first and also serve as fallbacks for the single keys: without the
  // section both stay, and with only a size stored the font is still the application font.
  outFont = GetAppFont();
  outSize = GetDefFontSize();
  if (UPreference::SeekTag(TableSettings::kFontTag, false)) {
    outFont = static_cast<SInt16>(UPreference::GetParamValue(TableSettings::kFontNumberKey, outFont, 0));
    outSize = static_cast<SInt16>(UPreference::GetParamValue(TableSettings::kFontSizeKey, outSize, 0));
  }
}

SInt8 CBaseWindow::GetPrefGridState() {
  if (!UPreference::SeekTag(TableSettings::kGridTag, false)) return 0;
  return static_cast<SInt8>(UPreference::GetParamValue(TableSettings::kGridStateKey, 0, 0));
}

// The result is a copy of the list, so a loop over it is not upset when ChangeActive reorders
// sLibWindows on the way. The entries are still plain pointers that the vector does not own.
std::vector<CBaseWindow*> CBaseWindow::CheckedWindows() {
  std::vector<CBaseWindow*> windows;
  // TArray counts from 1, so the last valid index is GetCount() itself.
  for (ArrayIndexT i = 1; i <= sLibWindows.GetCount(); ++i) {
    CBaseWindow* const window = sLibWindows[i];
    if (window == nullptr) throw err_AssertFailed;
    windows.push_back(window);
  }
  return windows;
}

void CBaseWindow::UpdateFont() {
  SInt16 font = 0;
  SInt16 size = 0;
  // The preferences are read once, so every open table gets the same font and size.
  GetPrefFont(font, size);
  for (CBaseWindow* const window : CheckedWindows()) {
    if (window->mTableView != nullptr) window->mTableView->SetFont(font, size, true);
  }
}

void CBaseWindow::UpdateGrid() {
  const SInt8 grid = GetPrefGridState();
  for (CBaseWindow* const window : CheckedWindows()) {
    if (window->mTableView != nullptr) window->mTableView->SetGrid(grid, true);
  }
}

bool CBaseWindow::IsExistWindow(const LStr255& title) {
  // The first match ends the search; with no windows open the answer is false.
  for (CBaseWindow* const window : CheckedWindows()) {
    LStr255 descriptor;
    window->GetDescriptor(descriptor);
    if (descriptor == title) return true;
  }
  return false;
}
