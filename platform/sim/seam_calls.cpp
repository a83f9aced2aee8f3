// The seam's calls that go into the machine (seam.h makes the rest inline), each on the current
// machine, and the machine's side of the inline accesses.
#include "platform/sim/machine.h"

namespace sim {

namespace seam_rest {
// Carries accesses from the small inline seam into the full Machine in two ways. The seam_rest
// functions are handed the SeamFastPath the inline access was already using and cast it down to
// Machine, so they stay on that machine; the cast is unchecked and needs m to be the base of one.
// The seam_call functions look the current machine up on each call and pass their arguments on
// unchanged.
void look_at_far_read(SeamFastPath& m, uint32_t a) { static_cast<Machine&>(m).look_at_far_read(a); }
uint8_t far_read8_above(SeamFastPath& m, uint32_t a) { return static_cast<Machine&>(m).far_read8_above(a); }
// Nothing is recorded yet for this write: the inline path calls activity() only below VGA_WINDOW.
void far_write8_above(SeamFastPath& m, uint32_t a, uint8_t value) { static_cast<Machine&>(m).far_write8_above(a, value); }
// The caller has already run activity() and counted the store in vram_writes; counting it again
// here would make one store two.
void vga_write8_through_registers(SeamFastPath& m, uint16_t offset, uint8_t value) {
    static_cast<Machine&>(m).vga_write8_through_registers(offset, value);
}
}  // namespace seam_rest

namespace seam_call {
uint8_t port_in8(uint16_t port) { return current_machine().port_in8(port); }
void port_out8(uint16_t port, uint8_t value) { current_machine().port_out8(port, value); }
void port_out16(uint16_t port, uint16_t value) { current_machine().port_out16(port, value); }
uint8_t vga_read8(uint16_t offset) { return current_machine().vga_read8(offset); }
void vga_write16(uint16_t offset, uint16_t value) { current_machine().vga_write16(offset, value); }
// Words have no inline shortcut, even below the window: one at 9FFF:000F has its low byte at
// 0x9FFFF and its high byte at 0xA0000, inside the window.
uint16_t far_read16(FarPtr p) { return current_machine().far_read16(p); }
void far_write16(FarPtr p, uint16_t value) { current_machine().far_write16(p, value); }
void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step) {
    current_machine().vga_column_from_far_skip0(src, dest, count, step);
}
void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count) { current_machine().vga_run_from_far(src, dest, count); }
void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count) {
    current_machine().vga_planes_from_far(src, dest, plane, count);
}
void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count) { current_machine().vga_latch_copy(from, to, count); }
void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    current_machine().vga_latch_copy_twice(from, to, also_to, count);
}
void vga_fill16(uint16_t offset, uint16_t value, uint16_t words) { current_machine().vga_fill16(offset, value, words); }
void host_request(Regs& regs) { current_machine().int3(regs); }
void dos_put_char(uint8_t c) { current_machine().dos_put_char(c); }
FarPtr dos_get_vector(uint8_t number) { return current_machine().dos_get_vector(number); }
void interrupts_off() { current_machine().interrupts_off(); }
void interrupts_on() { current_machine().interrupts_on(); }
// Goes straight to the notes. ComposeBegin empties both lists, so it must come before its frame's
// restores and draws.
void inspect_note(InspectNote what, int16_t a, int16_t b, int16_t c, int16_t d) { current_machine().notes.note(what, a, b, c, d); }
FarPtr far_proc_address(uint32_t (*impl)()) { return current_machine().far_proc_address(impl); }
FarPtr lent_block_address(void* block, uint16_t size) { return current_machine().lent_block_address(block, size); }
void lent_block_refresh(void* block, uint16_t size) { current_machine().lent_block_refresh(block, size); }
}  // namespace seam_call

}  // namespace sim
