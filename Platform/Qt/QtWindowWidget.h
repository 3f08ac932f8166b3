// The native window of a toolbox window: a top-level widget holding the menu bar (when one is attached) and
// the content widget, which shows the window port's image and hosts the widgets placed in the window.
// Native input becomes toolbox events posted to the loop's queue; nothing here calls handlers directly.
#pragma once

#include <QWidget>

#include "Platform/WindowLayer/Windows.h"

class CQtContentWidget : public QWidget {
 public:
  CQtContentWidget(WindowRef window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  void PostMouse(EventKind kind, QMouseEvent* event, UInt32 clickCount);
  Point GlobalPoint(const QPointF& local) const;

  WindowRef mWindow;
};

class CQtWindowWidget : public QWidget {
 public:
  CQtWindowWidget(WindowRef window, Qt::WindowFlags flags);

  CQtContentWidget* Content() const { return mContent; }
  WindowRef Window() const { return mWindow; }
  // The port's image changed: show it at the next paint, or now.
  void ContentChanged();
  void ShowContentNow();
  // Places menu bar and content after a change of size or menu bar.
  void Relayout();
  // While the layer itself moves or resizes the widget, the desktop's changes are not taken back.
  void SetPlacing(bool placing) { mPlacing = placing; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void TakeNativeBounds();

  WindowRef mWindow;
  CQtContentWidget* mContent;
  bool mPlacing = false;
};

// Posts a window event for the window (direct object) through the dispatcher.
void PostWindowEvent(WindowRef window, EventKind kind);
