// The application-side file utilities: the folder beside the bundle, the running process, opening a file
// with its default application and the Info.plist texts. They belong to UFileUtils.
#pragma once

#include "LibMac/Utility/FileUtils.h"
