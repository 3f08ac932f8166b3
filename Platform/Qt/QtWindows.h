// The Qt side of toolbox windows, for the rest of the window layer (menus, dialogs, controls): the widgets
// behind a window, its menu bar, and news of windows coming and going.
//
// The menu bar: the program's menus show in its windows. The menu code makes one QMenuBar per window that
// should carry the menus (document windows; not floating, modal or alert windows), fills it with its shared
// QMenu objects (QMenuBar::addMenu(QMenu*) lets one menu serve many bars) and hands it over with
// SetQtWindowMenuBar, which reparents it into the window, shows it above the content and adds its height to
// the window's frame (the content keeps its global bounds). To reach every window, the menu code registers
// a window observer and attaches a bar when a window is created (EQtWindowChange::Created); the window owns
// the bar from then on and deletes it with itself or when another bar replaces it.
//
// Controls: a standard control is a real widget, a child of GetQtContentWidget(window), placed at its pane's
// frame in the content's pixel coordinates (the port's local coordinates at origin 0). The content widget
// paints the window port's image beneath its children. A window may be disposed of at any pass of the
// event loop, with every widget in it: widgets placed there turn their Qt signals into posted toolbox events
// (or other deferred work) rather than calling into the toolbox from within a Qt handler.
#pragma once

#include "Platform/WindowLayer/Windows.h"

class QMenuBar;
class QWidget;

// The top-level widget, and the content widget (child of it) that shows the port; null for no window.
QWidget* GetQtWindowWidget(WindowRef window);
QWidget* GetQtContentWidget(WindowRef window);
// The window a widget lies in; null when none.
WindowRef GetWindowFromQtWidget(const QWidget* widget);

// Attaches the menu bar (null removes the current one); the window takes ownership.
void SetQtWindowMenuBar(WindowRef window, QMenuBar* menuBar);
QMenuBar* GetQtWindowMenuBar(WindowRef window);

enum class EQtWindowChange { Created, Disposing };
// Called right after a window was created and right before one is disposed of (main thread).
using QtWindowObserverProc = void (*)(WindowRef window, EQtWindowChange change, void* userData);
void AddQtWindowObserver(QtWindowObserverProc proc, void* userData);
void RemoveQtWindowObserver(QtWindowObserverProc proc, void* userData);
