// The emulated PC the simulated build of a program runs on: memory with its interrupt vector table,
// the VGA, the raster clock, the two DOS functions the programs use, and INT 3 dispatch to a host
// installed on the vector. Program code reaches it through the seam (platform.h) while a
// MachineScope makes it the current machine.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/inspector_notes.h"
#include "platform/sim/memory.h"
#include "platform/sim/raster_clock.h"
#include "platform/sim/vga.h"

namespace sim {

inline uint32_t linear(FarPtr p) { return uint32_t{p.seg} * 16 + p.off; }

// Where things lie in the simulated PC's memory.
constexpr uint16_t PROGRAM_SEGMENT = 0x1000;   // the program's PSP, code and data (one .COM segment)
constexpr uint16_t LENT_BLOCK_BASE = 0xA000;   // offset in the program segment of its lent blocks
constexpr uint16_t FAR_PROC_BASE = 0xF000;     // offset of the program's far entries
constexpr FarPtr BIOS_IRET{0xF000, 0xFF53};    // the default handler of every vector: a plain IRET
constexpr uint8_t OPCODE_IRET = 0xCF;
constexpr uint8_t OPCODE_RETF = 0xCB;

// A service installed behind INT 3. It gets the registers as the program passed them and may change
// any of them but DS.
class Int3Service {
public:
    virtual ~Int3Service() = default;
    virtual void serve(Regs& regs) = 0;
};

struct AccessCost {
    uint32_t vram_dots = 0;  // per VGA memory access
    uint32_t port_dots = 0;  // per port access
};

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

constexpr uint32_t VGA_WINDOW = 0xA0000;
constexpr uint32_t VGA_WINDOW_SIZE = 0x10000;

class Machine {
public:
    using FrameListener = std::function<void(RasterClock::Event, uint64_t frame)>;
    // Gives the frame number at which the outside world next changes anything the program can see,
    // or 0 if nothing will ever change again.
    using WakeSource = std::function<uint64_t(uint64_t after_frame)>;
    // Sees every port write before the adapter does; tests record what a program wrote and when.
    using PortWriteListener = std::function<void(uint16_t port, uint8_t value)>;

    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory memory;
    Vga vga;
    RasterClock clock;
    InspectorNotes notes;  // what the programs told an inspector (platform.h's inspect_note)

    const AccessCost& cost() const { return cost_; }
    void set_cost(AccessCost cost);

    // The seam's calls, as the current machine answers them. The memory paths are inline: they
    // are most of what a program does, and an access that costs no time does no clock work.
    uint8_t port_in8(uint16_t port);
    void port_out8(uint16_t port, uint8_t value) {
        activity();
        ++counts_.port_writes;
        if (cost_.port_dots != 0 || port_write_listener_) [[unlikely]] before_port_write(port, value);
        vga.write_port(port, value, clock.now());
    }
    void port_out16(uint16_t port, uint16_t value);
    uint8_t vga_read8(uint16_t offset) {
        activity();
        ++counts_.vram_reads;
        if (cost_.vram_dots != 0) [[unlikely]] clock.advance_by(cost_.vram_dots);
        return vga.read_memory(offset);
    }
    void vga_write8(uint16_t offset, uint8_t value) {
        activity();
        ++counts_.vram_writes;
        // The blits' case in one compare: the shortcut is off while an access costs time.
        if (vga.write_shortcut(offset, value)) [[likely]] return;
        if (cost_.vram_dots != 0) [[unlikely]] clock.advance_by(cost_.vram_dots);
        vga.write_memory(offset, value);
    }
    void vga_write16(uint16_t offset, uint16_t value) {
        if (offset == 0xFFFF) [[unlikely]] refuse_word_at_segment_end(FarPtr{VGA_SEGMENT, offset}, "write");
        vga_write8(offset, static_cast<uint8_t>(value));
        vga_write8(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
        --counts_.vram_writes;  // one access on the bus
    }
    // Memory below the VGA window is most of what a program reads and writes: one compare tells
    // it from the window and from the end of memory, which only the path out of line checks.
    uint8_t far_read8(FarPtr p) {
        const uint32_t a = linear(p);
        if (a < VGA_WINDOW) [[likely]] {
            watch_far_read(a);
            return memory.read8(a);  // the compare above is its bounds check
        }
        return far_read8_above(a);
    }
    void far_write8(FarPtr p, uint8_t value) {
        const uint32_t a = linear(p);
        if (a < VGA_WINDOW) [[likely]] {
            activity();
            memory.write8(a, value);
            return;
        }
        far_write8_above(a, value);
    }
    uint16_t far_read16(FarPtr p);
    void far_write16(FarPtr p, uint16_t value);
    // The seam's runs of accesses (seam.h says which accesses each one is). With no access cost
    // and nothing listening to port writes, each checks its whole range once, counts its accesses
    // together and stores through plain pointers; otherwise it makes its accesses one by one.
    void vga_column_from_far_skip0(FarPtr src, uint16_t dest, uint16_t count, uint16_t step);
    void vga_run_from_far(FarPtr src, uint16_t dest, uint16_t count);
    void vga_planes_from_far(FarPtr src, uint16_t dest, uint8_t plane, uint16_t count);
    void vga_latch_copy(uint16_t from, uint16_t to, uint16_t count);
    void vga_latch_copy_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count);
    void vga_fill16(uint16_t offset, uint16_t value, uint16_t words);
    void int3(Regs& regs);
    void dos_put_char(uint8_t c) { output_.push_back(static_cast<char>(c)); }
    FarPtr dos_get_vector(uint8_t number) const;
    void interrupts_off() { interrupts_enabled_ = false; ++cli_count_; }
    void interrupts_on() { interrupts_enabled_ = true; }
    FarPtr far_proc_address(FarProcImpl impl);
    FarPtr lent_block_address(void* block, uint16_t size);
    void lent_block_refresh(void* block, uint16_t size);

    // Vector table.
    void set_vector(uint8_t number, FarPtr handler);
    // Installs a host: the vector entry that dispatches to it.
    void install_int3(FarPtr entry, Int3Service* service);

    // A far call from the host into the program, with DS as the host sets it (a fault unless it
    // is the program's). Returns DX:AX.
    uint32_t far_call(FarPtr address, uint16_t ds);
    uint16_t current_ds() const { return current_ds_; }

    const std::string& output() const { return output_; }
    bool interrupts_enabled() const { return interrupts_enabled_; }
    uint32_t cli_count() const { return cli_count_; }
    uint64_t frame() const { return clock.retraces_begun(); }
    const AccessCounts& counts() const { return counts_; }

    // The whole PC: memory, the adapter, the clock, what DOS was given and what the machine has
    // counted and watched (machine_state.cpp). Who listens and the frame limit are the run's.
    void visit_state(StateIo& io);
    // Called at the start of every vertical retrace, once the adapter has latched its start
    // address and before any frame listener: the moment a state is taken at. It may add listeners.
    void set_retrace_hook(std::function<void(uint64_t frame)> hook) { retrace_hook_ = std::move(hook); }

    void add_frame_listener(FrameListener l) { frame_listeners_.push_back(std::move(l)); }
    void set_wake_source(WakeSource w) { wake_source_ = std::move(w); }
    void set_port_write_listener(PortWriteListener l) { port_write_listener_ = std::move(l); }
    void set_frame_limit(uint64_t frames) { frame_limit_ = frames; }

    // A program that has read far memory QUIET_READS times with nothing else happening, and goes on
    // to read one byte IDLE_READ_LIMIT + 1 times in a row, is waiting for the outside world (a key
    // release); the machine then skips to the next scripted change. Far reads take no virtual
    // time, so a wait that polls one byte is skipped at the same moment whichever of its reads
    // notices it; a long copy out of memory, which reads each byte once, is never taken for one.
    static constexpr uint32_t QUIET_READS = 1u << 16;
    static constexpr uint32_t IDLE_READ_LIMIT = 4096;

private:
    void on_clock(RasterClock::Event e, uint64_t frame);
    // Anything but a read of far memory or of the status port: neither wait is idle any more.
    void activity() {
        quiet_ = QUIET_READS;
        idle_reads_ = 0;  // stored with the word before it as one
    }
    // The idle detector, in two steps so that a read costs one decrement: it counts QUIET_READS
    // reads down, and then looks at each read.
    void watch_far_read(uint32_t a) {
        if (--quiet_ == 0) [[unlikely]] look_at_far_read(a);
    }
    void look_at_far_read(uint32_t a);
    // The access cost and the listener of a port write, in that order.
    void before_port_write(uint16_t port, uint8_t value);
    uint8_t far_read8_above(uint32_t a);
    void far_write8_above(uint32_t a, uint8_t value);
    void idle_skip();
    uint8_t read_status();
    [[noreturn]] static void refuse_word_at_segment_end(FarPtr p, const char* what);
    // Where `count` bytes from p lie in plain memory below the VGA window without the offset
    // wrapping, their first byte; null otherwise.
    const uint8_t* plain_far_run(FarPtr p, uint16_t count) const;

    std::string output_;
    bool interrupts_enabled_ = true;
    uint32_t cli_count_ = 0;
    FarPtr int3_entry_{0, 0};
    Int3Service* int3_service_ = nullptr;
    uint16_t current_ds_ = PROGRAM_SEGMENT;
    std::vector<FarProcImpl> far_procs_;
    std::map<void*, FarPtr> lent_blocks_;
    uint16_t next_lent_offset_ = LENT_BLOCK_BASE;
    std::vector<FrameListener> frame_listeners_;
    std::function<void(uint64_t frame)> retrace_hook_;
    WakeSource wake_source_;
    PortWriteListener port_write_listener_;
    uint64_t frame_limit_ = 0;
    uint64_t last_status_read_ = UINT64_MAX;
    uint8_t last_status_ = 0;
    uint32_t streak_changes_ = 0;       // changes the streak saw in this phase of the retrace bit
    // What the two detectors of a waiting program have seen, in two words side by side so that
    // any other access ends both with one store: far reads left before the idle detector looks at
    // each one (1 while it does), or STATUS_STREAK, nothing but status reads since the last status
    // read; and the reads in a row of idle_address_ that it has looked at.
    static constexpr uint32_t STATUS_STREAK = QUIET_READS + 1;
    alignas(8) uint32_t quiet_ = QUIET_READS;
    uint32_t idle_reads_ = 0;
    uint32_t idle_address_ = 0;
    AccessCost cost_;
    AccessCounts counts_;
};

// Makes a machine the one the seam talks to, for as long as the scope lives.
class MachineScope {
public:
    explicit MachineScope(Machine& m);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* previous_;
};

namespace detail {
inline Machine* current = nullptr;
[[noreturn]] void no_current_machine();
}  // namespace detail

inline Machine& current_machine() {
    if (detail::current == nullptr) [[unlikely]] detail::no_current_machine();
    return *detail::current;
}

}  // namespace sim

// The seam's calls, inline: they need the whole Machine, which the seam's header cannot include
// before itself.
#include "platform/sim/seam_calls.h"
