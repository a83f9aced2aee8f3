// The null device, for a child's standard input or a library's complaints: the one file brim opens
// that is neither an input nor an output of the user's, so it stays beside the file side's rules.
// Header-only, so a module uses it too, and async-signal-safe, so a forked child may call it.
#pragma once

#include <fcntl.h>

inline int open_null_device(int flags) { return ::open("/dev/null", flags); }
