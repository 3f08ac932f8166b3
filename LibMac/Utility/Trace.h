// The printf-style debug trace hook of the Mac utility library. It prints nothing in this program; the
// compiler still checks the arguments against the format.
#pragma once

namespace UTrace {

[[gnu::format(printf, 1, 2)]] inline void Print(const char* /*format*/, ...) {}

}  // namespace UTrace

#ifndef TRACE
#define TRACE(...) ::UTrace::Print(__VA_ARGS__)
#endif
