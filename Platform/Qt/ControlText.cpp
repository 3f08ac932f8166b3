// Text editing in edit texts and text views: keyboard focus, selection, keys and input-method text.
#include <QPlainTextEdit>
#include <QTextCursor>

#include "Platform/Qt/ControlInternal.h"
#include "Platform/Toolbox/TextEncoding.h"

namespace {

// These two ranges open a double-byte character in Shift-JIS. The bytes between them stand alone,
// so 0xB1, a half-width katakana, is typed at once while 0x82 waits for a second byte.
bool IsShiftJISLead(UInt8 byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool JapaneseScript() { return GetApplicationTextEncoding() == kTextEncodingMacJapanese; }

// Limits and offsets given by callers count bytes in the system script, while the record counts
// UTF-16 units; this function links the two.
std::size_t ByteLength(const QString& text) { return QtControls::ToSystem(text).size(); }

// UTF-16 position of a byte offset: the first character boundary at or after it.
int PositionOfByte(const QString& text, SInt32 byteOffset) {
  if (byteOffset <= 0) {
    return 0;
  }
  // Measures each prefix in turn. For an ASCII letter followed by a two-byte character the
  // prefixes take 0, 1 and 3 bytes, so offset 2 gives position 2, behind the second character. An
  // offset past the end gives the end.
  for (int position = 0; position < text.size(); ++position) {
    if (ByteLength(text.left(position)) >= std::size_t(byteOffset)) {
      return position;
    }
  }
  return int(text.size());
}

// Gate for key and input-method text: null unless the control is live, of a text kind, enabled and
// active. Read-only controls pass, since they still allow moving and selecting; the callers check
// that flag themselves.
OpaqueHIViewRef* EditableText(HIViewRef control) {
  OpaqueHIViewRef* record = QtControls::Live(control);
  if (record == nullptr || !QtControls::IsTextKind(record->kind) || !record->enabled || !record->active) {
    return nullptr;
  }
  return record;
}

void Changed(OpaqueHIViewRef& control) {
  QtControls::Refresh(control);
  // Keep this call last. The record is complete by then, and the key functions do not read it
  // afterwards, as the procedure is the program's own code and could change or dispose of the
  // control.
  QtControls::NotifyChanged(control, kControlEditTextPart);
}

// Types the text at the selection, as much of it as the byte limit allows.
void Insert(OpaqueHIViewRef& control, QString typed) {
  const QString before = control.text.left(control.selStart);
  const QString after = control.text.mid(control.selEnd);
  if (control.maxLength > 0) {
    // Measures the whole resulting text and drops typed characters from the end, surrogate pairs
    // as a whole. With a limit of 5, the text abcd and xy typed behind it, 6 bytes are too many,
    // so only x goes in.
    while (!typed.isEmpty() && ByteLength(before + typed + after) > std::size_t(control.maxLength)) {
      typed.chop(typed.size() >= 2 && typed.back().isLowSurrogate() ? 2 : 1);
    }
    // With nothing left to insert and no selection there is no change to report. With a selection
    // the function goes on, and the selected text is deleted.
    if (typed.isEmpty() && control.selStart == control.selEnd) {
      return;
    }
  }
  control.text = before + typed + after;
  control.selStart = control.selEnd = int(before.size() + typed.size());
  Changed(control);
}

void DeleteSelection(OpaqueHIViewRef& control) {
  control.text.remove(control.selStart, control.selEnd - control.selStart);
  control.selEnd = control.selStart;
  Changed(control);
}

// One character back or forward from a position, keeping surrogate pairs whole.
int Step(const QString& text, int position, int direction) {
  if (direction < 0) {
    if (position <= 0) {
      return 0;
    }
    return position >= 2 && text[position - 1].isLowSurrogate() ? position - 2 : position - 1;
  }
  if (position >= text.size()) {
    return int(text.size());
  }
  return text[position].isHighSurrogate() && position + 1 < text.size() ? position + 2 : position + 1;
}

void MoveCaret(OpaqueHIViewRef& control, int position, bool extend, int anchor) {
  if (extend) {
    control.selStart = std::min(anchor, position);
    control.selEnd = std::max(anchor, position);
  } else {
    control.selStart = control.selEnd = position;
  }
  QtControls::Refresh(control);
}

// The position one line up or down in a text view, as its widget lays the text out.
int LinePosition(OpaqueHIViewRef& control, int from, bool down) {
  auto* view = qobject_cast<QPlainTextEdit*>(control.widget.data());
  if (view == nullptr) {
    return down ? int(control.text.size()) : 0;
  }
  QTextCursor cursor(view->document());
  // characterCount includes the final paragraph mark, so one less is the last position a cursor
  // can take. The cut matters when the given position lies beyond the widget's document.
  cursor.setPosition(std::min(from, view->document()->characterCount() - 1));
  cursor.movePosition(down ? QTextCursor::Down : QTextCursor::Up);
  // A cursor that did not move is already on the first or last line; Up then goes to the start of
  // the text and Down to its end.
  return cursor.position() == from ? (down ? int(control.text.size()) : 0) : cursor.position();
}

ControlPartCode MovementKey(OpaqueHIViewRef& control, UInt8 charCode, bool extend) {
  // The end of the selection that moves is the one the key points to; the other stays as the anchor.
  const bool forward = charCode == kRightArrowCharCode || charCode == kDownArrowCharCode || charCode == kEndCharCode;
  const int moving = forward ? control.selEnd : control.selStart;
  const int anchor = forward ? control.selStart : control.selEnd;
  int position = moving;
  switch (charCode) {
    case kLeftArrowCharCode:
      // Without Shift, an arrow collapses a selection to the side it points to: with 2 to 5
      // selected, Left puts the caret at 2 and Right at 5. With Shift, Right extends the same
      // selection to 2 to 6.
      position = !extend && control.selStart != control.selEnd ? control.selStart : Step(control.text, moving, -1);
      break;
    case kRightArrowCharCode:
      position = !extend && control.selStart != control.selEnd ? control.selEnd : Step(control.text, moving, +1);
      break;
    case kUpArrowCharCode:
      position = control.kind == kControlKindTextView ? LinePosition(control, moving, false) : 0;
      break;
    case kDownArrowCharCode:
      position = control.kind == kControlKindTextView ? LinePosition(control, moving, true) : int(control.text.size());
      break;
    case kHomeCharCode: position = 0; break;
    default: position = int(control.text.size()); break;
  }
  MoveCaret(control, position, extend, anchor);
  return kControlEditTextPart;
}

}  // namespace

// ---- Focus ----------------------------------------------------------------------------------------------

OSErr SetKeyboardFocus(WindowRef window, HIViewRef control, ControlFocusPart part) {
  if (part == kControlFocusNoPart) {
    return ClearKeyboardFocus(window);
  }
  OpaqueHIViewRef* record = QtControls::Live(control);
  // Checked before the old focus is touched, so a refused request leaves the focus where it was.
  if (record == nullptr || record->window != window || !QtControls::IsTextKind(record->kind)) {
    return OSErr(errCouldntSetFocus);
  }
  // The others lose the focus first, which keeps at most one focused control per window. Their
  // half-typed lead bytes go with it.
  for (HIViewRef other : QtControls::ControlsOf(window)) {
    if (other != control && other->focused) {
      other->focused = false;
      other->pendingLead.clear();
      QtControls::Refresh(*other);
    }
  }
  record->focused = true;
  QtControls::Refresh(*record);
  return noErr;
}

OSErr GetKeyboardFocus(WindowRef window, HIViewRef* outControl) {
  if (outControl == nullptr) {
    return paramErr;
  }
  *outControl = nullptr;
  for (HIViewRef control : QtControls::ControlsOf(window)) {
    if (control->focused) {
      *outControl = control;
    }
  }
  return noErr;
}

OSErr ClearKeyboardFocus(WindowRef window) {
  for (HIViewRef control : QtControls::ControlsOf(window)) {
    if (control->focused) {
      control->focused = false;
      control->pendingLead.clear();
      QtControls::Refresh(*control);
    }
  }
  return noErr;
}

// ---- Selection ------------------------------------------------------------------------------------------

OSStatus SetControlEditTextSelection(HIViewRef control, SInt32 selStart, SInt32 selEnd) {
  OpaqueHIViewRef* record = QtControls::Live(control);
  if (record == nullptr) {
    return errInvalidControl;
  }
  if (!QtControls::IsTextKind(record->kind)) {
    return errDataNotSupported;
  }
  const int start = PositionOfByte(record->text, selStart);
  const int end = PositionOfByte(record->text, selEnd);
  // Callers may give the ends in either order; inserting and deleting rely on selStart not being
  // above selEnd.
  record->selStart = std::min(start, end);
  record->selEnd = std::max(start, end);
  QtControls::Refresh(*record);
  return noErr;
}

OSStatus GetControlEditTextSelection(HIViewRef control, SInt32* selStart, SInt32* selEnd) {
  OpaqueHIViewRef* record = QtControls::Live(control);
  if (record == nullptr) {
    return errInvalidControl;
  }
  if (!QtControls::IsTextKind(record->kind)) {
    return errDataNotSupported;
  }
  if (selStart != nullptr) {
    *selStart = SInt32(ByteLength(record->text.left(record->selStart)));
  }
  if (selEnd != nullptr) {
    *selEnd = SInt32(ByteLength(record->text.left(record->selEnd)));
  }
  return noErr;
}

// ---- Keys -----------------------------------------------------------------------------------------------

ControlPartCode HandleControlKey(HIViewRef control, SInt16 keyCode, SInt16 charCode, EventModifiers modifiers) {
  OpaqueHIViewRef* record = EditableText(control);
  if (record == nullptr) {
    return kControlNoPart;
  }
  const auto character = UInt8(charCode);
  const bool extend = (modifiers & shiftKey) != 0;
  if ((modifiers & cmdKey) != 0) {
    if (character == 'a' || character == 'A') {
      record->selStart = 0;
      record->selEnd = int(record->text.size());
      QtControls::Refresh(*record);
      return kControlEditTextPart;
    }
    return kControlNoPart;
  }
  // Comes before the switch because a trail byte can have the code of an ordinary character, such
  // as 0x41 for A. Arrows and control codes lie below 0x40 and 0x7F is delete, so these drop the
  // lead byte and then do their usual work.
  if (!record->pendingLead.empty()) {
    // The trail byte of a double-byte character completes it; anything else drops the lone lead byte.
    std::string pair = record->pendingLead;
    record->pendingLead.clear();
    if (character >= 0x40 && character != 0x7F) {
      if (!record->readOnly) {
        pair.push_back(char(character));
        Insert(*record, QtControls::FromSystem(pair));
      }
      return kControlEditTextPart;
    }
  }
  switch (character) {
    case kLeftArrowCharCode:
    case kRightArrowCharCode:
    case kUpArrowCharCode:
    case kDownArrowCharCode:
    case kHomeCharCode:
    case kEndCharCode: return MovementKey(*record, character, extend);
    case kBackspaceCharCode:
    case kDeleteCharCode:
      if (record->readOnly) {
        return kControlNoPart;
      }
      // With only a caret, the key first selects the neighbouring character, so both cases end in
      // DeleteSelection. At the edge of the text Step does not move, the selection stays empty and
      // no change is reported.
      if (record->selStart == record->selEnd) {
        const bool forward = character == kDeleteCharCode || keyCode == kVK_ForwardDelete;
        if (forward) {
          record->selEnd = Step(record->text, record->selEnd, +1);
        } else {
          record->selStart = Step(record->text, record->selStart, -1);
        }
      }
      if (record->selStart != record->selEnd) {
        DeleteSelection(*record);
      }
      return kControlEditTextPart;
    case kReturnCharCode:
      if (record->kind != kControlKindTextView || record->readOnly) {
        return kControlNoPart;
      }
      Insert(*record, QString(QChar('\r')));
      return kControlEditTextPart;
    default: break;
  }
  if (character < kSpaceCharCode || record->readOnly) {
    return kControlNoPart;
  }
  if (JapaneseScript() && IsShiftJISLead(character)) {
    record->pendingLead.assign(1, char(character));
    return kControlEditTextPart;
  }
  Insert(*record, QtControls::FromSystem(std::string(1, char(character))));
  return kControlEditTextPart;
}

OSStatus HandleControlTextInput(HIViewRef control, const UniChar* text, UInt32 count) {
  OpaqueHIViewRef* record = EditableText(control);
  if (record == nullptr) {
    return errInvalidControl;
  }
  if (text == nullptr && count > 0) {
    return paramErr;
  }
  if (record->readOnly) {
    return noErr;
  }
  // Input-method text brings whole characters; a lead byte still waiting here would join a later
  // key.
  record->pendingLead.clear();
  Insert(*record, QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qsizetype(count)));
  return noErr;
}
