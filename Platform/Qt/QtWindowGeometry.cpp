// Window bounds: content and structure, frame parts, moving, sizing, positioning and hit testing.
#include <QMenuBar>

#include <algorithm>

#include "Platform/Qt/QtToolboxInternal.h"
#include "Platform/Qt/QtWindowWidget.h"
#include "Platform/WindowLayer/Screen.h"

namespace {

// Derives every part of a window's frame from one stored value, the content rectangle in global
// coordinates, and changes that rectangle on request. Title bar and menu bar are stacked above the
// content, and the boxes, grow box and proxy icon are computed from there at each call, so nothing
// has to be kept in step. Moving, sizing and positioning all end in SetContent, which updates the
// record, then the port, then the native widget, and then tells the window's event target. A
// change that comes from the desktop takes the same path but leaves the widget alone and queues
// its event. FindWindow uses the same part rectangles to turn a point into a part code.
constexpr SInt16 kBoxSize = 12;   // close, zoom and collapse boxes in the title bar
constexpr SInt16 kGrowSize = 15;  // the grow box in the content's bottom right corner
constexpr SInt16 kCascadeStep = 20;

// Classes that fall to the default have a title bar of height 0, so their structure starts at the
// menu bar, or at the content when there is none.
SInt16 TitleBarHeight(WindowClass windowClass) {
  switch (windowClass) {
    case kDocumentWindowClass:
    case kMovableModalWindowClass:
    case kMovableAlertWindowClass: return 22;
    case kFloatingWindowClass:
    case kUtilityWindowClass: return 16;
    default: return 0;
  }
}

// Takes the size hint, not the bar's current height, so the answer does not depend on the bar
// having been laid out. The pointer is a QPointer, so a deleted bar counts as none.
SInt16 MenuBarHeight(const OpaqueWindowPtr& window) {
  return window.menuBar ? SInt16(window.menuBar->sizeHint().height()) : SInt16(0);
}

// The title bar is the top strip of the structure, and a menu bar lies between it and the content.
// With content top 100 and a menu bar of 24, a document window's structure starts at 100 - 22 - 24
// = 54, the title bar takes 54 to 76 and the menu bar 76 to 100.
Rect TitleBar(const OpaqueWindowPtr& window) {
  const Rect structure = QtToolbox::StructureOf(window);
  return Rect{structure.top, structure.left, SInt16(structure.top + TitleBarHeight(window.windowClass)),
              structure.right};
}

// The n-th box from the title bar's left (0 close, 1 collapse, 2 zoom).
Rect TitleBox(const OpaqueWindowPtr& window, int n) {
  const Rect bar = TitleBar(window);
  // Centres the box vertically: 5 pixels below the top of a 22 pixel bar, 2 below that of a 16
  // pixel bar.
  const SInt16 top = SInt16(bar.top + (bar.bottom - bar.top - kBoxSize) / 2);
  // Boxes 0, 1 and 2 start 8, 28 and 48 pixels from the bar's left edge.
  const SInt16 left = SInt16(bar.left + 8 + n * (kBoxSize + 8));
  return Rect{top, left, SInt16(top + kBoxSize), SInt16(left + kBoxSize)};
}

// A 16 pixel square left of the bar's middle. In a bar from 0 to 400 the centre is 200 and the
// icon spans 120 to 136. Without a proxy the rectangle is empty, which callers can hit test
// without asking first.
Rect ProxyIcon(const OpaqueWindowPtr& window) {
  if (!window.hasProxyFile && !window.hasProxyType) {
    return Rect{};
  }
  const Rect bar = TitleBar(window);
  const SInt16 centre = SInt16((bar.left + bar.right) / 2);
  const SInt16 top = SInt16(bar.top + (bar.bottom - bar.top - 16) / 2);
  return Rect{top, SInt16(centre - 80), SInt16(top + 16), SInt16(centre - 64)};
}

// This box lies inside the content, so hit testing has to try it before the content. It is empty
// for a window that cannot be resized.
Rect GrowBox(const OpaqueWindowPtr& window) {
  if ((window.attributes & kWindowResizableAttribute) == 0) {
    return Rect{};
  }
  const Rect& c = window.content;
  return Rect{SInt16(c.bottom - kGrowSize), SInt16(c.right - kGrowSize), c.bottom, c.right};
}

SInt16 Width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 Height(const Rect& r) { return SInt16(r.bottom - r.top); }

// Reads the current bounds from the record, so the record must hold the new content before this is
// called. A sent event runs its handlers before the call returns; a posted one is handled later
// and therefore carries its target with it.
void SendBoundsChanged(OpaqueWindowPtr& window, const Rect& previous, UInt32 attributes, bool post) {
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanged, 0, kEventAttributeNone, &event);
  WindowRef ref = &window;
  SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof(ref), &ref);
  SetEventParameter(event, kEventParamAttributes, typeUInt32, sizeof(attributes), &attributes);
  SetEventParameter(event, kEventParamPreviousBounds, typeQDRectangle, sizeof(previous), &previous);
  SetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, sizeof(window.content), &window.content);
  if (post) {
    SetEventParameter(event, kEventParamPostTarget, typeEventTargetRef, sizeof(window.target), &window.target);
    PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  } else {
    SendEventToEventTarget(event, window.target);
  }
  ReleaseEvent(event);
}

// Takes new content bounds; false when nothing changed.
bool SetContent(OpaqueWindowPtr& window, const Rect& content, UInt32 userAttributes, bool post) {
  // An inverted rectangle becomes an empty one at its top left: left 100 with right 80 gives right
  // 100.
  Rect bounds = content;
  bounds.right = std::max(bounds.right, bounds.left);
  bounds.bottom = std::max(bounds.bottom, bounds.top);
  // A native window that reports the bounds the record already has ends here, without an event.
  if (bounds == window.content) {
    return false;
  }
  const Rect previous = window.content;
  window.content = bounds;
  UInt32 attributes = userAttributes;
  if (previous.left != bounds.left || previous.top != bounds.top) {
    attributes |= kWindowBoundsChangeOriginChanged;
  }
  // A mere move keeps the port and its update region, as both are in coordinates relative to the
  // content. A new size marks the whole image for redrawing, even though the resize keeps the old
  // pixels.
  if (Width(previous) != Width(bounds) || Height(previous) != Height(bounds)) {
    attributes |= kWindowBoundsChangeSizeChanged;
    QtToolbox::ResizePortImage(*window.port, Width(bounds), Height(bounds));
    window.update = QRegion(QtToolbox::ImageRect(*window.port));
  }
  // A posted change started at the native window, which is already in place; setting its geometry
  // again would work against the desktop's own move.
  if (!post) {
    QtToolbox::PlaceWidget(window);
  }
  // Comes last, so that handlers find record, port and widget already at the new bounds.
  SendBoundsChanged(window, previous, attributes, post);
  return true;
}

Rect AvailableBounds() {
  Rect available;
  GetAvailableWindowPositioningBounds(GetMainDevice(), &available);
  return available;
}

// Keeps a structure rectangle on the screen where it fits; a larger one keeps its top left visible.
Rect Pin(Rect structure, const Rect& available) {
  const SInt16 width = Width(structure);
  const SInt16 height = Height(structure);
  // The minimum is taken first and the maximum last, so the left edge wins when the window is too
  // wide. With 0 to 1024 available, a width of 400 at 900 moves to 624, while a width of 1200
  // gives -176 and ends at 0. The top works the same way.
  const SInt16 left =
      std::max<SInt16>(available.left, std::min<SInt16>(structure.left, SInt16(available.right - width)));
  const SInt16 top =
      std::max<SInt16>(available.top, std::min<SInt16>(structure.top, SInt16(available.bottom - height)));
  return Rect{top, left, SInt16(top + height), SInt16(left + width)};
}

// The alert position leaves a third of the free height above the window instead of half. In a
// frame 900 high, a window 300 high goes to 200 rather than 300. A window larger than the frame
// gets a negative offset, which Pin corrects afterwards.
Rect CentreIn(const Rect& structure, const Rect& frame, bool alertPosition) {
  const SInt16 width = Width(structure);
  const SInt16 height = Height(structure);
  const SInt16 left = SInt16(frame.left + (Width(frame) - width) / 2);
  const SInt16 top = SInt16(frame.top + (Height(frame) - height) / (alertPosition ? 3 : 2));
  return Rect{top, left, SInt16(top + height), SInt16(left + width)};
}

}  // namespace

namespace QtToolbox {

// The top is the one side with any thickness, so content and structure share their left, right and
// bottom edges. StructureOf adds these widths and SetWindowBounds takes them off again; both must
// use this function to stay inverse to each other.
Rect FrameWidths(const OpaqueWindowPtr& window) {
  return Rect{SInt16(TitleBarHeight(window.windowClass) + MenuBarHeight(window)), 0, 0, 0};
}

Rect StructureOf(const OpaqueWindowPtr& window) {
  const Rect widths = FrameWidths(window);
  return Rect{SInt16(window.content.top - widths.top), SInt16(window.content.left - widths.left),
              SInt16(window.content.bottom + widths.bottom), SInt16(window.content.right + widths.right)};
}

// The widget covers the menu bar and the content but not the title bar. With content top 100 and a
// menu bar of 24 it starts at 76 and is 24 higher than the content. The placing flag is up during
// both calls, which sets these changes apart from moves made by the desktop.
void PlaceWidget(OpaqueWindowPtr& window) {
  if (!window.widget) {
    return;
  }
  const SInt16 menuBar = MenuBarHeight(window);
  window.widget->SetPlacing(true);
  window.widget->setGeometry(window.content.left, window.content.top - menuBar, Width(window.content),
                             Height(window.content) + menuBar);
  window.widget->Relayout();
  window.widget->SetPlacing(false);
}

// Expects the content without the menu bar. The change is marked as a user's drag and its event is
// posted, so handlers run from the event queue and not inside the native notification.
void NativeBoundsChanged(OpaqueWindowPtr& window, const Rect& content) {
  SetContent(window, content, kWindowBoundsChangeUserDrag, true);
}

}  // namespace QtToolbox

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || globalBounds == nullptr) {
    return errInvalidWindowRef;
  }
  switch (regionCode) {
    case kWindowStructureRgn: *globalBounds = QtToolbox::StructureOf(*record); return noErr;
    case kWindowContentRgn:
    case kWindowGlobalPortRgn: *globalBounds = record->content; return noErr;
    case kWindowTitleBarRgn:
    case kWindowDragRgn: *globalBounds = TitleBar(*record); return noErr;
    case kWindowGrowRgn: *globalBounds = GrowBox(*record); return noErr;
    case kWindowTitleProxyIconRgn: *globalBounds = ProxyIcon(*record); return noErr;
    // A window without a close box gives an empty rectangle and noErr, not an error.
    case kWindowCloseBoxRgn:
      *globalBounds = (record->attributes & kWindowCloseBoxAttribute) != 0 ? TitleBox(*record, 0) : Rect{};
      return noErr;
    default: return errWindowRegionCodeInvalid;
  }
}

OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, const Rect* globalBounds) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || globalBounds == nullptr) {
    return errInvalidWindowRef;
  }
  Rect content = *globalBounds;
  // Takes the frame off to get the content: for a document window without a menu bar, a structure
  // top of 100 becomes a content top of 122. A structure lower than its frame gives an inverted
  // content, which SetContent turns into height 0.
  if (regionCode == kWindowStructureRgn) {
    const Rect widths = QtToolbox::FrameWidths(*record);
    content.top = SInt16(content.top + widths.top);
    content.left = SInt16(content.left + widths.left);
    content.bottom = SInt16(content.bottom - widths.bottom);
    content.right = SInt16(content.right - widths.right);
  } else if (regionCode != kWindowContentRgn && regionCode != kWindowGlobalPortRgn) {
    // The other parts follow from the content and cannot be set by themselves.
    return errWindowRegionCodeInvalid;
  }
  SetContent(*record, content, 0, false);
  return noErr;
}

OSStatus GetWindowRegion(WindowRef window, WindowRegionCode regionCode, RgnHandle region) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || region == nullptr) {
    return errInvalidWindowRef;
  }
  // The update region is stored relative to the port's image and has to be shifted to global
  // coordinates. It may have any shape, so it cannot go through GetWindowBounds as the rectangular
  // parts do.
  if (regionCode == kWindowUpdateRgn) {
    region->region = record->update.translated(record->content.left, record->content.top);
    return noErr;
  }
  Rect bounds;
  const OSStatus status = GetWindowBounds(window, regionCode, &bounds);
  if (status == noErr) {
    RectRgn(region, &bounds);
  }
  return status;
}

OSStatus GetWindowStructureWidths(WindowRef window, Rect* outStructureWidths) {
  const OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr || outStructureWidths == nullptr) {
    return errInvalidWindowRef;
  }
  *outStructureWidths = QtToolbox::FrameWidths(*record);
  return noErr;
}

void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  Rect content = record->content;
  // The target is the top left of the content, not of the frame. Offsetting keeps the size, so the
  // port is not resized.
  OffsetRect(&content, SInt16(h - content.left), SInt16(v - content.top));
  SetContent(*record, content, 0, false);
  // Handlers of the bounds event have run by now and may have disposed of the window, so this
  // passes the reference, which SelectWindow looks up anew.
  if (front) {
    SelectWindow(window);
  }
}

void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean /*update*/) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return;
  }
  // The top left stays fixed, and a negative width or height ends as 0 in SetContent. The update
  // argument has no effect, as a changed size marks the whole port anyway.
  Rect content = record->content;
  content.right = SInt16(content.left + width);
  content.bottom = SInt16(content.top + height);
  SetContent(*record, content, 0, false);
}

OSStatus RepositionWindow(WindowRef window, WindowRef parentWindow, WindowPositionMethod method) {
  OpaqueWindowPtr* record = QtToolbox::LiveWindow(window);
  if (record == nullptr) {
    return errInvalidWindowRef;
  }
  const OpaqueWindowPtr* parent = QtToolbox::LiveWindow(parentWindow);
  // A hidden parent, or the window named as its own parent, counts as no parent, and the available
  // screen area takes its place.
  if (parent == record || (parent != nullptr && !parent->visible)) {
    parent = nullptr;
  }
  const Rect available = AvailableBounds();
  const Rect structure = QtToolbox::StructureOf(*record);
  // Stays as it is if the cascade finds no free corner; the window is then just pinned to the
  // screen.
  Rect placed = structure;
  switch (method) {
    case kWindowCenterOnParentWindow:
      placed = CentreIn(structure, parent != nullptr ? QtToolbox::StructureOf(*parent) : available, false);
      break;
    case kWindowAlertPositionOnParentWindow:
      placed = CentreIn(structure, parent != nullptr ? QtToolbox::StructureOf(*parent) : available, true);
      break;
    case kWindowCenterOnMainScreen:
    case kWindowCenterOnParentWindowScreen: placed = CentreIn(structure, available, false); break;
    case kWindowAlertPositionOnMainScreen:
    case kWindowAlertPositionOnParentWindowScreen: placed = CentreIn(structure, available, true); break;
    case kWindowCascadeOnParentWindow:
    case kWindowCascadeOnParentWindowScreen:
    case kWindowCascadeOnMainScreen: {
      Point start{available.top, available.left};
      if (parent != nullptr && method != kWindowCascadeOnMainScreen) {
        const Rect parentStructure = QtToolbox::StructureOf(*parent);
        start = Point{SInt16(parentStructure.top + kCascadeStep), SInt16(parentStructure.left + kCascadeStep)};
      }
      // The first step of the cascade that no other visible window's top left takes.
      for (int step = 0; step < 32; ++step) {
        const Point corner{SInt16(start.v + step * kCascadeStep), SInt16(start.h + step * kCascadeStep)};
        const bool taken = std::any_of(QtToolbox::WindowOrder().begin(), QtToolbox::WindowOrder().end(),
                                       [&](const OpaqueWindowPtr* other) {
                                         if (other == record || !other->visible) {
                                           return false;
                                         }
                                         const Rect s = QtToolbox::StructureOf(*other);
                                         return s.top == corner.v && s.left == corner.h;
                                       });
        if (!taken) {
          placed = Rect{corner.v, corner.h, SInt16(corner.v + Height(structure)), SInt16(corner.h + Width(structure))};
          break;
        }
      }
      break;
    }
    default: return paramErr;
  }
  placed = Pin(placed, available);
  // The placement was worked out for the whole frame, hence the structure code here.
  SetWindowBounds(window, kWindowStructureRgn, &placed);
  return noErr;
}

WindowPartCode FindWindow(Point globalPoint, WindowRef* outWindow) {
  if (outWindow != nullptr) {
    *outWindow = nullptr;
  }
  // The list runs front to back, so the first visible window that holds the point hides those
  // behind it.
  for (OpaqueWindowPtr* window : QtToolbox::WindowOrder()) {
    if (!window->visible) {
      continue;
    }
    const Rect structure = QtToolbox::StructureOf(*window);
    if (!PtInRect(globalPoint, &structure)) {
      continue;
    }
    if (outWindow != nullptr) {
      *outWindow = window;
    }
    // Tested before the content, which contains it.
    const Rect grow = GrowBox(*window);
    if (PtInRect(globalPoint, &grow)) {
      return inGrow;
    }
    if (PtInRect(globalPoint, &window->content)) {
      return inContent;
    }
    const Rect bar = TitleBar(*window);
    // Neither content nor title bar leaves the menu bar or another part of the structure.
    if (!PtInRect(globalPoint, &bar)) {
      return window->menuBar && globalPoint.v < window->content.top ? inMenuBar : inStructure;
    }
    const Rect close = TitleBox(*window, 0);
    // A box the window lacks is skipped, and its place in the bar then counts as drag area.
    if ((window->attributes & kWindowCloseBoxAttribute) != 0 && PtInRect(globalPoint, &close)) {
      return inGoAway;
    }
    const Rect collapse = TitleBox(*window, 1);
    if ((window->attributes & kWindowCollapseBoxAttribute) != 0 && PtInRect(globalPoint, &collapse)) {
      return inCollapseBox;
    }
    const Rect zoom = TitleBox(*window, 2);
    if ((window->attributes & kWindowFullZoomAttribute) != 0 && PtInRect(globalPoint, &zoom)) {
      return inZoomOut;
    }
    const Rect proxy = ProxyIcon(*window);
    if (PtInRect(globalPoint, &proxy)) {
      return inProxyIcon;
    }
    return inDrag;
  }
  return inNoWindow;
}
