// The program on the Linux desktop. The window layer's start-up (the first call that needs windows) applies
// all of this by itself; the calls are here for what changes afterwards and for tests.
//
// - Windowing system: on a Wayland session a program may not place its own windows, so where XWayland is
//   there (WAYLAND_DISPLAY and DISPLAY both set) and the user has not chosen a platform (QT_QPA_PLATFORM
//   unset or empty), the program runs through XWayland (QT_QPA_PLATFORM=xcb), so that remembered bounds,
//   cascade and tile work.
// - Look: the self-drawn panes use QuickDraw's light colours and the appearance's gray ramp, so Qt's widgets
//   get one fixed style (Fusion) and the matching light palette, whatever the desktop's theme (dark
//   included) or QT_STYLE_OVERRIDE say.
// - Language: Qt's own texts (the open and save dialogs, standard buttons) follow the bundle's localisation:
//   Japanese loads Qt's Japanese translation (qtbase_ja from Qt's translations folder) when it is installed.
//
// Implemented by the window layer's Qt backend (Platform/Qt). Main thread only.
#pragma once

// Sets QT_QPA_PLATFORM=xcb as described above; true when it did. Only before the window layer starts.
bool UseXWaylandWhenAvailable();

// The fixed style and the light palette (again: after someone changed them).
void ApplyDesktopLook();

// Qt's own texts in the bundle's current localisation (again: after SetBundleLocalization); true when a
// translation is in use.
bool ApplyDesktopLanguage();
