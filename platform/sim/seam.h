// The simulated backend of the seam (platform.h declares each call and its rule): each call goes
// to the emulated PC that runs the program. The accesses that are most of what a program does
// (plain memory, and video memory on the blits' path) are inline here over the few words of the
// machine they touch (SeamFastPath); everything else is a call into the machine. Nothing here
// needs the emulator's own headers, so a program sees no more of the machine than this.
#pragma once

#include <stdint.h>

namespace sim {

// Where things lie in the simulated PC's memory.
constexpr uint16_t PROGRAM_SEGMENT = 0x1000;  // the program's PSP, code and data (one .COM segment)
constexpr uint32_t VGA_WINDOW = 0xA0000;
constexpr uint32_t VGA_WINDOW_SIZE = 0x10000;

inline uint32_t linear(FarPtr p) { return uint32_t{p.seg} * 16 + p.off; }

// What the program has done on the bus since the machine started. A 16-bit access is one: the
// adapter sits on a 16-bit ISA slot, which moves a word in one cycle.
struct AccessCounts {
    uint64_t vram_reads = 0;
    uint64_t vram_writes = 0;
    uint64_t port_reads = 0;  // Input Status 1 apart
    uint64_t port_writes = 0;
    uint64_t status_reads = 0;
    uint64_t host_requests = 0;
};

// The words of a machine that the inline accesses read and write. The machine is one (it derives
// from this) and keeps them; the seam reaches the current one through detail::current.
struct SeamFastPath {
    // The idle detectors of a waiting program, in two words side by side so that any other access
    // ends both with one store (the machine says what they count).
    static constexpr uint32_t QUIET_READS = 1u << 16;
    alignas(8) uint32_t quiet_ = QUIET_READS;
    uint32_t idle_reads_ = 0;
    AccessCounts counts_;
    uint8_t* memory_bytes_ = nullptr;  // the 1 MiB; below VGA_WINDOW needs no other check
    // The cells of the plane a plain VGA store lands in (offset o's at 4 * o), or null while a
    // store needs the adapter's write path. The adapter keeps it.
    uint8_t* vga_shortcut_ = nullptr;

    // Anything but a read of far memory or of the status port: neither wait is idle any more.
    void activity() {
        quiet_ = QUIET_READS;
        idle_reads_ = 0;  // stored with the word before it as one
    }
};

// The machine's side of the inline accesses, out of line.
namespace seam_rest {
void look_at_far_read(SeamFastPath& m, uint32_t a);
uint8_t far_read8_above(SeamFastPath& m, uint32_t a);
void far_write8_above(SeamFastPath& m, uint32_t a, uint8_t value);
void vga_write8_through_registers(SeamFastPath& m, uint16_t offset, uint8_t value);
}  // namespace seam_rest

// Memory below the VGA window is most of what a program reads and writes: one compare tells it
// from the window and from the end of memory, which only the path out of line checks. A read
// counts the idle detector down first, as it may skip time before the byte is read.
inline uint8_t far_read8_on(SeamFastPath& m, FarPtr p) {
    const uint32_t a = linear(p);
    if (a < VGA_WINDOW) [[likely]] {
        if (--m.quiet_ == 0) [[unlikely]] seam_rest::look_at_far_read(m, a);
        return m.memory_bytes_[a];
    }
    return seam_rest::far_read8_above(m, a);
}

inline void far_write8_on(SeamFastPath& m, FarPtr p, uint8_t value) {
    const uint32_t a = linear(p);
    if (a < VGA_WINDOW) [[likely]] {
        m.activity();
        m.memory_bytes_[a] = value;
        return;
    }
    seam_rest::far_write8_above(m, a, value);
}

// The blits' case in one compare: a plain store into one plane (the machine turns it off while
// an access costs time).
inline void vga_write8_on(SeamFastPath& m, uint16_t offset, uint8_t value) {
    m.activity();
    ++m.counts_.vram_writes;
    if (uint8_t* const cells = m.vga_shortcut_) [[likely]] {
        cells[uint32_t{offset} * 4] = value;
        return;
    }
    seam_rest::vga_write8_through_registers(m, offset, value);
}

namespace detail {
inline SeamFastPath* current = nullptr;
[[noreturn]] void no_current_machine();
}  // namespace detail

inline SeamFastPath& current_seam() {
    if (detail::current == nullptr) [[unlikely]] detail::no_current_machine();
    return *detail::current;
}

// The calls that go into the machine, on the current one.
namespace seam_call {
uint8_t port_in8(uint16_t port);
void port_out8(uint16_t port, uint8_t value);
void port_out16(uint16_t port, uint16_t value);
uint8_t vga_read8(uint16_t offset);
void vga_write16(uint16_t offset, uint16_t value);
uint16_t far_read16(FarPtr p);
void far_write16(FarPtr p, uint16_t value);
void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step);
void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count);
void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count);
void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count);
void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count);
void vga_fill16(uint16_t offset, uint16_t value, uint16_t words);
void host_request(Regs& regs);
void dos_put_char(uint8_t c);
FarPtr dos_get_vector(uint8_t number);
void interrupts_off();
void interrupts_on();
void inspect_note(InspectNote what, int16_t a, int16_t b, int16_t c, int16_t d);
FarPtr far_proc_address(uint32_t (*impl)());
FarPtr lent_block_address(void* block, uint16_t size);
void lent_block_refresh(void* block, uint16_t size);
}  // namespace seam_call

}  // namespace sim

inline uint8_t port_in8(uint16_t port) { return sim::seam_call::port_in8(port); }
inline void port_out8(uint16_t port, uint8_t value) { sim::seam_call::port_out8(port, value); }
inline void port_out16(uint16_t port, uint16_t value) { sim::seam_call::port_out16(port, value); }

inline uint8_t vga_read8(uint16_t offset) { return sim::seam_call::vga_read8(offset); }
inline void vga_write8(uint16_t offset, uint8_t value) { sim::vga_write8_on(sim::current_seam(), offset, value); }
inline void vga_write16(uint16_t offset, uint16_t value) { sim::seam_call::vga_write16(offset, value); }

inline uint8_t far_read8(FarPtr p) { return sim::far_read8_on(sim::current_seam(), p); }
inline uint16_t far_read16(FarPtr p) { return sim::seam_call::far_read16(p); }
inline void far_write8(FarPtr p, uint8_t value) { sim::far_write8_on(sim::current_seam(), p, value); }
inline void far_write16(FarPtr p, uint16_t value) { sim::seam_call::far_write16(p, value); }

inline void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step) {
    sim::seam_call::vga_column_from_far_skip0(src, dest, count, step);
}
inline void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count) {
    sim::seam_call::vga_run_from_far(src, dest, count);
}
inline void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count) {
    sim::seam_call::vga_planes_from_far(src, dest, plane, count);
}
inline void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count) {
    sim::seam_call::vga_latch_copy(from, to, count);
}
inline void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count) {
    sim::seam_call::vga_latch_copy_twice(from, to, also_to, count);
}
inline void vga_fill16(uint16_t offset, uint16_t value, uint16_t words) {
    sim::seam_call::vga_fill16(offset, value, words);
}

inline void host_request(Regs& regs) { sim::seam_call::host_request(regs); }
inline void dos_put_char(uint8_t c) { sim::seam_call::dos_put_char(c); }
inline FarPtr dos_get_vector(uint8_t number) { return sim::seam_call::dos_get_vector(number); }
inline void interrupts_off() { sim::seam_call::interrupts_off(); }
inline void interrupts_on() { sim::seam_call::interrupts_on(); }
inline void inspect_note(InspectNote what, int16_t a, int16_t b, int16_t c, int16_t d) {
    sim::seam_call::inspect_note(what, a, b, c, d);
}
inline uint16_t data_segment() { return sim::PROGRAM_SEGMENT; }

// The simulated PC calls a far procedure's function itself, at the address it gave it.
using FarProcImpl = uint32_t (*)();
struct FarProc {
    FarProcImpl impl;
};
#define BRIM_FAR_PROC(entry, impl) FarProc entry{&impl}
inline FarPtr far_proc_address(FarProc& entry) { return sim::seam_call::far_proc_address(entry.impl); }

inline FarPtr lent_block_address(void* block, uint16_t size) { return sim::seam_call::lent_block_address(block, size); }
inline void lent_block_refresh(void* block, uint16_t size) { sim::seam_call::lent_block_refresh(block, size); }
