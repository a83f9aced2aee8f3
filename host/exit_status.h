// The exit statuses of brim, and of HOST.COM for the same ends, besides a program's own exit code
// (0, 1, or 255 without the host). Plain constants, so that HOST.COM's freestanding build and the
// tools read the one list.
#pragma once

constexpr int EXIT_BAD_INPUT = 2;       // what brim was given cannot be used; HOST.COM: no run was made
constexpr int EXIT_NOT_ENDED = 3;       // frame limit reached, or the program waits for input that never comes
constexpr int EXIT_MACHINE_FAULT = 4;   // the machine refused what the program or host did
constexpr int EXIT_INTERRUPTED = 5;     // under DOS: Ctrl-Break, Ctrl-C or a critical error ended the program
constexpr int EXIT_INTERNAL_ERROR = 70;  // a fault of brim itself (EX_SOFTWARE of sysexits.h)
