#include "platform/sim/machine.h"

#include <cstdio>

#include "platform/sim/fault.h"

namespace sim {

namespace {
Machine* g_current = nullptr;

// A program that reads one byte of memory this often in a row, with nothing else happening, is
// waiting for the outside world (a key release); the machine then skips to the next scripted change.
constexpr uint32_t IDLE_READ_LIMIT = 4096;

constexpr uint16_t STATUS_PORT = 0x3DA;
constexpr uint32_t VGA_WINDOW = 0xA0000;
constexpr uint32_t VGA_WINDOW_END = 0xB0000;

std::string describe(FarPtr p) {
    char text[48];
    std::snprintf(text, sizeof text, "%04X:%04X", p.seg, p.off);
    return text;
}
}  // namespace

Machine::Machine() {
    clock.set_listener([this](RasterClock::Event e, uint64_t f) { on_clock(e, f); });
    memory.write8(linear(BIOS_IRET), OPCODE_IRET);
    for (int v = 0; v < 256; ++v) set_vector(static_cast<uint8_t>(v), BIOS_IRET);
}

void Machine::on_clock(RasterClock::Event e, uint64_t f) {
    if (e == RasterClock::Event::RetraceStart) {
        vga.retrace_start();
        if (frame_limit_ != 0 && f > frame_limit_) throw FrameLimitReached("the run reached its frame limit");
    }
    for (auto& l : frame_listeners_) l(e, f);
}

uint8_t Machine::port_in8(uint16_t port) {
    activity();
    clock.advance_by(cost.port_dots);
    if (port == STATUS_PORT) {
        // A read with no virtual time gone by since the last one is a busy wait: time moves on to
        // the bits' next change, so a wait costs one call per edge and no host time, and it ends
        // exactly at the edge it waited for. Any other read sees the bits as they are.
        if (clock.now() == last_status_read_) clock.advance_to_next_status_change();
        last_status_read_ = clock.now();
        vga.status_read();
        return clock.status();
    }
    return vga.read_port(port);
}

void Machine::port_out8(uint16_t port, uint8_t value) {
    activity();
    clock.advance_by(cost.port_dots);
    if (port_write_listener_) port_write_listener_(port, value);
    vga.write_port(port, value);
}

void Machine::port_out16(uint16_t port, uint16_t value) {
    port_out8(port, static_cast<uint8_t>(value));
    port_out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

uint8_t Machine::vga_read8(uint16_t offset) {
    activity();
    clock.advance_by(cost.vram_dots);
    return vga.read_memory(offset);
}

void Machine::vga_write8(uint16_t offset, uint8_t value) {
    activity();
    clock.advance_by(cost.vram_dots);
    vga.write_memory(offset, value);
}

uint8_t Machine::far_read8(FarPtr p) {
    const uint32_t a = linear(p);
    if (a >= VGA_WINDOW && a < VGA_WINDOW_END) return vga_read8(static_cast<uint16_t>(a - VGA_WINDOW));
    if (a != idle_address_) {
        idle_address_ = a;
        idle_reads_ = 0;
    } else if (++idle_reads_ > IDLE_READ_LIMIT) {
        idle_skip();
    }
    return memory.read8(a);
}

void Machine::far_write8(FarPtr p, uint8_t value) {
    activity();
    const uint32_t a = linear(p);
    if (a >= VGA_WINDOW && a < VGA_WINDOW_END) return vga_write8(static_cast<uint16_t>(a - VGA_WINDOW), value);
    memory.write8(a, value);
}

void Machine::idle_skip() {
    idle_reads_ = 0;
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
    return p;
}

MachineScope::MachineScope(Machine& m) : previous_(g_current) { g_current = &m; }
MachineScope::~MachineScope() { g_current = previous_; }

Machine& current_machine() {
    if (!g_current) throw std::logic_error("no simulated machine is current");
    return *g_current;
}

}  // namespace sim
