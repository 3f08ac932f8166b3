// Whole inputs read without trusting the size a stream reports: a pipe cannot tell it, and a file stream on a
// folder opens without error and tells a size near 2^63.
#pragma once

#include <cstddef>
#include <istream>
#include <vector>

namespace KZ {

// Everything the stream holds from its start (from where it stands when it cannot seek), taken in pieces as
// the bytes come, into bytes. False when a read fails (as one on a folder does), when more than limit bytes
// arrive, when memory runs out, or when the stream had failed before; never throws.
bool ReadWholeStream(std::istream& stream, std::size_t limit, std::vector<unsigned char>& bytes);

}  // namespace KZ
