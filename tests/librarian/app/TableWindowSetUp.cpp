#include "tests/librarian/app/TableWindowSetUp.h"

#include "LibMac/PP/Supports/MultiScrollerView.h"
#include "LibMac/Utility/Preference.h"
#include "Platform/PowerPlant/UControlRegistry.h"
#include "Platform/PowerPlant/URegistrar.h"
#include "Platform/WindowLayer/Fonts.h"

namespace TableWindowTest {

namespace {

constexpr auto& kGeneralSettings = "General Settings"_pstr;
constexpr auto& kColumnWidth = "Column Width"_pstr;
constexpr auto& kFontSettings = "Font Settings"_pstr;
constexpr auto& kFontNumber = "Font Number"_pstr;
constexpr auto& kFontSize = "Font Size"_pstr;
constexpr auto& kGridSettings = "Grid Settings"_pstr;
constexpr auto& kGridState = "Grid State"_pstr;
constexpr auto& kTitle = "Temporary\rRead/Write"_pstr;

template <class T>
T* PaneOf(LWindow& window, PaneIDT paneID) {
  auto* pane = dynamic_cast<T*>(window.FindPaneByID(paneID));
  if (pane == nullptr) throw err_NilPointer;
  return pane;
}

}  // namespace

void RegisterTableWindowClasses() {
  URegistrar::RegisterStandardClasses();
  UControlRegistry::RegisterClasses();
  URegistrar::RegisterClass<CMultiScrollerView>();
  URegistrar::RegisterClass<CTextHeaderView>();
  URegistrar::RegisterClass<CColumnHeaderView>();
  URegistrar::RegisterClass<CButtonHeaderView>();
  URegistrar::RegisterClass<CMultiParamTableView>();
}

// Steps 2 to 8 of the patch-list windows' set-up.
STablePanes SetUpTableWindow(LWindow& window) {
  STablePanes panes;
  panes.table = PaneOf<CMultiParamTableView>(window, kTablePaneID);
  panes.columns = PaneOf<CColumnHeaderView>(window, kColumnHeaderPaneID);
  panes.buttons = PaneOf<CButtonHeaderView>(window, kButtonHeaderPaneID);
  panes.title = PaneOf<CTextHeaderView>(window, kTitlePaneID);

  short font = GetAppFont();
  short size = GetDefFontSize();
  if (UPreference::SeekTag(kFontSettings, false)) {
    font = short(UPreference::GetParamValue(kFontNumber, font, 0));
    size = short(UPreference::GetParamValue(kFontSize, size, 0));
  }

  panes.columns->InsertRows(1, 0);
  if (UPreference::SeekTag(kGeneralSettings, false)) {
    for (TableIndexT col = 1; col <= 6; ++col) {
      const auto width = UInt16(
          UPreference::GetParamValue(kColumnWidth, 80, static_cast<unsigned short>(panes.columns->GetColItem(col))));
      panes.columns->InsertCols(1, col, width, nullptr, 0, false);
    }
  } else {
    panes.columns->InsertCols(6, 0, 80, nullptr, 0, false);
  }
  panes.buttons->InsertCols(2, 0);

  panes.table->SetHeaders(panes.columns, panes.buttons);
  panes.table->SetFont(font, size, false);
  signed char grid = 0;
  if (UPreference::SeekTag(kGridSettings, false))
    grid = static_cast<signed char>(UPreference::GetParamValue(kGridState, 0, 0));
  panes.table->SetGrid(grid, false);

  window.SetLatentSub(panes.table);

  SDimension16 frame;
  panes.title->GetFrameSize(frame);
  panes.title->InsertCols(1, 0, UInt16(frame.width), nullptr, 0, false);
  panes.title->InsertRows(1, 0);
  panes.title->SetText(STableCell(1, 1), kTitle);
  return panes;
}

}  // namespace TableWindowTest
