// The simulated seam: every call goes to the current machine.
#include "platform/platform.h"
#include "platform/sim/machine.h"

using sim::current_machine;

// The machine is looked up afresh on each call, so whichever one is current at that moment
// answers.
uint8_t port_in8(uint16_t port) { return current_machine().port_in8(port); }
void port_out8(uint16_t port, uint8_t value) { current_machine().port_out8(port, value); }
void port_out16(uint16_t port, uint16_t value) { current_machine().port_out16(port, value); }

uint8_t vga_read8(uint16_t offset) { return current_machine().vga_read8(offset); }
void vga_write8(uint16_t offset, uint8_t value) { current_machine().vga_write8(offset, value); }
void vga_write16(uint16_t offset, uint16_t value) {
    // One lookup serves both halves, so they reach the same machine; 0x1234 goes out as 0x34 at
    // offset, then 0x12.
    auto& m = current_machine();
    m.vga_write8(offset, static_cast<uint8_t>(value));
    m.vga_write8(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t far_read8(FarPtr p) { return current_machine().far_read8(p); }
uint16_t far_read16(FarPtr p) {
    auto& m = current_machine();
    // The shift binds tighter than the OR, so bytes 0x34 and 0x12 give 0x1234.
    return static_cast<uint16_t>(m.far_read8(p) | m.far_read8(far_add(p, 1)) << 8);
}
void far_write8(FarPtr p, uint8_t value) { current_machine().far_write8(p, value); }
void far_write16(FarPtr p, uint16_t value) {
    auto& m = current_machine();
    // Separate statements fix the order: the low byte is written before the high one.
    m.far_write8(p, static_cast<uint8_t>(value));
    m.far_write8(far_add(p, 1), static_cast<uint8_t>(value >> 8));
}

void host_request(Regs& regs) { current_machine().int3(regs); }
void dos_put_char(uint8_t c) { current_machine().dos_put_char(c); }
FarPtr dos_get_vector(uint8_t number) { return current_machine().dos_get_vector(number); }
void interrupts_off() { current_machine().interrupts_off(); }
void interrupts_on() { current_machine().interrupts_on(); }
// A constant, so it needs no current machine.
uint16_t data_segment() { return sim::PROGRAM_SEGMENT; }
// The machine is given the wrapped function, not the FarProc, so two entries around one function
// look alike to it.
FarPtr far_proc_address(FarProc& entry) { return current_machine().far_proc_address(entry.impl); }
FarPtr lent_block_address(void* block, uint16_t size) { return current_machine().lent_block_address(block, size); }
void lent_block_refresh(void* block, uint16_t size) { current_machine().lent_block_refresh(block, size); }
