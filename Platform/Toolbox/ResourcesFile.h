// The compiled resource file: the classic resource file layout, big-endian.
//
//   header (16 bytes): data offset, map offset, data length, map length (4 bytes each)
//   data: per resource its length (4 bytes) and its bytes
//   map: a copy of the header (16), 8 reserved bytes, attributes (2), offset of the type list from the map
//        (2), offset of the name list from the map (2);
//        type list: number of types - 1 (2), per type its code (4), number of resources - 1 (2) and the
//        offset of its reference list from the type list (2);
//        reference list, 12 bytes per resource: ID (2), offset of its name in the name list or -1 (2),
//        attributes (1), offset of its data from the data (3), 4 reserved bytes;
//        name list: length-prefixed names.
#pragma once

#include <string>
#include <vector>

#include "Platform/Toolbox/MacTypes.h"

struct SResourceEntry {
  ResType type = 0;
  ResIDT id = 0;
  UInt8 attributes = 0;
  std::string name;
  std::vector<char> data;
};

// noErr, or mapReadErr when the bytes are no resource file (any offset or length out of bounds).
OSErr ParseResourceFile(const std::vector<unsigned char>& bytes, std::vector<SResourceEntry>& entries);
// noErr, fnfErr / ioErr when the file is missing or cannot be read (a folder), mapReadErr also when it is far
// larger than any resource file, memFullErr, or ParseResourceFile's result.
OSErr ReadResourceFile(const std::string& path, std::vector<SResourceEntry>& entries);
