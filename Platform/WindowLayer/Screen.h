// The screens: the main screen's bounds, the part where windows may lie, and the menu bar's height.
//
// The program's menus lie in its windows, so no menu bar covers the screen; the "menu bar" of a screen is
// the band the desktop keeps at its top (a panel), and GetMBarHeight is its height (0 without one).
// Implemented by the window layer's Qt backend.
#pragma once

#include "Platform/WindowLayer/QuickDrawPort.h"

struct OpaqueGDHandle;
using GDHandle = OpaqueGDHandle*;

GDHandle GetMainDevice();
GDHandle GetDeviceList();
GDHandle GetNextDevice(GDHandle device);
// The device's whole bounds, global.
Rect* GetDeviceBounds(GDHandle device, Rect* bounds);
// The part of the device where windows may lie: without the desktop's panels.
OSStatus GetAvailableWindowPositioningBounds(GDHandle device, Rect* availableRect);
// The main screen: bounds holds its whole rectangle, baseAddr is null.
BitMap* GetQDGlobalsScreenBits(BitMap* screenBits);
SInt16 GetMBarHeight();

// For tests: the main screen reads as if its whole bounds were `bounds` (global) with the desktop's band of
// menuBarHeight pixels at its top, for every function above; null gives the real screen back. Windows that
// exist are not moved.
void SetMainScreenForTesting(const Rect* bounds, SInt16 menuBarHeight);
