// Thousands of random steps on a patch-list window as a user takes them (clicks, command clicks and shift
// clicks in the rows, clicks in the column header, every edit command from the menus), each checked against
// a plain model of the patch list: the same patches in the same order, the rows in the order of the sort
// column, the same selection, the same clipboard, Undo giving back what was there before the last change,
// and the main window always at 200 patches.
//
// KZ_MODEL_SEED sets the seed and KZ_MODEL_STEPS the number of steps; a failure names the seed, the step and
// the steps before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "librarian/app/LibrarianDoc.h"
#include "librarian/model/Domain.h"
#include "librarian/model/ParameterArray.h"
#include "librarian/model/Patch.h"
#include "tests/librarian/app/WindowsTestSupport.h"

namespace WindowsTest {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitized builds run a quarter of the steps, since AddressSanitizer makes each one slower;
// KZ_MODEL_STEPS overrides either default.
constexpr int kDefaultSteps = 1000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDefaultSteps = 1000;
#else
constexpr int kDefaultSteps = 4000;
#endif
#else
constexpr int kDefaultSteps = 4000;
#endif

// Packs four characters into a command number with the first one highest, so "Eund" gives
// 0x45756E64. The casts through UInt8 keep a character above 127 from sign-extending over the
// bytes beside it. The string must hold four characters.
CommandT Code(const std::string& command) {
  return CommandT(UInt32(UInt8(command[0])) << 24 | UInt32(UInt8(command[1])) << 16 | UInt32(UInt8(command[2])) << 8 |
                  UInt32(UInt8(command[3])));
}

// Text that is no number reads as 0 through atoi, and the lower bound turns that, or a negative
// count, into one step.
int StepCount() {
  const char* steps = std::getenv("KZ_MODEL_STEPS");
  return steps != nullptr ? std::max(1, std::atoi(steps)) : kDefaultSteps;
}

// Base 0 lets the variable hold decimal or 0x-prefixed hex, so the decimal seed printed by a
// failure can be passed back as it stands.
unsigned SeedOr(unsigned fallback) {
  const char* seed = std::getenv("KZ_MODEL_SEED");
  return seed != nullptr ? unsigned(std::strtoul(seed, nullptr, 0)) : fallback;
}

// A patch as the model sees it: its padded name and memo 1 (the other memos stay empty).
struct SPatch {
  std::string name;
  std::string memo;
  bool operator==(const SPatch&) const = default;
};

// The cast is unchecked: the parameter must really be a CPatch. Window, clipboard and model
// contents all come through here, so names are compared with the same padding.
SPatch PatchOf(const CParameter* parameter) {
  const auto* patch = static_cast<const CPatch*>(parameter);
  return SPatch{patch->GetName(), patch->GetMemo(1)};
}

// The column item of each table column.
constexpr int kColItem[] = {0, 0, 5, 1, 2, 3, 4};

// The plain model of one window's patch list.
class CListModel {
 public:
  CListModel(bool isMain, SPatch templatePatch) : mIsMain(isMain), mTemplate(std::move(templatePatch)) {}

  std::vector<SPatch> patches;
  std::vector<SPatch> clipboard;
  // One level only: the list as it was before the last change. Empty until the first edit, and
  // never emptied again.
  std::optional<std::vector<SPatch>> undo;
  int sortItem = 0;
  bool descending = false;
  // Held by patch index and not by row, so a change of sort order moves the rows but leaves the
  // selection on the same patches.
  std::set<int> selected;  // patch indexes
  // Kept apart from the set because this row's index is the patch count, which shifts with each
  // insert or delete.
  bool endOfLineSelected = false;

  bool HasEndOfLine() const { return !mIsMain; }
  int Rows() const { return int(patches.size()) + (HasEndOfLine() ? 1 : 0); }

  // Row (from 0) to patch index, the End-Of-Line row as the patch count.
  std::vector<int> Order() const {
    std::vector<int> order(patches.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Compare breaks ties by index, so no two patches ever count as equal and the order is fully
    // determined. The End-Of-Line row is added after sorting and so stays last in descending order
    // too.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return Compare(a, b) < 0; });
    if (HasEndOfLine()) order.push_back(int(patches.size()));
    return order;
  }
  int IndexAtRow(int row) const { return Order()[std::size_t(row)]; }

  // Leaves the End-Of-Line row out, as its index is never in the set; callers that care about it
  // look at endOfLineSelected.
  std::vector<int> SelectedInDisplayOrder() const {
    std::vector<int> indexes;
    for (const int index : Order()) {
      if (selected.count(index) != 0) indexes.push_back(index);
    }
    return indexes;
  }
  bool AnyRowSelected() const { return !selected.empty() || endOfLineSelected; }

  // The End-Of-Line row counts for Insert alone. Exchange wants exactly two patches, so two
  // patches plus that row still qualify. A command not listed here is disabled.
  bool Enabled(const std::string& command) const {
    if (command == "Eund") return undo.has_value();
    if (command == "Ecut" || command == "Ecpy" || command == "Edel") return !selected.empty();
    if (command == "Eins") return !clipboard.empty() && AnyRowSelected();
    if (command == "Erpl") return !clipboard.empty() && !selected.empty();
    if (command == "Eexc") return selected.size() == 2;
    return command == "Esel";
  }

  // ---- What the user does ----
  void ClickRow(int row) {
    selected.clear();
    endOfLineSelected = false;
    Select(row);
  }
  void CommandClickRow(int row) {
    const int index = IndexAtRow(row);
    if (index == int(patches.size())) {
      endOfLineSelected = !endOfLineSelected;
    } else if (!selected.erase(index)) {
      selected.insert(index);
    }
  }
  void SelectRows(int from, int to) {
    selected.clear();
    endOfLineSelected = false;
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) Select(row);
  }
  // A second click on the same column flips the direction; another column starts ascending. From
  // the start, column 2 sorts by item 5 ascending, and clicking it again makes it descending. The
  // selection is not touched.
  void ClickColumn(int col) {
    const int item = kColItem[col];
    if (item == sortItem) {
      descending = !descending;
    } else {
      sortItem = item;
      descending = false;
    }
  }
  void Command(const std::string& command) {
    // A disabled command must change nothing, not even the undo list, so this test comes before
    // any snapshot is taken.
    if (!Enabled(command)) return;
    if (command == "Eund") {
      // Swapping, not copying, makes a second Undo bring the change back. The selection is dropped
      // because its indexes belonged to the list just replaced and may lie beyond the end of the
      // other one.
      std::swap(patches, *undo);
      ClearSelection();
    } else if (command == "Ecpy") {
      Copy();
    } else if (command == "Ecut") {
      undo = patches;
      // Copy has to come first: Delete removes the selected patches and clears the selection that
      // Copy reads.
      Copy();
      Delete();
    } else if (command == "Edel") {
      undo = patches;
      Delete();
    } else if (command == "Eins") {
      undo = patches;
      Insert();
    } else if (command == "Erpl") {
      undo = patches;
      Replace();
    } else if (command == "Eexc") {
      undo = patches;
      // Taken before the swap, because exchanging names can change the sorted order. The same two
      // indexes are selected afterwards, so the selection stays in place while the patches trade
      // positions; a selected End-Of-Line row is dropped.
      const std::vector<int> two = SelectedInDisplayOrder();
      std::swap(patches[std::size_t(two.front())], patches[std::size_t(two.back())]);
      ClearSelection();
      SelectIndexes(two);
    } else if (command == "Esel") {
      // Adds the patches only: the End-Of-Line row is neither selected nor deselected by this
      // command.
      for (std::size_t i = 0; i < patches.size(); ++i) selected.insert(int(i));
    }
  }

 private:
  int Compare(int a, int b) const {
    int d = 0;
    const auto texts = [&](const std::string& x, const std::string& y) {
      // Equal texts fall back to the patch index. The final negation reverses that too: patches 0
      // and 3, both named "A", show as 0, 3 ascending and as 3, 0 descending.
      d = x == y ? (a < b ? -1 : (a > b ? 1 : 0)) : (x < y ? -1 : 1);
    };
    const SPatch& pa = patches[std::size_t(a)];
    const SPatch& pb = patches[std::size_t(b)];
    switch (sortItem) {
      case 5: texts(pa.name, pb.name); break;
      case 1: texts(pa.memo, pb.memo); break;
      // These items are memos that stay empty here, so comparing two empty texts leaves just the
      // order by index.
      case 2:
      case 3:
      case 4: texts("", ""); break;
      default: d = a < b ? -1 : (a > b ? 1 : 0);
    }
    return descending ? -d : d;
  }
  void Select(int row) {
    const int index = IndexAtRow(row);
    if (index == int(patches.size())) {
      endOfLineSelected = true;
    } else {
      selected.insert(index);
    }
  }
  void ClearSelection() {
    selected.clear();
    endOfLineSelected = false;
  }
  // Each index that a row shows is selected; one that none shows selects the last row.
  void SelectIndexes(const std::vector<int>& indexes) {
    for (const int index : indexes) {
      if (index < int(patches.size())) {
        selected.insert(index);
      } else {
        // Reached only in the main window, when Insert pushes copies past the end. With 5 copies
        // put in at 196, indexes 196 to 199 are selected and 200 falls to the last row, which
        // under another sort column may show any patch.
        Select(Rows() - 1);
      }
    }
  }
  void Copy() {
    clipboard.clear();
    for (const int index : SelectedInDisplayOrder()) clipboard.push_back(patches[std::size_t(index)]);
  }
  void Delete() {
    std::vector<SPatch> kept;
    // Builds a new list instead of erasing in place, so the selected indexes stay valid throughout
    // the loop.
    for (std::size_t i = 0; i < patches.size(); ++i) {
      if (selected.count(int(i)) == 0) kept.push_back(patches[i]);
    }
    patches = kept;
    KeepMainAt200();
    ClearSelection();
  }
  void Insert() {
    const std::vector<int> order = Order();
    int position = int(patches.size());
    // The first selected row from the top decides the place, but the copies go in at that row's
    // patch index. With names B, A, C sorted by name and B and C selected, B shows first, so the
    // position is 0. The End-Of-Line row comes last and decides only when no patch is selected,
    // which appends.
    for (const int index : order) {
      if (selected.count(index) != 0 || (index == int(patches.size()) && endOfLineSelected)) {
        position = index;
        break;
      }
    }
    patches.insert(patches.begin() + position, clipboard.begin(), clipboard.end());
    KeepMainAt200();
    std::vector<int> inserted;
    // Indexes are listed for every copy, including those the main window has just cut off;
    // SelectIndexes deals with these.
    for (std::size_t k = 0; k < clipboard.size(); ++k) inserted.push_back(position + int(k));
    ClearSelection();
    SelectIndexes(inserted);
  }
  void Replace() {
    const std::vector<int> replaced = SelectedInDisplayOrder();
    for (std::size_t k = 0; k < replaced.size(); ++k) {
      // The clipboard repeats when it is shorter than the selection: 2 patches over 3 rows go in
      // as first, second, first. Surplus ones are left unused. Enabled guarantees a non-empty
      // clipboard, without which the modulo would divide by zero.
      patches[std::size_t(replaced[k])] = clipboard[k % clipboard.size()];
    }
    ClearSelection();
    SelectIndexes(replaced);
  }
  void KeepMainAt200() {
    // resize works both ways: after a delete of 3 it appends 3 templates to the 197 left, and
    // after an insert of 5 it drops the last 5 of 205.
    if (mIsMain) patches.resize(CMainWindow::kUserPatches, mTemplate);
  }

  bool mIsMain;
  SPatch mTemplate;
};

class WindowsModel : public WindowsFixtureWithoutUnit {
 protected:
  void SetUp() override {
    WindowsFixtureWithoutUnit::SetUp();
    // The clipboard belongs to the domain, not to a window, and the model starts with an empty
    // one, so both must begin alike.
    Domain().GetClipboard().Initialize();
    CPatch initial;
    initial.Initialize();
    mTemplate = PatchOf(&initial);
  }

  // Names from a small alphabet, so that sorting by name meets equal names often.
  static std::string RandomName(std::mt19937& random) {
    static const char* const kNames[] = {"A", "B", "C", "AB", "BA", "LEAD", "PAD", "ZZ"};
    return kNames[std::uniform_int_distribution<int>(0, 7)(random)];
  }

  // What differs between the window and the model; empty when nothing does.
  std::string Compare(CBaseWindow& window, const CListModel& model) {
    std::ostringstream out;
    CParamTableView& table = Table(window);
    const CParameterArray& patches = *table.GetParamArray();
    if (patches.size() != model.patches.size()) {
      out << "the window has " << patches.size() << " patches, the model " << model.patches.size() << "; ";
    } else {
      for (std::size_t i = 0; i < patches.size(); ++i) {
        if (!(PatchOf(patches[i]) == model.patches[i])) {
          out << "patch " << i << " is \"" << PatchOf(patches[i]).name << "\"/" << PatchOf(patches[i]).memo
              << ", the model's \"" << model.patches[i].name << "\"/" << model.patches[i].memo << "; ";
          break;
        }
      }
    }
    if (int(RowCount(window)) != model.Rows()) {
      out << "the window has " << RowCount(window) << " rows, the model " << model.Rows() << "; ";
      // Stops here because the row checks below would ask the table for rows it may not have.
      return out.str();
    }
    if (table.GetSortItem() != model.sortItem || table.IsDescending() != model.descending) {
      out << "sorted by " << table.GetSortItem() << (table.IsDescending() ? " descending" : "") << ", the model by "
          << model.sortItem << (model.descending ? " descending" : "") << "; ";
    }
    const std::vector<int> order = model.Order();
    for (int row = 0; row < model.Rows(); ++row) {
      // Table rows count from 1 and the model's from 0. The End-Of-Line row is expected to report
      // the patch count as its index.
      if (table.GetParamIndex(TableIndexT(row + 1)) != order[std::size_t(row)]) {
        out << "row " << row + 1 << " shows patch " << table.GetParamIndex(TableIndexT(row + 1)) << ", the model "
            << order[std::size_t(row)] << "; ";
        break;
      }
    }
    std::vector<int> expected = model.SelectedInDisplayOrder();
    if (model.endOfLineSelected) expected.push_back(int(model.patches.size()));
    // Compares order as well as content: indexes must come in display order, with the End-Of-Line
    // row last.
    if (SelectedIndexes(window) != expected) out << "the selection differs; ";
    std::vector<SPatch> clipboard;
    for (const CParameter* const patch : *Domain().GetClipboardArray()) clipboard.push_back(PatchOf(patch));
    if (clipboard != model.clipboard) out << "the clipboard differs; ";
    if (table.IsUndoReady() != model.undo.has_value()) out << "undo readiness differs; ";
    for (const char* const command : {"Eund", "Ecut", "Ecpy", "Edel", "Eins", "Erpl", "Eexc", "Esel"}) {
      const CommandT code = Code(command);
      if (IsEnabled(code) != model.Enabled(command)) {
        out << command << (IsEnabled(code) ? " is enabled, " : " is disabled, ") << "not in the model; ";
      }
    }
    return out.str();
  }

  // Runs the steps; stops at the first difference and reports it with the steps before it.
  void Run(CBaseWindow& window, CListModel& model, unsigned seed, int steps) {
    std::mt19937 random(seed);
    std::deque<std::string> recent;
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // "Eins" stands twice, giving it 2 chances in 9. The pick below uses the literal 9, which must
    // match this array's length.
    static const char* const kEdits[] = {"Ecpy", "Ecut", "Edel", "Eins", "Eins", "Erpl", "Eexc", "Eund", "Esel"};
    std::string difference = Compare(window, model);
    ASSERT_TRUE(difference.empty()) << "at the start: " << difference;
    for (int step = 1; step <= steps; ++step) {
      std::ostringstream what;
      // Out of 100: 18 clicks, 12 command clicks, 6 shift-click ranges, 10 column clicks and 54
      // edit commands.
      const int kind = pick(100);
      const int rows = model.Rows();
      if (kind < 18 && rows > 0) {
        const int row = pick(rows);
        what << "click row " << row + 1;
        ClickRow(window, TableIndexT(row + 1));
        model.ClickRow(row);
      } else if (kind < 30 && rows > 0) {
        const int row = pick(rows);
        what << "command click row " << row + 1;
        ClickRow(window, TableIndexT(row + 1), cmdKey);
        model.CommandClickRow(row);
      } else if (kind < 36 && rows > 0) {
        const int from = pick(rows);
        // The range ends at most 4 rows from its start, in either direction, and is clamped to the
        // rows that exist.
        const int to = std::clamp(from + pick(9) - 4, 0, rows - 1);
        what << "click row " << from + 1 << ", shift click row " << to + 1;
        ClickRow(window, TableIndexT(from + 1));
        ClickRow(window, TableIndexT(to + 1), shiftKey);
        model.SelectRows(from, to);
      } else if (kind < 46) {
        const int col = 1 + pick(6);
        what << "click column " << col;
        ClickColumnTitle(window, TableIndexT(col));
        model.ClickColumn(col);
      } else {
        // A library that has grown large is cut down more often than it grows.
        std::string command = kEdits[pick(9)];
        // An insert goes ahead only if the result stays within 80 patches, so 50 patches with 31
        // on the clipboard turn it into a delete. Counting the clipboard matters, as select all,
        // copy and insert can double the list. The main window has a fixed size and is exempt.
        if (model.HasEndOfLine() && model.patches.size() + model.clipboard.size() > 80 && command == "Eins") {
          command = "Edel";
        }
        what << command << (model.Enabled(command) ? "" : " (disabled)");
        BringToFront(window);
        // Disabled commands are sent too, and must be refused. The model is asked before it
        // carries out the command, since doing so can change what is enabled.
        const bool obeyed = Choose(Code(command));
        if (obeyed != model.Enabled(command)) difference = command + " was not taken as the model says; ";
        model.Command(command);
      }
      recent.push_back(std::to_string(step) + ": " + what.str());
      // Keeps the last 12 steps, the failing one included.
      if (recent.size() > 12) recent.pop_front();
      difference += Compare(window, model);
      if (!difference.empty()) {
        std::string history;
        for (const std::string& line : recent) history += "\n  " + line;
        FAIL() << "seed " << seed << ", step " << step << ": " << difference << "\nthe last steps:" << history;
      }
    }
  }

  SPatch mTemplate;
};

TEST_F(WindowsModel, RandomStepsInALibraryWindow) {
  const unsigned seed = SeedOr(20261219u);
  // Names draw from a generator with a different seed, so they do not repeat the number sequence
  // that Run uses for the steps.
  std::mt19937 names(seed ^ 0x5a5au);
  std::vector<std::string> initial;
  for (int i = 0; i < 12; ++i) initial.push_back(RandomName(names));
  CLibraryWindow& library = NewLibrary({});
  CListModel model(false, mTemplate);
  CConcreteParameterArray<CPatch>& patches = *DocumentOf(library).GetData().GetParameterArray();
  for (std::size_t i = 0; i < initial.size(); ++i) {
    // A distinct memo for each patch tells apart those with equal names, so a mix-up between two
    // of them shows in Compare.
    const std::string memo = "m" + std::to_string(i);
    patches.push_back(MakePatch(initial[i], memo));
    // Read back from the stored patch, so that the model holds the name in the form GetName
    // returns.
    model.patches.push_back(PatchOf(patches.back()));
  }
  // The patches went straight into the document's array, so the table must rebuild its rows before
  // Run makes its first comparison.
  library.UpdateTableContents(true);
  Run(library, model, seed, StepCount());
  // Whatever happened, the library's document knows it was changed when the list differs from the start.
  if (model.undo.has_value()) {
    // The undo list is set by the first edit that goes through and stays set, so this holds even
    // if Undo has since restored the starting list.
    EXPECT_TRUE(DocumentOf(library).IsModified());
  }
}

TEST_F(WindowsModel, RandomStepsInTheMainWindow) {
  const unsigned seed = SeedOr(20261220u);
  std::mt19937 names(seed ^ 0xa5a5u);
  CListModel model(true, mTemplate);
  CParameterArray& patches = *Table(Main()).GetParamArray();
  for (std::size_t i = 0; i < patches.size(); ++i) {
    auto* const patch = static_cast<CPatch*>(patches[i]);
    // The existing patches are renamed in place, which keeps their number as it is.
    patch->SetName(RandomName(names));
    patch->SetMemo(1, "m" + std::to_string(i));
    model.patches.push_back(PatchOf(patch));
  }
  Main().UpdateTableContents(true);
  // Run checks which commands are enabled before its first step, and that depends on the window in
  // front.
  BringToFront(Main());
  Run(Main(), model, seed, StepCount());
}

}  // namespace
}  // namespace WindowsTest
