// The patch table against plain work of the same kind, measured in the same run:
//   - sorting 10,000 rows by name (the row index list, through the patches' comparison) against std::sort
//     of the same 10,000 names;
//   - drawing one full page of the table (cells, grid, selection) against drawing the same texts with one
//     QPainter into an image of the page's size;
//   - a Down-arrow key (and the Up-arrow key back) through the event queue with the redraw it causes, in a
//     table of 10,000 rows against a table of 200 rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LibMac/Utility/Preference.h"
#include "Platform/Qt/BenchSupport/QPainterTextPage.h"
#include "Platform/Toolbox/Events.h"
#include "Platform/Toolbox/Resources.h"
#include "Platform/Toolbox/TextEncoding.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ImageDocument.h"
#include "librarian/model/ParameterArray.h"
#include "tests/librarian/app/TableWindowSetUp.h"

namespace {

using namespace TableWindowTest;

constexpr TableIndexT kNameColumn = 2;

// The top of the commander chain.
class CBenchApp : public LCommander {
 public:
  CBenchApp() { SetDefaultCommander(this); }
};

// Offscreen, with a configuration folder of its own, the bench's bundle and the table's classes.
void PrepareOnce() {
  static const bool prepared = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "kz-bench-table-config";
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SetMainBundlePath(KZ_TABLE_BENCH_TEST_BUNDLE);
    SetBundleLocalization("English");
    RegisterTableWindowClasses();
    Domain();
    UPreference::CleanUp();
    return true;
  }();
  (void)prepared;
}

// Names like the users' ("Crunch Lead 4711"), in no order.
std::vector<std::string> RandomNames(std::size_t count) {
  static const char* const words[] = {"Clean", "Crunch", "Lead", "Ambient", "Acoustic", "Fuzz", "Solo", "Rhythm"};
  std::mt19937 random(20240611);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name =
        std::string(words[random() % 8]) + " " + words[random() % 8] + " " + std::to_string(random() % 10000);
    names.push_back(name.substr(0, 16));
  }
  return names;
}

// A library window of n patches, shown in front.
class CTableWindow {
 public:
  explicit CTableWindow(std::size_t count) : mNames(RandomNames(count)) {
    PrepareOnce();
    CParameterArray& patches = *mDocument.GetParameterArray();
    patches.Resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      auto& patch = dynamic_cast<CPatch&>(*patches[i]);
      patch.SetName(mNames[i]);
      patch.SetMemo(1, "memo " + std::to_string(i));
      if (i % 3 == 0) patch.SetMemo(2, "live set");
    }
    mWindow.reset(LWindow::CreateWindow(kTableWindowID, &mApp));
    mPanes = SetUpTableWindow(*mWindow);
    mPanes.table->SetHasEndOfLine(true);
    mPanes.table->SetGrid(1, false);
    mPanes.table->SetZubDocument(&mDocument);
    mPanes.table->UpdateTableContents(false);
    mWindow->Show();
    mWindow->Select();
    DispatchPendingEvents();
    mWindow->UpdatePort();
  }
  ~CTableWindow() {
    mWindow.reset();
    DispatchPendingEvents();
  }
  CMultiParamTableView& Table() { return *mPanes.table; }
  LWindow& Window() { return *mWindow; }
  const std::vector<std::string>& Names() const { return mNames; }

 private:
  CBenchApp mApp;
  std::vector<std::string> mNames;
  CImageDocument mDocument;
  std::unique_ptr<LWindow> mWindow;
  STablePanes mPanes;
};

CTableWindow& WindowOf(std::size_t count) {
  static std::map<std::size_t, std::unique_ptr<CTableWindow>> windows;
  auto& window = windows[count];
  if (!window) window = std::make_unique<CTableWindow>(count);
  return *window;
}

// ---- Sorting ------------------------------------------------------------------------------------------

void BM_SortByName(benchmark::State& state) {
  CTableWindow& window = WindowOf(std::size_t(state.range(0)));
  SInt32 column = kNameColumn;
  if (window.Table().GetSortItem() != CColumnHeaderView::colItem_Name) {
    window.Table().ListenToMessage(CParamTableView::msg_Sort, &column);
  }
  for (auto _ : state) {
    // The list anew in patch order, then sorted by name.
    window.Table().UpdateParamIndexes();
    benchmark::DoNotOptimize(window.Table().GetParamIndex(1));
  }
}

void BM_SortByName_Baseline(benchmark::State& state) {
  const std::vector<std::string> names = RandomNames(std::size_t(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}

BENCHMARK(BM_SortByName)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByName_Baseline)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- Drawing a page -------------------------------------------------------------------------------------

void BM_DrawPage(benchmark::State& state) {
  CTableWindow& window = WindowOf(10000);
  CMultiParamTableView& table = window.Table();
  table.UnselectAllCells();
  table.SelectCell(STableCell(3, 1));
  table.SelectCell(STableCell(4, 1));
  for (auto _ : state) {
    table.Draw(nullptr);
  }
}

// The texts the table's page shows, at their cells (frame coordinates).
std::vector<CQPainterTextPage::SText> PageTexts(CMultiParamTableView& table) {
  Rect frame;
  table.CalcLocalFrameRect(frame);
  STableCell first;
  STableCell last;
  table.FetchIntersectingCells(frame, first, last);
  std::vector<CQPainterTextPage::SText> texts;
  for (TableIndexT row = first.row; row <= last.row; ++row) {
    for (TableIndexT col = first.col; col <= last.col; ++col) {
      Rect cell;
      if (!table.GetLocalCellRect(STableCell(row, col), cell)) continue;
      Str255 text;
      table.GetCellText(STableCell(row, col), text);
      OffsetRect(&cell, SInt16(-frame.left), SInt16(-frame.top));
      cell.left = SInt16(cell.left + 5);
      texts.push_back({cell, SystemTextToUTF8(std::string(reinterpret_cast<const char*>(text + 1), text[0]))});
    }
  }
  return texts;
}

void BM_DrawPage_Baseline(benchmark::State& state) {
  CTableWindow& window = WindowOf(10000);
  CMultiParamTableView& table = window.Table();
  SDimension16 frame;
  table.GetFrameSize(frame);
  const std::vector<CQPainterTextPage::SText> texts = PageTexts(table);
  CQPainterTextPage page(frame.width, frame.height, table.GetTextTraits().fontNumber, table.GetTextTraits().size);
  for (auto _ : state) {
    page.Draw(texts);
    benchmark::DoNotOptimize(page.PixelAt(10, 10));
  }
  state.counters["texts"] = double(texts.size());
}

BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPage_Baseline)->Unit(benchmark::kMicrosecond);

// ---- A key ----------------------------------------------------------------------------------------------

void PressAndDraw(CTableWindow& window, UInt8 charCode, UInt32 keyCode) {
  PostKeyboardEvent(kEventRawKeyDown, charCode, keyCode, 0);
  PostKeyboardEvent(kEventRawKeyUp, charCode, keyCode, 0);
  DispatchPendingEvents();
  window.Window().UpdatePort();
}

void DownAndUp(benchmark::State& state, std::size_t rows) {
  CTableWindow& window = WindowOf(rows);
  window.Table().UnselectAllCells();
  window.Table().SelectCell(STableCell(10, 1));
  window.Table().ScrollRowIntoFrame(1);
  window.Window().UpdatePort();
  for (auto _ : state) {
    PressAndDraw(window, kDownArrowCharCode, kVK_DownArrow);
    PressAndDraw(window, kUpArrowCharCode, kVK_UpArrow);
  }
  if (window.Table().GetFirstSelectedCell().row != 10) state.SkipWithError("the selection went astray");
}

// The argument is the rows of the measured table; its baseline is the same key in a table of 200 rows.
void BM_DownArrow(benchmark::State& state) { DownAndUp(state, std::size_t(state.range(0))); }
void BM_DownArrow_Baseline(benchmark::State& state) { DownAndUp(state, 200); }

BENCHMARK(BM_DownArrow)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DownArrow_Baseline)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
