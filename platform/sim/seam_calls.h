// The simulated seam's calls: each goes to the current machine. Included at the end of machine.h,
// so that the program's pixel loops reach the machine's inline memory paths without a call.
#pragma once

#include "platform/sim/machine.h"

inline uint8_t port_in8(uint16_t port) { return sim::current_machine().port_in8(port); }
inline void port_out8(uint16_t port, uint8_t value) { sim::current_machine().port_out8(port, value); }
inline void port_out16(uint16_t port, uint16_t value) { sim::current_machine().port_out16(port, value); }

inline uint8_t vga_read8(uint16_t offset) { return sim::current_machine().vga_read8(offset); }
inline void vga_write8(uint16_t offset, uint8_t value) { sim::current_machine().vga_write8(offset, value); }
inline void vga_write16(uint16_t offset, uint16_t value) { sim::current_machine().vga_write16(offset, value); }

inline uint8_t far_read8(FarPtr p) { return sim::current_machine().far_read8(p); }
inline uint16_t far_read16(FarPtr p) { return sim::current_machine().far_read16(p); }
inline void far_write8(FarPtr p, uint8_t value) { sim::current_machine().far_write8(p, value); }
inline void far_write16(FarPtr p, uint16_t value) { sim::current_machine().far_write16(p, value); }

inline void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step) {
    sim::current_machine().vga_column_from_far_skip0(src, dest, count, step);
}
inline void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count) {
    sim::current_machine().vga_run_from_far(src, dest, count);
}
inline void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count) {
    sim::current_machine().vga_planes_from_far(src, dest, plane, count);
}
inline void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count) {
    sim::current_machine().vga_latch_copy(from, to, count);
}
inline void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    sim::current_machine().vga_latch_copy_twice(from, to, also_to, count);
}
inline void vga_fill16(uint16_t offset, uint16_t value, uint16_t words) {
    sim::current_machine().vga_fill16(offset, value, words);
}

inline void host_request(Regs& regs) { sim::current_machine().int3(regs); }
inline void dos_put_char(uint8_t c) { sim::current_machine().dos_put_char(c); }
inline FarPtr dos_get_vector(uint8_t number) { return sim::current_machine().dos_get_vector(number); }
// The meaning of a to d depends on what: a restore takes them as x, y, w and h, a draw uses only
// a, and a fade step reads a as the kind and b as the step.
inline void inspect_note(InspectNote what, int16_t a, int16_t b, int16_t c, int16_t d) {
    sim::current_machine().notes.note(what, a, b, c, d);
}
inline void interrupts_off() { sim::current_machine().interrupts_off(); }
inline void interrupts_on() { sim::current_machine().interrupts_on(); }
// Needs no machine: segment 0x1000 is linear address 0x10000.
inline uint16_t data_segment() { return sim::PROGRAM_SEGMENT; }
// Only the function pointer is passed, so two FarProc objects with the same impl ask for the same
// procedure.
inline FarPtr far_proc_address(FarProc& entry) { return sim::current_machine().far_proc_address(entry.impl); }
// A 16-bit size limits a block to 65,535 bytes; a length of 65,536 would arrive as 0.
inline FarPtr lent_block_address(void* block, uint16_t size) { return sim::current_machine().lent_block_address(block, size); }
inline void lent_block_refresh(void* block, uint16_t size) { sim::current_machine().lent_block_refresh(block, size); }
