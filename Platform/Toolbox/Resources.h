// The Resource Manager over the application bundle's compiled resources, and the Memory Manager's handles
// as far as resources need them.
//
// The resources come from the compiled resource files (".rsrc") of the bundle: first those of the current
// localisation ("<bundle>/Resources/<Localisation>.lproj/"), then the shared ones ("<bundle>/Resources/").
// Together they form the program's one resource file, so GetResource and Get1Resource look in the same place;
// when two files hold the same type and ID, the localised one wins. The files are read at the first call
// and kept for the rest of the run (SetMainBundlePath and SetBundleLocalization read them again).
//
// A resource handle stays loaded until ReleaseResource: every GetResource of the same type and ID returns the
// same handle meanwhile. DetachResource turns it into an ordinary handle that the caller disposes of; the next
// GetResource then loads a new copy. Resource data is big-endian, in the layouts of Resources/FORMAT.md.
//
// Main thread only.
#pragma once

#include <string>

#include "Platform/Toolbox/MacTypes.h"

// Resource Manager result codes beyond those of MacTypes.h.
enum : OSErr {
  resFNotFound = -193,
  resAttrErr = -198,
  mapReadErr = -199,
};

// ---- Handles -------------------------------------------------------------------------------------------
// A handle is a pointer to a master pointer: *h is the block's first byte. The block knows its size.

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
// Disposing of a resource handle that was not detached releases the resource.
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// Keeps the contents up to the smaller size; new bytes are zero. memFullErr in MemError on failure.
void SetHandleSize(Handle h, Size newSize);
// Blocks never move here: locking is only recorded.
void HLock(Handle h);
void HUnlock(Handle h);
OSErr MemError();
// A new handle holding a copy of the bytes.
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, long size);
// Replaces *theHndl with a new handle holding a copy of it.
OSErr HandToHand(Handle* theHndl);

// ---- Resources -----------------------------------------------------------------------------------------

// Null with ResError resNotFound when the resource does not exist (resFNotFound when the bundle holds no
// resource file at all).
Handle GetResource(ResType theType, ResIDT theID);
Handle Get1Resource(ResType theType, ResIDT theID);
// The resource of that type by its position (from 1) in ascending ID order.
Handle Get1IndResource(ResType theType, SInt16 index);
// Item `index` (from 1) of the 'STR#' resource strListID; an empty string when either is missing.
void GetIndString(Str255 theString, ResIDT strListID, SInt16 index);

// Frees a loaded resource handle; the handle is invalid afterwards. Anything else: resNotFound in ResError.
void ReleaseResource(Handle theResource);
// The handle stops being a resource and belongs to the caller (DisposeHandle).
void DetachResource(Handle theResource);

// The size of the resource's data in its file; -1 when the handle is no resource.
long GetResourceSizeOnDisk(Handle theResource);
long GetMaxResourceSize(Handle theResource);
// The ID, type and name of a resource handle (any of the outputs may be null).
void GetResInfo(Handle theResource, ResIDT* theID, ResType* theType, Str255 name);

// How many resources of that type there are; how many types.
SInt16 Count1Resources(ResType theType);
SInt16 CountResources(ResType theType);
SInt16 Count1Types();

// The result of the last Resource Manager call (noErr, resNotFound, resFNotFound, memFullErr, ...).
OSErr ResError();

// ---- The bundle and its localisation ---------------------------------------------------------------------
// Shared with CoreFoundation's main bundle.

// The main bundle's folder ("... /KZ-500 Librarian.app"): the path given to SetMainBundlePath, else the
// nearest folder named "*.app" around the running executable, else the bundle of the build tree (for the
// programs and tests that run from the build tree). Empty when none of them exists.
std::string GetMainBundlePath();
// Tests and tools: use this bundle instead; an empty path finds the bundle again. Forgets loaded resources
// (handles that were not detached become invalid).
void SetMainBundlePath(const std::string& path);

// The localisation whose resources are used: "Japanese" when the locale's language is Japanese (the first
// set of LC_ALL, LC_MESSAGES and LANG begins with "ja"), else "English"; or the one set by
// SetBundleLocalization. A bundle without that localisation's folder falls back to "English".
std::string GetBundleLocalization();
// Tests: "English" or "Japanese"; empty goes back to the locale. Forgets loaded resources like
// SetMainBundlePath.
void SetBundleLocalization(const std::string& localization);
// The localisation the locale asks for, whatever SetBundleLocalization said.
std::string GetLocaleLocalization();
