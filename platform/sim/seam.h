// The simulated backend of the seam: each call goes to the emulated PC that runs the program.
// The calls are inline (seam_calls.h, through machine.h, which is included at the end).
#pragma once

#include <stdint.h>

inline uint8_t port_in8(uint16_t port);
inline void port_out8(uint16_t port, uint8_t value);
// One 16-bit OUT: the low byte goes to `port`, the high byte to `port + 1`, as on the ISA bus.
inline void port_out16(uint16_t port, uint16_t value);

// Video memory at segment 0xA000. A 16-bit access is two byte accesses, low address first; one at
// offset 0xFFFF is a machine fault, as it is a general protection fault on a 386.
inline uint8_t vga_read8(uint16_t offset);
inline void vga_write8(uint16_t offset, uint8_t value);
inline void vga_write16(uint16_t offset, uint16_t value);

inline uint8_t far_read8(FarPtr p);
inline uint16_t far_read16(FarPtr p);
inline void far_write8(FarPtr p, uint8_t value);
inline void far_write16(FarPtr p, uint16_t value);

// INT 3 with these registers; on return they hold what the handler left (DS is kept).
inline void host_request(Regs& regs);

// INT 21h function 2 and function 0x35.
inline void dos_put_char(uint8_t c);
inline FarPtr dos_get_vector(uint8_t number);

inline void interrupts_off();
inline void interrupts_on();

// The program's own data segment, as DS holds it while the program runs.
inline uint16_t data_segment();

// A far procedure that the host may call: a plain function whose 32-bit result the caller gets
// in DX:AX. BRIM_FAR_PROC(entry, impl) defines the far entry `entry` around `impl`, and
// far_proc_address(entry) gives the segment:offset the host calls.
using FarProcImpl = uint32_t (*)();
struct FarProc {
    FarProcImpl impl;
};
#define BRIM_FAR_PROC(entry, impl) FarProc entry{&impl}
inline FarPtr far_proc_address(FarProc& entry);

// A static block of the program's memory that it lends to the host by far address. It is 16-byte
// aligned and gets a segment of its own, so its far address has offset 0.
inline FarPtr lent_block_address(void* block, uint16_t size);
// After a request in which the host wrote into a lent block: the program's own bytes become what
// the host wrote. The simulated PC keeps the program's statics apart from its emulated memory.
inline void lent_block_refresh(void* block, uint16_t size);

#include "platform/sim/machine.h"
