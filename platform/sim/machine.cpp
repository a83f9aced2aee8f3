#include "platform/sim/machine.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/sim/fault.h"

namespace sim {

namespace {
constexpr uint16_t STATUS_PORT = 0x3DA;
constexpr uint32_t STATUS_CHANGES_BEFORE_JUMP = 8;

std::string describe(FarPtr p) {
    char text[48];
    std::snprintf(text, sizeof text, "%04X:%04X", p.seg, p.off);
    return text;
}
}  // namespace

Machine::Machine() {
    memory_bytes_ = memory.bytes();
    clock.set_listener([this](RasterClock::Event e, uint64_t f) { on_clock(e, f); });
    memory.write8(linear(BIOS_IRET), OPCODE_IRET);
    for (int v = 0; v < 256; ++v) set_vector(static_cast<uint8_t>(v), BIOS_IRET);
}

void Machine::on_clock(RasterClock::Event e, uint64_t f) {
    if (e == RasterClock::Event::RetraceStart) {
        vga.retrace_start();
        if (frame_limit_ != 0 && f > frame_limit_) throw FrameLimitReached("the run reached its frame limit");
        if (retrace_hook_) retrace_hook_(f);
    } else {
        vga.display_start();
    }
    for (auto& l : frame_listeners_) l(e, f);
}

uint8_t Machine::port_in8(uint16_t port) {
    if (port == STATUS_PORT) return read_status();
    activity();
    ++counts_.port_reads;
    if (cost_.port_dots != 0) clock.advance_by(cost_.port_dots);
    return vga.read_port(port);
}

// Input Status 1. A read with no virtual time gone by since the last one is a busy wait: time
// moves on to the bits' next change, so a wait costs one call per edge and no host time, and it
// ends exactly at the edge it waited for. Any other read sees the bits as they are.
//
// A wait that reads nothing but the status port, and has seen display-disabled change
// STATUS_CHANGES_BEFORE_JUMP times without ending, is taken to be waiting for the retrace bit:
// until that bit next changes only the two values it has gone through can come, so the wait jumps
// to that change (with an access cost, to the first of its reads at or after it). That is exact
// for every loop that ends on the value it reads alone, such as the retrace waits of
// display/pacing.cpp, and for a chain of fewer than that many loops that each wait for one change
// of display-disabled, such as page_flip's wait for a blanking interval and then the display. A
// loop counting more lines than that would be taken to the retrace; no program here counts lines.
uint8_t Machine::read_status() {
    ++counts_.status_reads;
    const uint64_t previous = last_status_read_;
    const bool streak = quiet_ == STATUS_STREAK;
    if (cost_.port_dots != 0) clock.advance_by(cost_.port_dots);
    if (streak && streak_changes_ >= STATUS_CHANGES_BEFORE_JUMP) {
        const uint64_t edge = RasterClock::next_retrace_change(previous);
        if (edge > clock.now()) {
            uint64_t at = edge;
            if (cost_.port_dots != 0) {
                // Reads come every port_dots from the previous one.
                const uint64_t reads = (edge - previous + cost_.port_dots - 1) / cost_.port_dots;
                at = reads > (RasterClock::END_OF_TIME - previous) / cost_.port_dots
                         ? RasterClock::END_OF_TIME
                         : previous + reads * cost_.port_dots;
            }
            clock.advance_to(at);
        }
    } else if (clock.now() == previous) {
        clock.advance_to_next_status_change();
    }
    const uint8_t status = clock.status();
    if (!streak || ((status ^ last_status_) & STATUS_VERTICAL_RETRACE) != 0) streak_changes_ = 0;
    else if (status != last_status_) ++streak_changes_;
    last_status_ = status;
    last_status_read_ = clock.now();
    quiet_ = STATUS_STREAK;
    idle_reads_ = 0;
    vga.status_read();
    return status;
}

void Machine::before_port_write(uint16_t port, uint8_t value) {
    if (cost_.port_dots != 0) clock.advance_by(cost_.port_dots);
    if (port_write_listener_) port_write_listener_(port, value);
}

void Machine::port_out16(uint16_t port, uint16_t value) {
    port_out8(port, static_cast<uint8_t>(value));
    port_out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
    --counts_.port_writes;  // one OUT on the bus
}

// The 0xFFFF rule (platform.h): no byte of the word is moved.
void Machine::refuse_word_at_segment_end(FarPtr p, const char* what) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "16-bit %s at %04X:FFFF crosses the end of the segment (a 386 raises a general protection fault)",
                  what, p.seg);
    throw MachineFault(text, linear(p));
}

uint16_t Machine::far_read16(FarPtr p) {
    if (p.off == 0xFFFF) refuse_word_at_segment_end(p, "read");
    return static_cast<uint16_t>(far_read8(p) | far_read8(far_add(p, 1)) << 8);
}

void Machine::far_write16(FarPtr p, uint16_t value) {
    if (p.off == 0xFFFF) refuse_word_at_segment_end(p, "write");
    far_write8(p, static_cast<uint8_t>(value));
    far_write8(far_add(p, 1), static_cast<uint8_t>(value >> 8));
}

uint8_t Machine::far_read8_above(uint32_t a) {
    if (a - VGA_WINDOW < VGA_WINDOW_SIZE) return vga_read8(static_cast<uint16_t>(a - VGA_WINDOW));
    if (--quiet_ == 0) [[unlikely]] look_at_far_read(a);
    return memory.read8(a);
}

void Machine::far_write8_above(uint32_t a, uint8_t value) {
    activity();
    if (a - VGA_WINDOW < VGA_WINDOW_SIZE) return vga_write8(static_cast<uint16_t>(a - VGA_WINDOW), value);
    memory.write8(a, value);
}

void Machine::vga_write8_through_registers(uint16_t offset, uint8_t value) {
    if (cost_.vram_dots != 0) [[unlikely]] clock.advance_by(cost_.vram_dots);
    vga.write_memory(offset, value);
}

void Machine::look_at_far_read(uint32_t a) {
    if (idle_reads_ == 0 || a != idle_address_) {  // the first read looked at, or another byte
        idle_address_ = a;
        idle_reads_ = 0;
    }
    quiet_ = 1;  // the next read is looked at too
    if (++idle_reads_ > IDLE_READ_LIMIT) [[unlikely]] idle_skip();
}

void Machine::set_cost(AccessCost cost) {
    cost_ = cost;
    vga.set_write_shortcut(cost_.vram_dots == 0);
}

void Machine::idle_skip() {
    activity();
    const uint64_t wake = wake_source_ ? wake_source_(frame()) : 0;
    if (wake == 0 || wake <= frame())
        throw MachineStalled("the program waits for input that never comes");
    clock.advance_to(RasterClock::retrace_start_time(wake));
}

FarPtr Machine::dos_get_vector(uint8_t number) const {
    const uint32_t slot = uint32_t{number} * 4;
    return FarPtr{memory.read16(slot + 2), memory.read16(slot)};
}

void Machine::set_vector(uint8_t number, FarPtr handler) {
    const uint32_t slot = uint32_t{number} * 4;
    memory.write16(slot, handler.off);
    memory.write16(slot + 2, handler.seg);
}

void Machine::install_int3(FarPtr entry, Int3Service* service) {
    int3_entry_ = entry;
    int3_service_ = service;
    set_vector(3, entry);
}

void Machine::int3(Regs& regs) {
    activity();
    ++counts_.host_requests;
    const FarPtr v = dos_get_vector(3);
    if (int3_service_ && v.seg == int3_entry_.seg && v.off == int3_entry_.off) {
        const uint16_t ds = regs.ds;
        int3_service_->serve(regs);
        regs.ds = ds;  // the host keeps DS
        return;
    }
    if (memory.read8(linear(v)) == OPCODE_IRET) return;  // nothing installed: every register unchanged
    throw MachineFault("INT 3 points at " + describe(v) + ", which holds no handler the machine can run",
                       linear(v));
}

FarPtr Machine::far_proc_address(FarProcImpl impl) {
    for (size_t i = 0; i < far_procs_.size(); ++i)
        if (far_procs_[i] == impl) return FarPtr{PROGRAM_SEGMENT, static_cast<uint16_t>(FAR_PROC_BASE + 16 * i)};
    const FarPtr p{PROGRAM_SEGMENT, static_cast<uint16_t>(FAR_PROC_BASE + 16 * far_procs_.size())};
    far_procs_.push_back(impl);
    memory.write8(linear(p), OPCODE_RETF);
    return p;
}

uint32_t Machine::far_call(FarPtr address, uint16_t ds) {
    // The program's code reaches its statics through DS, so with any other DS it would read and
    // write somebody else's memory.
    if (ds != PROGRAM_SEGMENT) {
        char text[128];
        std::snprintf(text, sizeof text, "far call to %s with DS=%04X; the program's procedures need its own DS %04X",
                      describe(address).c_str(), ds, PROGRAM_SEGMENT);
        throw MachineFault(text, linear(address));
    }
    if (address.seg == PROGRAM_SEGMENT && address.off >= FAR_PROC_BASE && (address.off - FAR_PROC_BASE) % 16 == 0) {
        const size_t i = (address.off - FAR_PROC_BASE) / 16;
        if (i < far_procs_.size()) {
            const uint16_t saved = current_ds_;
            current_ds_ = ds;
            const uint32_t r = far_procs_[i]();
            current_ds_ = saved;
            return r;
        }
    }
    throw MachineFault("far call to " + describe(address) + ", where the program has no entry", linear(address));
}

FarPtr Machine::lent_block_address(void* block, uint16_t size) {
    if (auto it = lent_blocks_.find(block); it != lent_blocks_.end()) return it->second;
    const uint32_t end = uint32_t{next_lent_offset_} + size;
    if (end > FAR_PROC_BASE) throw MachineFault("the program's lent blocks do not fit its segment", linear({PROGRAM_SEGMENT, next_lent_offset_}));
    const FarPtr p{static_cast<uint16_t>(PROGRAM_SEGMENT + next_lent_offset_ / 16), 0};
    next_lent_offset_ = static_cast<uint16_t>((end + 15) & ~15u);
    lent_blocks_.emplace(block, p);
    // The host sees what the block holds when it is lent.
    const auto* bytes = static_cast<const uint8_t*>(block);
    memory.write_block(linear(p), std::span<const uint8_t>(bytes, size));
    return p;
}

void Machine::lent_block_refresh(void* block, uint16_t size) {
    const auto it = lent_blocks_.find(block);
    if (it == lent_blocks_.end()) throw std::logic_error("lent_block_refresh of a block that was never lent");
    const std::vector<uint8_t> bytes = memory.read_block(linear(it->second), size);
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(block));
}

MachineScope::MachineScope(Machine& m) : previous_(detail::current) { detail::current = &m; }
MachineScope::~MachineScope() { detail::current = previous_; }

void detail::no_current_machine() { throw std::logic_error("no simulated machine is current"); }

}  // namespace sim
