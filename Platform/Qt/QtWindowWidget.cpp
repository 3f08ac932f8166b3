/*
 * Carries native input from Qt to the toolbox and the port's image from the toolbox to the screen.
 * Mouse, wheel, key and text input is turned into toolbox events that go through Post to the main
 * queue, so the Qt handler returns before the program reacts. Moves, resizes and minimizing done
 * by the desktop are passed to the window record instead. The widgets keep just a window reference
 * and look the record up through LiveWindow whenever they need its fields.
 */
#include "Platform/Qt/QtWindowWidget.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "Platform/Qt/QtKeys.h"
#include "Platform/Qt/QtToolboxInternal.h"

namespace {

// Uses up the caller's reference: the event must not be touched after this call.
void Post(EventRef event) {
  PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
  ReleaseEvent(event);
}

void PostKey(QKeyEvent* event, bool down) {
  SMacKey key;
  if (!MacKeyFromQt(*event, &key)) {
    // Ignoring a key that has no mapping lets Qt offer it to the parent widget.
    event->ignore();
    return;
  }
  event->accept();
  // Press and release of a modifier key post the same kind of event; the modifiers it carries tell
  // them apart, not the kind.
  if (key.modifierKey) {
    EventRef changed = nullptr;
    CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyModifiersChanged, 0, kEventAttributeNone, &changed);
    SetEventParameter(changed, kEventParamKeyModifiers, typeUInt32, sizeof(key.modifiers), &key.modifiers);
    Post(changed);
    return;
  }
  // Release is tested first, so auto-repeat matters for presses alone.
  const EventKind kind = !down ? kEventRawKeyUp : event->isAutoRepeat() ? kEventRawKeyRepeat : kEventRawKeyDown;
  // The local string keeps the UTF-16 buffer alive during the call below. Its size counts code
  // units, so a character outside the basic plane counts as 2.
  const QString text = event->text();
  Post(CreateKeyboardEvent(kind, key.charCode, key.keyCode, key.modifiers,
                           text.isEmpty() ? nullptr : reinterpret_cast<const UniChar*>(text.utf16()),
                           UInt32(text.size())));
}

}  // namespace

void PostWindowEvent(WindowRef window, EventKind kind) {
  EventRef event = nullptr;
  CreateEvent(nullptr, kEventClassWindow, kind, 0, kEventAttributeNone, &event);
  SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof(window), &window);
  Post(event);
}

// ---- Content --------------------------------------------------------------------------------------------

CQtContentWidget::CQtContentWidget(WindowRef window, QWidget* parent) : QWidget(parent), mWindow(window) {
  // Qt no longer erases the background before a paint, so paintEvent has to cover the widget with
  // the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Without tracking, Qt reports moves only while a button is held, and kEventMouseMoved would not
  // be posted.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void CQtContentWidget::paintEvent(QPaintEvent* /*event*/) {
  const OpaqueWindowPtr* window = QtToolbox::LiveWindow(mWindow);
  if (window == nullptr || !window->port) {
    return;
  }
  QPainter painter(this);
  // The image has the device pixels of the screen with the most: elsewhere it is scaled down smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, window->port->image.devicePixelRatio() != devicePixelRatioF());
  painter.drawImage(QPoint(0, 0), window->port->image);
}

// Adds the content's global corner to the rounded local position: with content.left 100, a local x
// of 20.6 gives 121. Point takes the vertical value first. For a dead window the corner is 0, 0.
Point CQtContentWidget::GlobalPoint(const QPointF& local) const {
  const OpaqueWindowPtr* window = QtToolbox::LiveWindow(mWindow);
  const Rect content = window != nullptr ? window->content : Rect{};
  return Point{SInt16(content.top + std::lround(local.y())), SInt16(content.left + std::lround(local.x()))};
}

void CQtContentWidget::PostMouse(EventKind kind, QMouseEvent* event, UInt32 clickCount) {
  // Anything but right or middle counts as primary, including the empty button of a move.
  const EventMouseButton button = event->button() == Qt::RightButton    ? kEventMouseButtonSecondary
                                  : event->button() == Qt::MiddleButton ? kEventMouseButtonTertiary
                                                                        : kEventMouseButtonPrimary;
  EventRef mouse = CreateMouseEvent(kind, GlobalPoint(event->position()), MacModifiersFromQt(event->modifiers()),
                                    button, clickCount);
  WindowRef window = mWindow;
  SetEventParameter(mouse, kEventParamWindowRef, typeWindowRef, sizeof(window), &window);
  Post(mouse);
  event->accept();
}

void CQtContentWidget::mousePressEvent(QMouseEvent* event) { PostMouse(kEventMouseDown, event, 1); }

// Qt sends this in place of the second press, so the count of 2 is not posted on top of another
// mouse-down.
void CQtContentWidget::mouseDoubleClickEvent(QMouseEvent* event) { PostMouse(kEventMouseDown, event, 2); }

void CQtContentWidget::mouseReleaseEvent(QMouseEvent* event) { PostMouse(kEventMouseUp, event, 1); }

void CQtContentWidget::mouseMoveEvent(QMouseEvent* event) {
  // buttons() gives the buttons held now; button() is empty for moves and could not tell a drag.
  PostMouse(event->buttons() != Qt::NoButton ? kEventMouseDragged : kEventMouseMoved, event, 0);
}

void CQtContentWidget::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for one notch of a common wheel, so a delta of 240 gives 2 steps. Each axis
  // gets its own event, and an axis with 0 steps posts none.
  const QPoint steps = event->angleDelta() / 120;
  const Point where = GlobalPoint(event->position());
  const UInt32 modifiers = MacModifiersFromQt(event->modifiers());
  if (steps.y() != 0) {
    Post(CreateMouseWheelEvent(where, modifiers, kEventMouseWheelAxisY, steps.y()));
  }
  if (steps.x() != 0) {
    Post(CreateMouseWheelEvent(where, modifiers, kEventMouseWheelAxisX, steps.x()));
  }
  event->accept();
}

void CQtContentWidget::keyPressEvent(QKeyEvent* event) { PostKey(event, true); }

void CQtContentWidget::keyReleaseEvent(QKeyEvent* event) { PostKey(event, false); }

void CQtContentWidget::inputMethodEvent(QInputMethodEvent* event) {
  const QString text = event->commitString();
  // While text is still being composed the commit string is empty, and nothing is posted until the
  // input method commits.
  if (!text.isEmpty()) {
    Post(CreateTextInputEvent(reinterpret_cast<const UniChar*>(text.utf16()), UInt32(text.size())));
  }
  event->accept();
}

QVariant CQtContentWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) {
    return true;
  }
  return QWidget::inputMethodQuery(query);
}

// ---- Window ---------------------------------------------------------------------------------------------

CQtWindowWidget::CQtWindowWidget(WindowRef window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), mWindow(window), mContent(new CQtContentWidget(window, this)) {
  // Closing must not delete the widget, since the window record decides how long it lives.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Focus given to the window goes on to the content, where keys and input methods are handled.
  setFocusProxy(mContent);
}

// Only schedules a paint, so several changes in a row can be merged into one; ShowContentNow
// paints before it returns.
void CQtWindowWidget::ContentChanged() { mContent->update(); }

void CQtWindowWidget::ShowContentNow() {
  if (isVisible()) {
    mContent->repaint();
  }
}

// The record's content excludes the menu bar. For content of 400 by 300 and a bar 25 high, the bar
// takes rows 0 to 24 and the content starts at 25 with its full 300.
void CQtWindowWidget::Relayout() {
  const OpaqueWindowPtr* window = QtToolbox::LiveWindow(mWindow);
  if (window == nullptr) {
    return;
  }
  const int width = window->content.right - window->content.left;
  const int height = window->content.bottom - window->content.top;
  int top = 0;
  if (window->menuBar) {
    top = window->menuBar->sizeHint().height();
    window->menuBar->setGeometry(0, 0, width, top);
  }
  mContent->setGeometry(0, top, width, height);
}

void CQtWindowWidget::closeEvent(QCloseEvent* event) {
  // The program decides: the close box is a request, answered by disposing of the window (or not).
  event->ignore();
  PostWindowEvent(mWindow, kEventWindowClose);
}

// The reverse of Relayout: the widget's geometry includes the menu bar, so its height is added to
// the top only. A widget at top 50, 325 high with a 25 high bar, gives content from 75 to 375.
void CQtWindowWidget::TakeNativeBounds() {
  OpaqueWindowPtr* window = QtToolbox::LiveWindow(mWindow);
  if (mPlacing || window == nullptr) {
    return;
  }
  const QRect native = geometry();
  const int menuBarHeight = window->menuBar ? window->menuBar->sizeHint().height() : 0;
  Rect content;
  content.left = SInt16(native.left());
  content.top = SInt16(native.top() + menuBarHeight);
  // Left plus width gives the exclusive edge; QRect::right() would be one less.
  content.right = SInt16(native.left() + native.width());
  content.bottom = SInt16(native.top() + native.height());
  // Unchanged bounds are not reported, so a move or resize that the record already reflects goes
  // no further.
  if (!(content == window->content)) {
    QtToolbox::NativeBoundsChanged(*window, content);
  }
}

void CQtWindowWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  TakeNativeBounds();
}

void CQtWindowWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Relayout reads its sizes from the record, so the new bounds are handed over first.
  TakeNativeBounds();
  Relayout();
}

void CQtWindowWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    OpaqueWindowPtr* window = QtToolbox::LiveWindow(mWindow);
    const bool minimized = isMinimized();
    // The desktop collapsed or expanded the window (its frame's button, its task bar); CollapseWindow has
    // recorded its own changes before they arrive here.
    if (window != nullptr && window->collapsed != minimized) {
      window->collapsed = minimized;
      // Only expanding posts an event; collapsing is just recorded.
      if (!minimized) {
        PostWindowEvent(mWindow, kEventWindowExpanded);
      }
    }
  }
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !mPlacing) {
    const OpaqueWindowPtr* window = QtToolbox::LiveWindow(mWindow);
    // The desktop activated the window (a click in its frame): the program hears of it as such a click. No
    // click reaches a window behind an app-modal one: the desktop then only hands back the activation of a
    // window shown before the modal one came up, and must not bring it in front of the windows made since.
    const WindowRef modal = GetAppModalWindow();
    // A window that is already active, or a floating one, posts nothing. The record's active flag
    // is left alone here; the posted click is what the program acts on.
    if (window != nullptr && !window->active && !QtToolbox::IsFloatingClass(window->windowClass) &&
        (modal == nullptr || modal == mWindow)) {
      PostWindowEvent(mWindow, kEventWindowClickDragRgn);
    }
  }
}

// Reached when the window itself has the key, or when the content ignored it. A key the content
// accepted does not propagate, so it is not posted twice.
void CQtWindowWidget::keyPressEvent(QKeyEvent* event) { PostKey(event, true); }

void CQtWindowWidget::keyReleaseEvent(QKeyEvent* event) { PostKey(event, false); }
