// The records behind window controls (Controls.h) and the helpers their source files share; only for the
// Control*.cpp files.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

#include "Platform/WindowLayer/Controls.h"

struct OpaqueHIViewRef {
  ControlKind kind = 0;
  WindowRef window = nullptr;
  Rect bounds;  // content pixels
  SInt32 value = 0;
  SInt32 minimum = 0;
  SInt32 maximum = 0;
  SInt32 viewSize = 0;
  QString text;      // title, or the text of a static text, edit text or text view
  int selStart = 0;  // edit texts: the selection in UTF-16 units of text
  int selEnd = 0;
  bool visible = true;
  bool enabled = true;
  bool active = true;
  ControlPartCode hilite = kControlNoPart;
  bool isDefault = false;
  bool password = false;
  bool readOnly = false;
  bool indeterminate = false;
  bool focused = false;
  SInt16 titleWidth = 0;
  MenuRef menu = nullptr;
  SInt32 maxLength = 0;     // bytes; 0 none
  std::string pendingLead;  // a Shift-JIS lead byte waiting for its trail byte
  ControlFontStyleRec font;
  void* reference = nullptr;
  ControlActionUPP action = nullptr;
  ControlValueChangedProcPtr changed = nullptr;
  void* changedData = nullptr;
  QPointer<QWidget> widget;
};

namespace QtControls {

// The record of a live control, else null.
OpaqueHIViewRef* Live(HIViewRef control);
// A new record in the registry with its widget in the window's content; null when the window is gone.
HIViewRef Make(WindowRef window, ControlKind kind, const Rect& bounds);
// Every live control of a window, front (last made) first.
std::vector<HIViewRef> ControlsOf(WindowRef window);

// Shows the record's state in its widget, and the window shows the widget at its next paint.
void Refresh(OpaqueHIViewRef& control);
// The widget of a kind, child of the content widget.
QWidget* MakeWidget(OpaqueHIViewRef& control, QWidget* content);
// Copies the popup menu's items into the widget; sets maximum and value to follow them.
void SyncPopupMenu(OpaqueHIViewRef& control);

// Bytes in the system script and Qt text.
QString FromSystem(std::string_view bytes);
QString FromPascal(ConstStr255Param text);
std::string ToSystem(const QString& text);
// Length-prefixed, cut at 255 bytes without splitting a double-byte character.
void ToPascal(const QString& text, Str255 out);

// Value limits of the kind (a popup's minimum is 1, check boxes 0 .. 2 ...) applied to the record.
void Pin(OpaqueHIViewRef& control);
// The user changed the control: its procedure learns of it.
void NotifyChanged(OpaqueHIViewRef& control, ControlPartCode part);

// Edit texts: whether the control edits text at all.
bool IsTextKind(ControlKind kind);

}  // namespace QtControls
