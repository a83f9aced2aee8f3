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
#include "platform/sim/program_notes.h"
#include "platform/sim/memory.h"
#include "platform/sim/raster_clock.h"
#include "platform/sim/vga.h"

namespace sim {

// Where things lie in the simulated PC's memory (with PROGRAM_SEGMENT and the VGA window, in the
// seam's header).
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

// The seam's words (SeamFastPath: the idle detectors, the access counts, where memory and the
// planes lie) are the machine's own, so the program's inline accesses and the machine's own calls
// keep one count.
class Machine : public SeamFastPath {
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
    Vga vga{vga_shortcut_};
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
    void vga_write8(uint16_t offset, uint8_t value) { vga_write8_on(*this, offset, value); }
    void vga_write16(uint16_t offset, uint16_t value) {
        if (offset == 0xFFFF) [[unlikely]] refuse_word_at_segment_end(FarPtr{VGA_SEGMENT, offset}, "write");
        vga_write8(offset, static_cast<uint8_t>(value));
        vga_write8(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
        --counts_.vram_writes;  // one access on the bus
    }
    uint8_t far_read8(FarPtr p) { return far_read8_on(*this, p); }
    void far_write8(FarPtr p, uint8_t value) { far_write8_on(*this, p, value); }
    uint16_t far_read16(FarPtr p);
    void far_write16(FarPtr p, uint16_t value);
    // The seam's runs of accesses (platform.h says which accesses each one is). With no access cost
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
    // What a state holds only by count: the far entries and lent blocks by the pointers behind
    // them, this process's own. A run put back to an earlier retrace puts these back with it.
    struct Tables {
        std::vector<FarProcImpl> far_procs;
        std::map<void*, FarPtr> lent_blocks;
    };
    Tables tables() const { return {far_procs_, lent_blocks_}; }
    void put_back(const Tables& t) {
        far_procs_ = t.far_procs;
        lent_blocks_ = t.lent_blocks;
    }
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
    // (QUIET_READS is the seam's, beside the counter.)
    static constexpr uint32_t IDLE_READ_LIMIT = 4096;

private:
    void on_clock(RasterClock::Event e, uint64_t frame);
    friend void seam_rest::look_at_far_read(SeamFastPath& m, uint32_t a);
    friend uint8_t seam_rest::far_read8_above(SeamFastPath& m, uint32_t a);
    friend void seam_rest::far_write8_above(SeamFastPath& m, uint32_t a, uint8_t value);
    friend void seam_rest::vga_write8_through_registers(SeamFastPath& m, uint16_t offset, uint8_t value);
    // The idle detector, in two steps so that a read costs one decrement: it counts QUIET_READS
    // reads down (far_read8_on), and then looks at each read.
    void look_at_far_read(uint32_t a);
    // The access cost and the listener of a port write, in that order.
    void before_port_write(uint16_t port, uint8_t value);
    uint8_t far_read8_above(uint32_t a);
    void far_write8_above(uint32_t a, uint8_t value);
    // A VGA write that the plain store of the seam's path does not make.
    void vga_write8_through_registers(uint16_t offset, uint8_t value);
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
    // What the two detectors of a waiting program have seen (quiet_ and idle_reads_, the seam's
    // words): far reads left before the idle detector looks at each one (1 while it does), or
    // STATUS_STREAK, nothing but status reads since the last status read; and the reads in a row
    // of idle_address_ that it has looked at.
    static constexpr uint32_t STATUS_STREAK = QUIET_READS + 1;
    uint32_t idle_address_ = 0;
    AccessCost cost_;
};

// Makes a machine the one the seam talks to, for as long as the scope lives.
class MachineScope {
public:
    explicit MachineScope(Machine& m);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    SeamFastPath* previous_;
};

inline Machine& current_machine() { return static_cast<Machine&>(current_seam()); }

}  // namespace sim
