// The seam between the programs and the machine they run on, and its whole contract: every call a
// program may make of its machine is declared here once, with its rule.
//
// Everything above this header (hostlink, display, sprites and the two programs) is the same text
// for both machines. The backends only define what is declared here: platform/dos/seam.h in inline
// assembly, so a pixel loop costs what it would cost written by hand; platform/sim/seam.h by the
// emulated PC that runs the program, with nothing of the emulator's own headers. Only this folder
// knows which of the two is being built.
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

// Widths. Every single access is exactly one CPU access of its width: a video memory read loads
// the latches once and a write stores once, so a latch copy moves one byte per read and per write.
// A 16-bit access is one access on the bus, low byte at the lower address (on a port: the low byte
// to `port`, the high byte to `port + 1`, as on the ISA bus).
//
// The 0xFFFF rule. A 16-bit access at offset 0xFFFF would cross the end of its segment: the 386
// raises a general protection fault there, and the simulator stops with a machine fault. No program
// makes one; video memory's words are fills inside the pages.

inline uint8_t port_in8(uint16_t port);
inline void port_out8(uint16_t port, uint8_t value);
// Index and data of an indexed register in one bus cycle.
inline void port_out16(uint16_t port, uint16_t value);

// Video memory at offsets into segment 0xA000.
inline uint8_t vga_read8(uint16_t offset);
inline void vga_write8(uint16_t offset, uint8_t value);
inline void vga_write16(uint16_t offset, uint16_t value);

// Far memory. It may be the program's own data seen through another segment, so each access is a
// barrier for the compiler's view of memory.
inline uint8_t far_read8(FarPtr p);
inline uint16_t far_read16(FarPtr p);
inline void far_write8(FarPtr p, uint8_t value);
inline void far_write16(FarPtr p, uint16_t value);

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

// INT 3 with these registers; on return they hold what the handler left. The handler keeps DS,
// and the caller's own segment registers are as they were.
inline void host_request(Regs& regs);

// INT 21h function 2: one character to standard output.
inline void dos_put_char(uint8_t c);
// INT 21h function 0x35: the far address interrupt vector `number` holds.
inline FarPtr dos_get_vector(uint8_t number);

inline void interrupts_off();
inline void interrupts_on();

// The program's own data segment, as DS holds it while the program runs.
inline uint16_t data_segment();

// A far procedure that the host may call: a plain function `uint32_t impl()` whose result the
// caller gets in DX:AX. BRIM_FAR_PROC(entry, impl), at namespace scope, defines the far entry
// `entry` around `impl`; far_proc_address(entry) gives the segment:offset the host calls. The host
// calls with DS = the program's data segment, one call at a time, with interrupts off.
struct FarProc;
inline FarPtr far_proc_address(FarProc& entry);

// A static block of the program's memory that it lends to the host by far address. It is 16-byte
// aligned and gets a segment of its own, so its far address has offset 0.
inline FarPtr lent_block_address(void* block, uint16_t size);
// After a request in which the host wrote into a lent block: the program's own bytes become what
// the host wrote. (The simulated PC keeps the program's statics apart from its emulated memory.)
inline void lent_block_refresh(void* block, uint16_t size);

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
