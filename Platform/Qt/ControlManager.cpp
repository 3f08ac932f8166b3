// Window controls: the registry, creating and disposing, values, titles, bounds and states.
#include <algorithm>
#include <vector>

#include "Platform/Qt/ControlInternal.h"
#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindows.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace {

// A handle is the plain address of its record, so being in this list is what makes a control live.
// Make creates the records and DisposeControl deletes them.
struct SRegistry {
  std::vector<HIViewRef> controls;  // in order of making
  bool observing = false;
};

SRegistry& Registry() {
  static SRegistry registry;
  return registry;
}

// Runs for every window change but acts on disposal alone. ControlsOf returns a separate list, so
// DisposeControl can take entries out of the registry while this loop goes on.
void DisposeControlsOf(WindowRef window, EQtWindowChange change, void*) {
  if (change != EQtWindowChange::Disposing) {
    return;
  }
  for (HIViewRef control : QtControls::ControlsOf(window)) {
    DisposeControl(control);
  }
}

// Null arguments return before outControl is written. After that it is cleared, so an invalid
// window leaves the caller with null and not with an old handle.
OSStatus MakeControl(WindowRef window, const Rect* bounds, HIViewRef* outControl, ControlKind kind, HIViewRef* made) {
  if (window == nullptr || bounds == nullptr || outControl == nullptr) {
    return paramErr;
  }
  *outControl = nullptr;
  if (!IsValidWindowPtr(window)) {
    return errInvalidWindowRef;
  }
  *made = QtControls::Make(window, kind, *bounds);
  if (*made == nullptr) {
    return errInvalidWindowRef;
  }
  *outControl = *made;
  return noErr;
}

// The control as it is now becomes visible on screen.
void Changed(OpaqueHIViewRef& control) {
  // The limits come first, so the widget is refreshed from a value that is already in range.
  // Unlike the function of the same name in ControlText.cpp, this one does not call NotifyChanged.
  QtControls::Pin(control);
  QtControls::Refresh(control);
}

// Makes the control, lets setUp give it its first state, then shows it.
template <class SetUp>
OSStatus CreateControl(WindowRef window, const Rect* bounds, HIViewRef* outControl, ControlKind kind, SetUp setUp) {
  HIViewRef made = nullptr;
  const OSStatus status = MakeControl(window, bounds, outControl, kind, &made);
  if (status == noErr) {
    // setUp may write limits and value in any order, because Changed pins them only afterwards. A
    // value pinned earlier would be cut to the default range of 0 to 0.
    setUp(*made);
    Changed(*made);
  }
  return status;
}

}  // namespace

namespace QtControls {

// Looks the address up without reading through it, so the handle of a disposed control can be
// passed in. The functions below call it before they touch a record. The search is linear in the
// number of controls.
OpaqueHIViewRef* Live(HIViewRef control) {
  if (control == nullptr) {
    return nullptr;
  }
  const auto& controls = Registry().controls;
  return std::find(controls.begin(), controls.end(), control) != controls.end() ? control : nullptr;
}

HIViewRef Make(WindowRef window, ControlKind kind, const Rect& bounds) {
  QWidget* content = GetQtContentWidget(window);
  if (content == nullptr) {
    return nullptr;
  }
  SRegistry& registry = Registry();
  if (!registry.observing) {
    AddQtWindowObserver(DisposeControlsOf, nullptr);
    registry.observing = true;
  }
  auto* control = new OpaqueHIViewRef;
  control->kind = kind;
  control->window = window;
  control->bounds = bounds;
  // Kind, window and bounds are in the record before MakeWidget receives it; the other fields
  // still hold their defaults until the creating function's set-up runs.
  control->widget = MakeWidget(*control, content);
  registry.controls.push_back(control);
  return control;
}

std::vector<HIViewRef> ControlsOf(WindowRef window) {
  std::vector<HIViewRef> found;
  const auto& controls = Registry().controls;
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    if ((*it)->window == window) {
      found.push_back(*it);
    }
  }
  return found;
}

QString FromSystem(std::string_view bytes) { return QString::fromStdString(SystemTextToUTF8(bytes)); }

// The first byte of a Pascal string is its length and the characters follow it. A null pointer
// gives an empty text, so the creating functions accept a missing title.
QString FromPascal(ConstStr255Param text) {
  return text == nullptr ? QString() : FromSystem(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

std::string ToSystem(const QString& text) { return SystemTextFromUTF8(text.toStdString()); }

void ToPascal(const QString& text, Str255 out) {
  std::string bytes = ToSystem(text);
  if (bytes.size() > 255) {
    // Cut at a character boundary: shorten the text until its bytes fit.
    QString cut = text;
    // One UTF-16 unit goes at a time and the rest is converted anew, as the bytes per character
    // vary. For 200 characters of two bytes each, 400 bytes, the loop stops at 127 characters, and
    // the length byte becomes 254.
    while (!cut.isEmpty() && bytes.size() > 255) {
      cut.chop(1);
      bytes = ToSystem(cut);
    }
  }
  out[0] = UInt8(bytes.size());
  std::copy(bytes.begin(), bytes.end(), out + 1);
}

// Works on the record alone; the caller refreshes the widget. A check box with maximum 0 and value
// 5 comes out with maximum 2 and value 2, a radio button with maximum 1 and value 1. Larger
// maximums are kept.
void Pin(OpaqueHIViewRef& control) {
  switch (control.kind) {
    case kControlKindCheckBox:
      control.minimum = 0;
      control.maximum = std::max<SInt32>(control.maximum, 2);
      break;
    case kControlKindRadioButton:
      control.minimum = 0;
      control.maximum = std::max<SInt32>(control.maximum, 1);
      break;
    case kControlKindPushButton:
    case kControlKindStaticText:
    case kControlKindEditText:
    case kControlKindTextView: return;
    default: break;
  }
  // std::clamp requires that the lower limit is not above the upper one, so the maximum is raised
  // first: minimum 10, maximum 5 and value 7 become 10, 10 and 10.
  if (control.maximum < control.minimum) {
    control.maximum = control.minimum;
  }
  control.value = std::clamp(control.value, control.minimum, control.maximum);
}

void NotifyChanged(OpaqueHIViewRef& control, ControlPartCode part) {
  if (control.changed != nullptr) {
    control.changed(&control, part, control.changedData);
  }
}

bool IsTextKind(ControlKind kind) { return kind == kControlKindEditText || kind == kControlKindTextView; }

}  // namespace QtControls

using QtControls::Live;

// ---- Creating and disposing ------------------------------------------------------------------------------

OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, ConstStr255Param title, HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindPushButton,
                       [&](OpaqueHIViewRef& made) { made.text = QtControls::FromPascal(title); });
}

OSStatus CreateCheckBoxControl(WindowRef window, const Rect* bounds, ConstStr255Param title, SInt32 initialValue,
                               HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindCheckBox, [&](OpaqueHIViewRef& made) {
    made.text = QtControls::FromPascal(title);
    made.maximum = 2;
    // Any initial value is accepted here; Changed then brings it into the range 0 to 2, so 7
    // becomes 2 and -1 becomes 0.
    made.value = initialValue;
  });
}

OSStatus CreateRadioButtonControl(WindowRef window, const Rect* bounds, ConstStr255Param title, SInt32 initialValue,
                                  HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindRadioButton, [&](OpaqueHIViewRef& made) {
    made.text = QtControls::FromPascal(title);
    made.maximum = 1;
    made.value = initialValue;
  });
}

OSStatus CreatePopupButtonControl(WindowRef window, const Rect* bounds, ConstStr255Param title, MenuRef menu,
                                  SInt16 titleWidth, HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindPopupButton, [&](OpaqueHIViewRef& made) {
    made.text = QtControls::FromPascal(title);
    made.titleWidth = std::max<SInt16>(titleWidth, 0);
    made.minimum = 1;
    made.value = 1;
    // The menu has to be in the record before SyncPopupMenu, which takes the items, the maximum
    // and the value from it. Changed then pins the value against the new maximum.
    made.menu = menu;
    QtControls::SyncPopupMenu(made);
  });
}

OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, ConstStr255Param text, HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindStaticText,
                       [&](OpaqueHIViewRef& made) { made.text = QtControls::FromPascal(text); });
}

OSStatus CreateEditTextControl(WindowRef window, const Rect* bounds, ConstStr255Param text, Boolean isPassword,
                               HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindEditText, [&](OpaqueHIViewRef& made) {
    made.password = isPassword;
    made.text = QtControls::FromPascal(text);
    // The selection starts as a caret behind the last character, counted in UTF-16 units, so
    // typing continues the given text.
    made.selStart = made.selEnd = int(made.text.size());
  });
}

OSStatus CreateTextViewControl(WindowRef window, const Rect* bounds, Boolean readOnly, HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindTextView,
                       [&](OpaqueHIViewRef& made) { made.readOnly = readOnly; });
}

OSStatus CreateProgressBarControl(WindowRef window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum,
                                  Boolean indeterminate, HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindProgressBar, [&](OpaqueHIViewRef& made) {
    made.minimum = minimum;
    made.maximum = maximum;
    made.value = value;
    made.indeterminate = indeterminate;
  });
}

OSStatus CreateScrollBarControl(WindowRef window, const Rect* bounds, SInt32 value, SInt32 minimum, SInt32 maximum,
                                SInt32 viewSize, ControlActionUPP actionProc, HIViewRef* outControl) {
  return CreateControl(window, bounds, outControl, kControlKindScrollBar, [&](OpaqueHIViewRef& made) {
    made.minimum = minimum;
    made.maximum = maximum;
    made.value = value;
    made.viewSize = std::max<SInt32>(viewSize, 0);
    made.action = actionProc;
  });
}

void DisposeControl(HIViewRef control) {
  if (Live(control) == nullptr) {
    return;
  }
  // The handle leaves the registry first, so code that runs while the widget is destroyed no
  // longer finds it live. The widget pointer is a QPointer: if Qt has already destroyed the widget
  // it is null, and deleting null does nothing. The record goes last.
  auto& controls = Registry().controls;
  controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
  delete control->widget.data();
  delete control;
}

Boolean IsValidControlHandle(HIViewRef control) { return Live(control) != nullptr; }

OSStatus GetControlKind(HIViewRef control, ControlKind* outKind) {
  if (outKind == nullptr) {
    return paramErr;
  }
  if (Live(control) == nullptr) {
    return errInvalidControl;
  }
  *outKind = control->kind;
  return noErr;
}

WindowRef GetControlOwner(HIViewRef control) { return Live(control) != nullptr ? control->window : nullptr; }

void SetControlReference(HIViewRef control, void* data) {
  if (Live(control) != nullptr) {
    control->reference = data;
  }
}

void* GetControlReference(HIViewRef control) { return Live(control) != nullptr ? control->reference : nullptr; }

void SetControlAction(HIViewRef control, ControlActionUPP actionProc) {
  if (Live(control) != nullptr) {
    control->action = actionProc;
  }
}

ControlActionUPP GetControlAction(HIViewRef control) { return Live(control) != nullptr ? control->action : nullptr; }

void SetControlValueChangedProc(HIViewRef control, ControlValueChangedProcPtr proc, void* userData) {
  if (Live(control) != nullptr) {
    control->changed = proc;
    control->changedData = userData;
  }
}

// ---- Values ---------------------------------------------------------------------------------------------

void SetControl32BitValue(HIViewRef control, SInt32 value) {
  if (Live(control) != nullptr) {
    control->value = value;
    Changed(*control);
  }
}

SInt32 GetControl32BitValue(HIViewRef control) { return Live(control) != nullptr ? control->value : 0; }

void SetControl32BitMinimum(HIViewRef control, SInt32 minimum) {
  if (Live(control) != nullptr) {
    control->minimum = minimum;
    // The new minimum wins over the old maximum: 20 set on a scroll bar ranging from 0 to 10 gives
    // 20 to 20, and Pin moves the value to 20. For check boxes and radio buttons Pin sets the
    // minimum back to 0.
    control->maximum = std::max(control->maximum, minimum);
    Changed(*control);
  }
}

SInt32 GetControl32BitMinimum(HIViewRef control) { return Live(control) != nullptr ? control->minimum : 0; }

void SetControl32BitMaximum(HIViewRef control, SInt32 maximum) {
  if (Live(control) != nullptr) {
    control->maximum = maximum;
    // The mirror case: a maximum of 5 set on a range of 10 to 20 gives 5 to 5. If the minimum
    // stayed at 10, Pin would raise the maximum to 10 again and the caller's value would be lost.
    control->minimum = std::min(control->minimum, maximum);
    Changed(*control);
  }
}

SInt32 GetControl32BitMaximum(HIViewRef control) { return Live(control) != nullptr ? control->maximum : 0; }

void SetControlValue(HIViewRef control, SInt16 value) { SetControl32BitValue(control, value); }

SInt16 GetControlValue(HIViewRef control) {
  // The record holds 32 bits. Clamping reports 40000 as 32767, where a bare cast would wrap it to
  // -25536.
  return SInt16(std::clamp<SInt32>(GetControl32BitValue(control), -32768, 32767));
}

void SetControlViewSize(HIViewRef control, SInt32 viewSize) {
  if (Live(control) != nullptr) {
    control->viewSize = std::max<SInt32>(viewSize, 0);
    Changed(*control);
  }
}

SInt32 GetControlViewSize(HIViewRef control) { return Live(control) != nullptr ? control->viewSize : 0; }

// ---- Titles and texts -----------------------------------------------------------------------------------

void SetControlTitle(HIViewRef control, ConstStr255Param title) {
  if (Live(control) != nullptr) {
    SetControlTextUTF8(control, QtControls::FromPascal(title).toStdString());
  }
}

void GetControlTitle(HIViewRef control, Str255 title) {
  if (title == nullptr) {
    return;
  }
  title[0] = 0;
  if (Live(control) != nullptr) {
    QtControls::ToPascal(control->text, title);
  }
}

void SetControlText(HIViewRef control, std::string_view bytes) {
  if (Live(control) != nullptr) {
    SetControlTextUTF8(control, SystemTextToUTF8(bytes));
  }
}

std::string GetControlText(HIViewRef control) {
  return Live(control) != nullptr ? QtControls::ToSystem(control->text) : std::string();
}

void SetControlTextUTF8(HIViewRef control, std::string_view utf8) {
  if (Live(control) == nullptr) {
    return;
  }
  control->text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  // A lead byte typed earlier belongs to the old text and would otherwise join the next key's
  // byte. The caret goes behind the new text, because old offsets may lie beyond its end. The byte
  // limit is applied by Insert in ControlText.cpp, not here.
  control->pendingLead.clear();
  control->selStart = control->selEnd = int(control->text.size());
  Changed(*control);
}

std::string GetControlTextUTF8(HIViewRef control) {
  return Live(control) != nullptr ? control->text.toStdString() : std::string();
}

OSStatus SetControlFontStyle(HIViewRef control, const ControlFontStyleRec* style) {
  if (style == nullptr) {
    return paramErr;
  }
  if (Live(control) == nullptr) {
    return errInvalidControl;
  }
  control->font = *style;
  Changed(*control);
  return noErr;
}

OSStatus SetControlEditTextMaxLength(HIViewRef control, SInt32 maxBytes) {
  if (Live(control) == nullptr) {
    return errInvalidControl;
  }
  if (!QtControls::IsTextKind(control->kind)) {
    return errDataNotSupported;
  }
  // A limit of 0 or less means none. The limit binds later typing; text already in the control is
  // not cut.
  control->maxLength = std::max<SInt32>(maxBytes, 0);
  return noErr;
}

// ---- Popup buttons --------------------------------------------------------------------------------------

void SetControlPopupMenuHandle(HIViewRef control, MenuRef menu) {
  if (Live(control) != nullptr && control->kind == kControlKindPopupButton) {
    control->menu = menu;
    QtControls::SyncPopupMenu(*control);
    Changed(*control);
  }
}

MenuRef GetControlPopupMenuHandle(HIViewRef control) {
  return Live(control) != nullptr && control->kind == kControlKindPopupButton ? control->menu : nullptr;
}

void UpdateControlPopupMenu(HIViewRef control) {
  // Setting the same menu again rereads its items. For other kinds the getter gives null and the
  // setter ignores the call.
  SetControlPopupMenuHandle(control, GetControlPopupMenuHandle(control));
}

// ---- Bounds, visibility, state --------------------------------------------------------------------------

void SetControlBounds(HIViewRef control, const Rect* bounds) {
  if (Live(control) != nullptr && bounds != nullptr) {
    control->bounds = *bounds;
    Changed(*control);
  }
}

Rect* GetControlBounds(HIViewRef control, Rect* bounds) {
  if (bounds != nullptr) {
    *bounds = Live(control) != nullptr ? control->bounds : Rect{};
  }
  return bounds;
}

void MoveControl(HIViewRef control, SInt16 h, SInt16 v) {
  if (Live(control) != nullptr) {
    Rect bounds = control->bounds;
    // The offset is the distance from the old top left, so width and height stay: a left edge
    // moved from 10 to 30 shifts the right edge by 20 too.
    OffsetRect(&bounds, SInt16(h - bounds.left), SInt16(v - bounds.top));
    SetControlBounds(control, &bounds);
  }
}

void SizeControl(HIViewRef control, SInt16 width, SInt16 height) {
  if (Live(control) != nullptr) {
    Rect bounds = control->bounds;
    bounds.right = SInt16(bounds.left + width);
    bounds.bottom = SInt16(bounds.top + height);
    SetControlBounds(control, &bounds);
  }
}

void ShowControl(HIViewRef control) { SetControlVisibility(control, true, true); }

void HideControl(HIViewRef control) { SetControlVisibility(control, false, true); }

OSErr SetControlVisibility(HIViewRef control, Boolean isVisible, Boolean /*doDraw*/) {
  if (Live(control) == nullptr) {
    return OSErr(errInvalidControl);
  }
  control->visible = isVisible;
  // A hidden control must not stay the window's keyboard focus, so the focus is given up before
  // the refresh. Showing the control again does not bring it back.
  if (!isVisible && control->focused) {
    ClearKeyboardFocus(control->window);
  }
  Changed(*control);
  return noErr;
}

Boolean IsControlVisible(HIViewRef control) { return Live(control) != nullptr && control->visible; }

OSStatus EnableControl(HIViewRef control) {
  if (Live(control) == nullptr) {
    return errInvalidControl;
  }
  control->enabled = true;
  Changed(*control);
  return noErr;
}

OSStatus DisableControl(HIViewRef control) {
  if (Live(control) == nullptr) {
    return errInvalidControl;
  }
  control->enabled = false;
  control->hilite = kControlNoPart;
  Changed(*control);
  return noErr;
}

Boolean IsControlEnabled(HIViewRef control) { return Live(control) != nullptr && control->enabled; }

OSErr ActivateControl(HIViewRef control) {
  if (Live(control) == nullptr) {
    return OSErr(errInvalidControl);
  }
  control->active = true;
  Changed(*control);
  return noErr;
}

OSErr DeactivateControl(HIViewRef control) {
  if (Live(control) == nullptr) {
    return OSErr(errInvalidControl);
  }
  control->active = false;
  control->hilite = kControlNoPart;
  Changed(*control);
  return noErr;
}

Boolean IsControlActive(HIViewRef control) { return Live(control) != nullptr && control->active; }

void HiliteControl(HIViewRef control, ControlPartCode hiliteState) {
  if (Live(control) == nullptr) {
    return;
  }
  // The inactive part is a state and not a part to highlight, so it goes to DeactivateControl.
  // Other parts are stored but do not make an inactive control active again; GetControlHilite
  // keeps reporting the inactive part until ActivateControl is called.
  if (hiliteState == kControlInactivePart) {
    DeactivateControl(control);
    return;
  }
  control->hilite = hiliteState;
  Changed(*control);
}

ControlPartCode GetControlHilite(HIViewRef control) {
  if (Live(control) == nullptr) {
    return kControlNoPart;
  }
  return control->active ? control->hilite : ControlPartCode(kControlInactivePart);
}

OSStatus SetControlDefaultButton(HIViewRef control, Boolean isDefault) {
  if (Live(control) == nullptr) {
    return errInvalidControl;
  }
  if (control->kind != kControlKindPushButton) {
    return errDataNotSupported;
  }
  control->isDefault = isDefault;
  Changed(*control);
  return noErr;
}

void Draw1Control(HIViewRef control) {
  if (Live(control) != nullptr) {
    // Items may have been changed in the menu since the last sync, so a popup copies them again
    // before it is drawn.
    if (control->kind == kControlKindPopupButton) {
      QtControls::SyncPopupMenu(*control);
    }
    Changed(*control);
    if (control->widget) {
      // repaint draws at once, while update would wait for the event loop. The test above covers a
      // widget that Qt has already destroyed.
      control->widget->repaint();
    }
  }
}
