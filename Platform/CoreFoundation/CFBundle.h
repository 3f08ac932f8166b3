// Bundles: a folder "*.app" with Info.plist, and its resources in "Resources/" and in one folder per
// localisation ("Resources/English.lproj", "Resources/Japanese.lproj").
//
// The main bundle is the one the Resource Manager uses (GetMainBundlePath of Platform/Toolbox/Resources.h):
// the bundle around the running executable, the build tree's bundle for programs that run from the build
// tree, or the one a test sets with SetMainBundlePath.
#pragma once

#include "Platform/CoreFoundation/CFBase.h"
#include "Platform/CoreFoundation/CFString.h"
#include "Platform/CoreFoundation/CFURL.h"

struct CFOpaqueBundle;
using CFBundleRef = CFOpaqueBundle*;

CFTypeID CFBundleGetTypeID();

// Not handed over; null when there is no main bundle. After SetMainBundlePath a new object stands for the
// new bundle (the former one stays valid until the end of the run).
CFBundleRef CFBundleGetMainBundle();
// A bundle of any folder; null when the folder does not exist.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
// The localisation the bundle uses ("English", "Japanese"): the preferred one when the bundle has it, else
// "English".
CFStringRef CFBundleCopyLocalization(CFBundleRef bundle);

// An existing file "name.type" (type may be null, or name may carry the extension itself), looked for in
// the localisation's folder first, then in "Resources/"; subDirName is a folder below either. Null when
// there is none.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName);

// The Info.plist value of a key: a CFString, CFBoolean or CFNumber owned by the bundle; null when the key is
// missing or its value is of another kind (arrays and dictionaries are not kept).
CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
