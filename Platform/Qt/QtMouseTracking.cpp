// Mouse tracking loops and old-style event records.
#include <iterator>

#include "Platform/Qt/QtToolboxInternal.h"

namespace {

// What the polling and the tracking calls wait for. A mouse down is not among them.
constexpr EventTypeSpec kTrackedTypes[] = {
    {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseDragged},
    {kEventClassMouse, kEventMouseMoved},
};

// Reads one parameter whose C++ type must fit the parameter type asked for. The callers below set
// a default first and ignore the result, since a parameter may be missing.
template <typename T>
bool Get(EventRef event, EventParamName name, EventParamType type, T* value) {
  return GetEventParameter(event, name, type, nullptr, sizeof(T), nullptr, value) == noErr;
}

// The loop that a tracking call runs may update windows and fire timers, which draw and leave the current port
// focused elsewhere; the caller's port and its drawing state are put back afterwards, so that the point comes
// in the caller's local coordinates and its drawing goes on as it was focused.
class StKeepDrawingState {
 public:
  StKeepDrawingState() {
    GetPort(&mPort);
    // With no live port to keep, the null pointer tells the destructor to do nothing.
    if (!QtToolbox::IsLivePort(mPort)) {
      mPort = nullptr;
      return;
    }
    // These fields are the drawing state alone. The image is not among them, so whatever the loop
    // draws into the port stays.
    mOrigin = mPort->origin;
    mClip = mPort->clip;
    mPen = mPort->pen;
    mPenHidden = mPort->penHidden;
    mBackPattern = mPort->backPattern;
    mForeColour = mPort->foreColour;
    mBackColour = mPort->backColour;
    mTextFont = mPort->textFont;
    mTextSize = mPort->textSize;
    mTextFace = mPort->textFace;
    mTextMode = mPort->textMode;
  }
  ~StKeepDrawingState() {
    // The loop may have disposed of the port, so it is looked up again before anything is written
    // to it.
    if (mPort == nullptr || !QtToolbox::IsLivePort(mPort)) {
      return;
    }
    SetPort(mPort);
    mPort->origin = mOrigin;
    mPort->clip = mClip;
    mPort->pen = mPen;
    mPort->penHidden = mPenHidden;
    mPort->backPattern = mBackPattern;
    mPort->foreColour = mForeColour;
    mPort->backColour = mBackColour;
    mPort->textFont = mTextFont;
    mPort->textSize = mTextSize;
    mPort->textFace = mTextFace;
    mPort->textMode = mTextMode;
  }
  // A copy would put the same state back a second time, at a later moment.
  StKeepDrawingState(const StKeepDrawingState&) = delete;
  StKeepDrawingState& operator=(const StKeepDrawingState&) = delete;

 private:
  GrafPtr mPort = nullptr;
  Point mOrigin;
  QRegion mClip;
  PenState mPen;
  int mPenHidden = 0;
  Pattern mBackPattern;
  RGBColor mForeColour;
  RGBColor mBackColour;
  SInt16 mTextFont = 0;
  SInt16 mTextSize = 0;
  Style mTextFace = normal;
  SInt16 mTextMode = srcOr;
};

// One pass of the loop that takes the next mouse move or drag queued before a mouse up, so that a tracking
// loop sees every step. True while the button is down.
bool PollButton(bool takeMouseUp) {
  const StKeepDrawingState keep;
  EventRef event = nullptr;
  // The event is only looked at here and stays in the queue, because a mouse up may have to be
  // left there for a later call.
  if (ReceiveNextEvent(std::size(kTrackedTypes), kTrackedTypes, kEventDurationNoWait, false, &event) != noErr ||
      event == nullptr) {
    // With nothing queued, the button state recorded so far is the answer.
    return QtToolbox::Input().buttonDown;
  }
  const bool up = GetEventKind(event) == kEventMouseUp;
  // Button and StillDown leave the mouse up queued and go on returning false until another call
  // takes it.
  if (up && !takeMouseUp) {
    return false;
  }
  // Our own reference keeps the event alive after it leaves the queue; it is given back once the
  // event has been noted.
  RetainEvent(event);
  RemoveEventFromQueue(GetMainEventQueue(), event);
  QtToolbox::NoteEvent(event);
  if (up) {
    QtToolbox::Input().captureWindow = nullptr;
  }
  ReleaseEvent(event);
  return !up && QtToolbox::Input().buttonDown;
}

// GlobalToLocal works on the current port, so the given one is made current for the conversion and
// the former one put back. A null port means the current one.
Point LocalTo(GrafPtr port, Point global) {
  GrafPtr saved = nullptr;
  GetPort(&saved);
  if (port != nullptr) {
    SetPort(port);
  }
  GlobalToLocal(&global);
  SetPort(saved);
  return global;
}

}  // namespace

Boolean Button() { return PollButton(false); }

Boolean StillDown() { return PollButton(false); }

// Unlike Button and StillDown, this takes the mouse up out of the queue, so no later call meets it
// again.
Boolean WaitMouseUp() { return PollButton(true); }

// Reports the last recorded position, converted to the current port's coordinates, without asking
// the system for a new one.
void GetMouse(Point* localWhere) {
  *localWhere = QtToolbox::Input().mouse;
  GlobalToLocal(localWhere);
}

void GetGlobalMouse(Point* globalWhere) { *globalWhere = QtToolbox::Input().mouse; }

OSStatus TrackMouseLocation(GrafPtr port, Point* outPoint, MouseTrackingResult* outResult) {
  return TrackMouseLocationWithOptions(port, 0, kEventDurationForever, outPoint, nullptr, outResult);
}

// Waits for the next mouse event and reports what happened, where, and with which modifiers. A
// timeout is not an error: it returns noErr with a result of its own.
OSStatus TrackMouseLocationWithOptions(GrafPtr port, OptionBits /*options*/, EventTimeout timeout, Point* outPoint,
                                       UInt32* outModifiers, MouseTrackingResult* outResult) {
  QtToolbox::InputState& input = QtToolbox::Input();
  MouseTrackingResult result = kMouseTrackingTimedOut;
  EventRef event = nullptr;
  // Without the button down and nothing queued, nothing could ever end the wait: report the release.
  const EventTimeout wait = input.buttonDown ? timeout : kEventDurationNoWait;
  OSStatus status = noErr;
  {
    // The block ends before the point is converted, so the port's origin is already back in place
    // by then.
    const StKeepDrawingState keep;
    // The event is pulled from the queue here, so it has to be released below.
    status = ReceiveNextEvent(std::size(kTrackedTypes), kTrackedTypes, wait, true, &event);
  }
  if (status == noErr && event != nullptr) {
    QtToolbox::NoteEvent(event);
    switch (GetEventKind(event)) {
      case kEventMouseUp:
        result = kMouseTrackingMouseUp;
        input.captureWindow = nullptr;
        break;
      case kEventMouseDragged: result = kMouseTrackingMouseDragged; break;
      default: result = kMouseTrackingMouseMoved; break;
    }
    ReleaseEvent(event);
  } else if (status == eventLoopTimedOutErr && !input.buttonDown) {
    // The button state is read again after the wait. If it is up and no event came, the caller is
    // told of a release, so that its loop can end.
    result = kMouseTrackingMouseUp;
  } else if (status != eventLoopTimedOutErr) {
    // Real errors return before the outputs are written.
    return status;
  }
  if (outPoint != nullptr) {
    *outPoint = LocalTo(port, input.mouse);
  }
  if (outModifiers != nullptr) {
    *outModifiers = input.modifiers;
  }
  if (outResult != nullptr) {
    *outResult = result;
  }
  return noErr;
}

// Translates presses, releases, keys, window updates and activations. Other events have no
// old-style counterpart here and give false.
Boolean ConvertEventRefToEventRecord(EventRef event, EventRecord* outRecord) {
  if (event == nullptr || outRecord == nullptr) {
    return false;
  }
  // The record is built on the side and copied at the end, so a false result leaves the caller's
  // record as it was.
  EventRecord record;
  // Event times are in seconds and the record counts sixtieths: 2.5 seconds become 150.
  record.when = UInt32(GetEventTime(event) * 60.0);
  // Position and modifiers start from the recorded input state; the event's own values replace
  // them where it carries any.
  record.where = QtToolbox::Input().mouse;
  UInt32 modifiers = QtToolbox::Input().modifiers;
  Get(event, kEventParamKeyModifiers, typeUInt32, &modifiers);
  Get(event, kEventParamMouseLocation, typeQDPoint, &record.where);
  const EventKind kind = GetEventKind(event);
  switch (GetEventClass(event)) {
    case kEventClassMouse:
      if (kind != kEventMouseDown && kind != kEventMouseUp) {
        return false;
      }
      record.what = kind == kEventMouseDown ? mouseDown : mouseUp;
      if (kind == kEventMouseUp) {
        // In the old records this bit is set while the button is up, hence for a release and not
        // for a press. The key events below follow the same rule.
        modifiers |= btnState;
      }
      break;
    case kEventClassKeyboard: {
      if (kind != kEventRawKeyDown && kind != kEventRawKeyRepeat && kind != kEventRawKeyUp) {
        return false;
      }
      record.what = kind == kEventRawKeyDown ? keyDown : kind == kEventRawKeyUp ? keyUp : autoKey;
      UInt8 charCode = 0;
      UInt32 keyCode = 0;
      Get(event, kEventParamKeyMacCharCodes, typeChar, &charCode);
      Get(event, kEventParamKeyCode, typeUInt32, &keyCode);
      // The character is in the low byte and the key code in the next: key code 0x24 with
      // character 0x0D gives 0x240D.
      record.message = ((keyCode & 0xFF) << 8) | charCode;
      if (!QtToolbox::Input().buttonDown) {
        modifiers |= btnState;
      }
      break;
    }
    case kEventClassWindow: {
      WindowRef window = nullptr;
      Get(event, kEventParamDirectObject, typeWindowRef, &window);
      if (kind == kEventWindowUpdate || kind == kEventWindowDrawContent) {
        record.what = updateEvt;
      } else if (kind == kEventWindowActivated || kind == kEventWindowDeactivated) {
        record.what = activateEvt;
        if (kind == kEventWindowActivated) {
          // Activation and deactivation share one event type, and this bit is what tells them
          // apart.
          modifiers |= activeFlag;
        }
      } else {
        return false;
      }
      record.message = GetWindowEventMessage(window);
      break;
    }
    default: return false;
  }
  record.modifiers = UInt16(modifiers);
  *outRecord = record;
  return true;
}
