// frei0r.h for C++: its functions with C linkage, and the only symbols the plug-in exports.
#pragma once

#pragma GCC visibility push(default)
extern "C" {
#include <frei0r.h>
}
#pragma GCC visibility pop
