// File utilities on file specifications and length-prefixed names.
//
// The application-side operations (the bundle, the running process, opening with another program and the
// Info.plist texts) are built in ZubUtils.cpp. None throws: errors come back as results or empty texts.
#pragma once

#include <string>

#include "Platform/CoreFoundation/CFString.h"
#include "Platform/Toolbox/Files.h"
#include "Platform/Toolbox/MacTypes.h"

class UFileUtils {
 public:
  // The specification of `name` (a file name or a partial path such as ":Script:InitialData.mql") in the
  // folder that holds the application bundle. fnfErr when the item does not exist, outSpec still naming
  // it; when the bundle itself cannot be found, fnfErr and an empty outSpec that names nothing.
  static OSErr GetFolderSpec(ConstStr255Param name, FSSpec& outSpec);

  // The POSIX path of the item, also of one not yet created (whose folder exists); empty when there is
  // no such path. Without posix, an item not yet created gets its Mac-style full path instead.
  static std::string& GetFullPathString(const FSSpec& spec, std::string& outPath, bool posix);

  // Whether the name ends with the extension, ASCII letter case ignored.
  static bool CheckFileExtension(ConstStr255Param name, ConstStr255Param extension);
  // Whether the name holds a "." anywhere.
  static bool IsExistFileExtension(ConstStr255Param name);

  // Opens the file with its default application, the path handed over as one argument of the opener.
  static OSStatus SendFinderOpenAE(const FSSpec& spec);

  // The text of a key of the main bundle's Info.plist in the system encoding; empty when the key is
  // missing, its value is no text, or the text needs more than 127 bytes.
  static std::string GetAppProperty(CFStringRef key);
  static std::string GetAppProperty(const char* key);

  // Turns a specification into that of its parent folder; ioSpec is unchanged on failure.
  static OSErr GetParentFolderSpec(FSSpec& ioSpec);
  // The specification of the running application's bundle.
  static OSErr GetCurrentProcessSpec(FSSpec& outSpec);
};
