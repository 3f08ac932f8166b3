// The debug trace hook of the foundation library: printf-style, and it prints nothing in this program. The
// arguments are still checked against the format by the compiler.
#pragma once

namespace KZ {

[[gnu::format(printf, 1, 2)]] inline void Trace(const char* /*format*/, ...) {}

}  // namespace KZ

#ifndef TRACE
#define TRACE(...) ::KZ::Trace(__VA_ARGS__)
#endif
