// What HOST.COM does with Ctrl-Break, Ctrl-C and critical errors. Its handlers are installed before
// anything else is hooked, so that no way out of DOS's leaves the machine with our vectors, timer
// or video mode behind:
//
// - INT 23h (DOS found Ctrl-C or Ctrl-Break): during the child's own DOS call, the handler returns
//   with the carry flag set and DOS ends the child (termination type 1). During a request or the
//   host's own work it only notes the break and lets DOS go on; the run control ends the child at
//   the end of the request, or at the next retrace in the child's own code.
// - INT 1Bh (the BIOS saw Ctrl-Break) and Ctrl-Break at our own keyboard interrupt: noted the same way.
// - INT 24h (a critical error): during the child's own DOS call the answer is Abort, and DOS ends
//   the child (termination type 2); otherwise the call fails (or, where failing is not allowed, the
//   error is ignored), and the error is noted like a break.
#pragma once

#include <stdint.h>

extern "C" {
// Set by the handlers; the run control clears them when it has acted on them.
extern volatile uint8_t host_break_seen;
extern volatile uint8_t host_critical_seen;
// 1 from the moment the child is seen running its own code (at its first request, or a retrace that
// interrupts it) until it has ended: before that, DOS may still be loading it on the host's behalf,
// and ending "the current program" could end the host. The handlers end the child only when no
// request is in progress either (host_int3_depth in interrupts.h), nor a file call the host makes
// as itself (host_own_io in host_process.h).
extern volatile uint8_t host_child_running;

void host_break_entry();
void host_bios_break_entry();
void host_critical_entry();
}

void break_handlers_install();
