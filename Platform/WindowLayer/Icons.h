// Icon Services: icons from icon family data (.icns, or a plain PNG file), the system's alert icons, and
// plotting them into the current port. Implemented by the window layer's Qt backend.
#pragma once

#include "Platform/Toolbox/Files.h"
#include "Platform/WindowLayer/QuickDrawPort.h"

struct OpaqueIconRef;
using IconRef = OpaqueIconRef*;

// The bytes of an icon family file as they stand: an .icns image, or a PNG image.
using IconFamilyPtr = const void*;
using IconFamilyHandle = Handle;

using IconAlignmentType = SInt16;
enum : IconAlignmentType {
  kAlignNone = 0,
  kAlignVerticalCenter = 1,
  kAlignTop = 2,
  kAlignBottom = 3,
  kAlignHorizontalCenter = 4,
  kAlignAbsoluteCenter = kAlignVerticalCenter | kAlignHorizontalCenter,
  kAlignLeft = 8,
  kAlignRight = 12,
};
using IconTransformType = SInt16;
enum : IconTransformType { kTransformNone = 0, kTransformDisabled = 1, kTransformSelected = 0x4000 };
using IconServicesUsageFlags = UInt32;
enum : IconServicesUsageFlags { kIconServicesNormalUsageFlag = 0 };

// Alert icons of the system (creator kSystemIconsCreator).
inline constexpr OSType kSystemIconsCreator = FourCC("macs");
inline constexpr OSType kAlertStopIcon = FourCC("stop");
inline constexpr OSType kAlertNoteIcon = FourCC("note");
inline constexpr OSType kAlertCautionIcon = FourCC("caut");

enum : OSErr {
  noMaskFoundErr = -1000,
  invalidIconRefErr = -2580,
  noSuchIconErr = -2582,
};

// Reads the whole file into a new handle, which the caller disposes of (DisposeHandle of Resources.h).
// fnfErr and ioErr as the file calls give them.
OSErr ReadIconFromFSRef(const FSRef* ref, IconFamilyHandle* outFamily);
// An icon from the family data: its largest image. noSuchIconErr when the data holds no image we read.
// The new icon has a retain count of 1.
OSErr GetIconRefFromIconFamilyPtr(IconFamilyPtr family, Size size, IconRef* outIcon);
// The same straight from a file (.icns or .png) by POSIX path.
OSErr GetIconRefFromPath(const char* path, IconRef* outIcon);
// A system icon; vRefNum is ignored. noSuchIconErr for other types.
OSErr GetIconRef(SInt16 vRefNum, OSType creator, OSType iconType, IconRef* outIcon);
OSErr AcquireIconRef(IconRef icon);
// Disposes the icon when its count reaches 0.
OSErr ReleaseIconRef(IconRef icon);
// The size of the icon's largest image in pixels (0 by 0 for no icon).
void GetIconRefImageSize(IconRef icon, SInt16* width, SInt16* height);

// Draws the icon scaled into the rectangle (keeping its proportions) and aligned there, in the current port.
OSErr PlotIconRef(const Rect* rect, IconAlignmentType align, IconTransformType transform, IconServicesUsageFlags usage,
                  IconRef icon);
