// The "Window Bounds" section: where the main window and the library windows were last.
#pragma once

#include "Platform/Toolbox/QuickDraw.h"

class LWindow;

namespace WindowBounds {

inline constexpr auto& kTag = "Window Bounds"_pstr;
inline constexpr auto& kMainWindowKey = "Main Window"_pstr;
inline constexpr auto& kDocumentWindowKey = "Document Window"_pstr;

// Gives the window the stored rectangle (global content bounds) when the section exists and the rectangle
// is not empty; otherwise the window stays where its resource put it. The section is never created.
void Restore(LWindow& window, const unsigned char* key);
// Stores the window's global bounds as values 0 to 3 (top, left, bottom, right), creating the section.
void Store(const LWindow& window, const unsigned char* key);

}  // namespace WindowBounds
