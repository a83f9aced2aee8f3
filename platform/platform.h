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

// Runs of accesses, for the loops that move many bytes. Each is defined by the accesses it makes,
// in this order, exactly as the loop written with the single calls would make them; the machine
// makes them with its string instructions. Far sources advance by the offset alone (it wraps
// inside the segment); video memory offsets wrap at 64 KB. A count of 0 makes no access.
//
// For i = 0 .. count - 1: read the far byte src + i; if it is not 0, write it to video memory at
// dest + i * step. (A column of pixels with colour 0 transparent, one row every step bytes.)
inline void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step);
// For i = 0 .. count - 1: read the far byte src + i, write it to video memory at dest + i.
inline void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count);
// For i = 0 .. count - 1: write 1 << plane to the Sequencer's data port (its index must be the
// Map Mask), read the far byte src + i and write it to video memory at dest; then the next plane,
// and after plane 3 plane 0 at dest + 1. (Pixels in screen order into the planes; plane < 4.)
inline void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count);
// For i = 0 .. count - 1: read video memory at from + i, write the byte read to to + i. Through
// the latches (write mode 1, or a Bit Mask of 0) this copies four pixels a byte.
inline void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count);
// The same with a second write, to also_to + i, after each.
inline void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count);
// For i = 0 .. words - 1: one 16-bit write of value at offset + 2i (never at 0xFFFF).
inline void vga_fill16(uint16_t offset, uint16_t value, uint16_t words);

// What the composer and the fades are doing, told to an inspector of the simulated PC; on DOS it
// is nothing at all, so the real programs spend no cycle on it.
//   ComposeBegin (page state)       a sprite_list_render begins on that page state
//   ComposeRestore (x, y, w, h)     it restores that area from the background page
//   ComposeDraw (object)            it draws that object of the list
//   FadeStep (kind, step)           a fade (FADE_IN 1, FADE_OUT 2, FADE_CROSS 3) puts step 0..32 in the DAC
//   FadeEnd                         the fade is over
enum class InspectNote : uint8_t { ComposeBegin, ComposeRestore, ComposeDraw, FadeStep, FadeEnd };
inline void inspect_note(InspectNote what, int16_t a = 0, int16_t b = 0, int16_t c = 0, int16_t d = 0);

#if defined(BRIM_MACHINE_DOS)
#include "platform/dos/seam.h"
#else
#include "platform/sim/seam.h"
#endif
