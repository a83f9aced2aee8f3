// The seam between the programs and the machine they run on.
//
// Everything above this header (hostlink, display, sprites and the two programs) is the same text
// for both machines. The DOS backend is header-only inline assembly; the simulated backend forwards
// to the emulated PC. Only this folder knows which of the two is being built.
#pragma once

#include <stdint.h>

// A real-mode far address. Offsets are added to `off` only; nothing carries into the segment.
struct FarPtr {
    uint16_t seg;
    uint16_t off;
};

inline FarPtr far_add(FarPtr p, uint16_t n) { return FarPtr{p.seg, static_cast<uint16_t>(p.off + n)}; }

// The registers of an INT 3 request, in and out. SP, SS and BP are the caller's and never travel.
struct Regs {
    uint16_t ax, bx, cx, dx;
    uint16_t si, di;
    uint16_t es, ds;
};

// VGA memory lives at segment 0xA000; the seam takes plain offsets into it.
constexpr uint16_t VGA_SEGMENT = 0xA000;

#if defined(BRIM_MACHINE_DOS)
#include "platform/dos/seam.h"
#else
#include "platform/sim/seam.h"
#endif
