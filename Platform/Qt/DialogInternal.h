// Dialog items of the window layer's own dialogs (the custom area of the open and save dialogs) and the modal
// loop every dialog of the layer runs; shared by the Dialog*.cpp, Alert*.cpp and Nav*.cpp files only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/WindowLayer/Dialogs.h"

struct OpaqueControlRef {
  DialogRef dialog = nullptr;
  DialogItemIndex item = 0;
};

struct SDialogItem {
  DialogItemType type = userItem;  // without itemDisable
  bool disabled = false;           // itemDisable: reports no clicks
  Rect box;                        // local to the window
  std::string text;                // bytes in the system script
  SInt32 value = 0;
  bool visible = true;
  bool active = true;
  QPointer<QWidget> widget;
  std::unique_ptr<OpaqueControlRef> control;
};

namespace QtDialogs {
struct SAlertContent;
}

struct OpaqueDialogPtr {
  WindowRef window = nullptr;  // null for an alert not yet run
  // What a standard alert made by CreateStandardAlert will show.
  std::shared_ptr<QtDialogs::SAlertContent> alert;
  // Items before those of the item lists added (the dialog's own ones): numbers 1 to itemsBefore have no
  // controls.
  DialogItemIndex itemsBefore = 0;
  std::vector<SDialogItem> items;  // item itemsBefore + 1 onwards
  // A click on an enabled item (its number), with the global point clicked.
  std::function<void(DialogItemIndex item, Point globalWhere)> onItemHit;
};

namespace QtDialogs {

// A dialog over a window (found again by GetDialogFromWindow); disposed before the window.
DialogRef NewDialog(WindowRef window, DialogItemIndex itemsBefore);
void DisposeDialog(DialogRef dialog);
bool IsLiveDialog(DialogRef dialog);
SDialogItem* ItemOf(DialogRef dialog, DialogItemIndex item);

// Adds the items of a 'DITL' resource, their frames offset by `origin` (window-local), as widgets in the
// window's content. False when the list is malformed (the items read before the fault stay).
bool AddItemList(DialogRef dialog, Handle itemList, Point origin);

// Keeps a window app-modal for its lifetime, also when an exception passes, so that no window is left taking
// every click.
class StAppModalState {
 public:
  explicit StAppModalState(WindowRef window) : mWindow(window) { BeginAppModalStateForWindow(mWindow); }
  ~StAppModalState() { EndAppModalStateForWindow(mWindow); }
  StAppModalState(const StAppModalState&) = delete;
  StAppModalState& operator=(const StAppModalState&) = delete;

 private:
  WindowRef mWindow;
};

// Runs the event loop, with the window app-modal, until done() holds. Returns false when the loop was quit
// meanwhile (the caller ends its dialog as cancelled).
bool RunModal(WindowRef window, const std::function<bool()>& done);
// One pass of the event loop and of Qt, for loops that wait on the window system (a folder being read).
void PumpOnce();

// The system script's bytes and UTF-8 as Qt text and back.
QString SystemText(const std::string& bytes);
QString SystemText(ConstStr255Param text);
std::string ToSystemBytes(const QString& text);

// Whether the standard texts are Japanese (system script).
bool JapaneseTexts();

}  // namespace QtDialogs
