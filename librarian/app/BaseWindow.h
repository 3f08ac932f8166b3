// The base of the patch-list windows: it assembles the patch table with its headers from the window's
// panes, applies the font, grid and column-width preferences, keeps every patch-list window in a list in
// order of activation, arranges them, and carries out the edit commands on the table.
#pragma once

#include <vector>

#include "Platform/PowerPlant/LString.h"
#include "Platform/PowerPlant/TArray.h"
#include "librarian/app/BaseLibrarianWindow.h"
#include "librarian/app/TableEdits.h"

class CButtonHeaderView;
class CColumnHeaderView;
class CImageDocument;
class CParamTableView;
class CTextHeaderView;

class CBaseWindow : public CBaseLibrarianWindow {
 public:
  // Pane IDs the window resources give the table and its headers.
  enum : PaneIDT { pane_ColumnHeader = 2, pane_ButtonHeader = 3, pane_Table = 4, pane_TitleHeader = 5 };

  explicit CBaseWindow(LStream* stream);
  ~CBaseWindow() override;

  // Every patch-list window, least recently activated first.
  static TArray<CBaseWindow*> sLibWindows;

  void ChangeActive(LWindow* window) override;
  virtual CImageDocument* GetZubDocument() = 0;
  virtual void UpdateTableContents(bool refresh);
  void ListenToMessage(MessageT, void*) override {}
  void ProcessCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                            Str255 outName) override;
  virtual void HandleEditUndo();
  virtual void HandleEditCut();
  virtual void HandleEditCopy();
  virtual void HandleEditInsert();
  virtual void HandleEditReplace();
  virtual void HandleEditDelete();
  virtual void HandleEditExchange();
  virtual void HandleEditSelectAll();

  Boolean ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                         Str255 outName) override;
  void HandleClick(const EventRecord& mouseEvent, SInt16 part) override;

  CParamTableView* GetTableView() const { return mTableView; }

  static void GetPrefFont(SInt16& outFont, SInt16& outSize);
  static SInt8 GetPrefGridState();
  // Sets up the table and its headers in a window made from a patch-list window resource: the columns at their
  // remembered widths, the font and grid of the preferences, the title header's text; the table becomes the
  // window's latent target. Returns the table.
  static CParamTableView* SetUpTablePanes(LWindow& window);
  static void UpdateFont();
  static void UpdateGrid();
  static void CascadeWindows(SInt16 step, SInt16 maxPerStack);
  static void TileWindowsHorizontally(SInt16 maxRows);
  static void TileWindowsVertically(SInt16 maxCols);
  static bool IsExistWindow(const LStr255& title);

 protected:
  void FinishCreateSelf() override;
  // Cut, Delete, Insert and Replace call it right after the list operation: the main window keeps its count.
  virtual void AdjustParamCountAfterEdit() {}

  CParamTableView* mTableView = nullptr;  // a subpane; the view hierarchy owns it

 private:
  void RunEdit(TableEdits::EEdit edit);
  // The windows as the arrangements need them; "asrt" for a null entry.
  static std::vector<CBaseWindow*> CheckedWindows();
  static void TileWindows(SInt16 maxFirst, bool rowsFirst);
};
