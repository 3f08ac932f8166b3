// The debug trace hook, as the Mac utility library's callers name it: the foundation library's, which prints
// nothing in this program.
#pragma once

#include "Library/KZ/Mac/Trace.h"
