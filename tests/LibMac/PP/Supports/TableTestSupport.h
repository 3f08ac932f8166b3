// What the tests of the tables and their headers share: the top of a commander chain, clicks, drags and keys
// posted through the event queue at points of a pane, and pixels read back from a window's port.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Platform/PowerPlant/LCommander.h"
#include "Platform/PowerPlant/LPane.h"
#include "Platform/PowerPlant/LTableView.h"
#include "Platform/PowerPlant/LView.h"
#include "Platform/WindowLayer/EventState.h"
#include "Platform/WindowLayer/QuickDrawPort.h"

namespace TableTest {

// The top of the commander chain of a test's windows: every command it is asked about is disabled, and the
// commands and keys that reach it are kept.
class CTopCommander : public LCommander {
 public:
  CTopCommander() { LCommander::SetDefaultCommander(this); }
  ~CTopCommander() override {
    LCommander::ResetTarget();
    if (LCommander::GetDefaultCommander() == this) LCommander::SetDefaultCommander(nullptr);
  }
  Boolean ObeyCommand(CommandT command, void*) override {
    commands.push_back(command);
    return true;
  }
  Boolean HandleKeyPress(const EventRecord& keyEvent) override {
    keys.push_back(UInt8(keyEvent.message & charCodeMask));
    return true;
  }
  std::vector<CommandT> commands;
  std::vector<UInt8> keys;
};

// The global point of a point local to the pane (for a view: of its image, as it is scrolled now).
inline Point GlobalPoint(const LPane& pane, Point local) {
  pane.LocalToPortPoint(local);
  pane.PortToGlobalPoint(local);
  return local;
}

// The global point at an offset from a cell's top left (its middle when the offset is left out).
inline Point CellPoint(const LTableView& table, const STableCell& cell, SInt16 dh = -1, SInt16 dv = -1) {
  Rect rect;
  EXPECT_TRUE(table.GetLocalCellRect(cell, rect)) << "cell " << cell.row << "," << cell.col;
  const Point local{SInt16(dv < 0 ? (rect.top + rect.bottom) / 2 : rect.top + dv),
                    SInt16(dh < 0 ? (rect.left + rect.right) / 2 : rect.left + dh)};
  return GlobalPoint(table, local);
}

// A click through the queue, handled at once.
inline void ClickAt(Point global, UInt32 modifiers = 0) {
  PostMouseEvent(kEventMouseDown, global, modifiers);
  PostMouseEvent(kEventMouseUp, global, modifiers);
  DispatchPendingEvents();
}

// The button goes down at the first point, the mouse is dragged over the others, and it goes up at the last.
inline void DragThrough(std::initializer_list<Point> points, UInt32 modifiers = 0) {
  const Point* point = points.begin();
  PostMouseEvent(kEventMouseDown, *point, modifiers);
  for (++point; point != points.end(); ++point) PostMouseEvent(kEventMouseDragged, *point, modifiers);
  PostMouseEvent(kEventMouseUp, *(points.end() - 1), modifiers);
  DispatchPendingEvents();
}

inline Point Offset(Point point, SInt16 dh, SInt16 dv) { return Point{SInt16(point.v + dv), SInt16(point.h + dh)}; }

// A key down and up through the queue, handled at once.
inline void PressKey(UInt8 charCode, UInt32 keyCode, UInt32 modifiers = 0) {
  PostKeyboardEvent(kEventRawKeyDown, charCode, keyCode, modifiers);
  PostKeyboardEvent(kEventRawKeyUp, charCode, keyCode, modifiers);
  DispatchPendingEvents();
}

// The colour of a pixel of the window's port (port coordinates), as drawn so far.
inline RGBColor PortPixel(const LPane& pane, SInt16 h, SInt16 v) {
  LView::OutOfFocus(nullptr);
  SetPort(pane.GetMacPort());
  SetOrigin(0, 0);
  RGBColor color;
  GetCPixel(h, v, &color);
  return color;
}

inline std::string Hex(const RGBColor& color) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X%04X%04X", color.red, color.green, color.blue);
  return text;
}

}  // namespace TableTest
