/*
 * Runs one child program and answers its INT 3 requests: host_int3_service copies the interrupt
 * frame into registers, lets the service core act through DosMachine, and copies the results back.
 * Retraces reach the same state from the timer side, where they bring in scripted input and
 * enforce the frame limit. g_host.outcome stays Exited until a fault or the frame limit claims it,
 * and the first to do so stands. The order is open, install, run the child, uninstall, close.
 */
#include "host/dos/dos_host.h"

#include "platform/dos/dos_api.h"
#include "host/dos/file_writer.h"
#include "host/dos/frame_clock.h"
#include "host/dos/input_state.h"
#include "host/dos/interrupts.h"
#include "host/dos/music_player.h"
#include "host/dos/page_dump.h"
#include "platform/dos/video_mode.h"
#include "host/trace_line.h"

namespace {

constexpr uint16_t SHARED_AREA_PARAGRAPHS = 0x1000;  // 64 KB
constexpr uint32_t VIDEO_AND_ROM = 0xA0000;
constexpr uint8_t ENDED_BY_HOST = 0xFF;
constexpr uint16_t SVC_MOUSE = 0x72;
constexpr uint16_t PIC_MASK = 0x21;
constexpr uint8_t IRQ_TIMER = 0x01;

// Up to 0x10FFEF (FFFF:FFFF), so 32 bits are needed; 1234:0010 gives 0x12350.
uint32_t linear(FarPtr p) { return uint32_t{p.seg} * 16 + p.off; }

class DosMachine final : public HostMachine {
public:
    uint8_t read8(FarPtr p) override { return far_read8(p); }
    void write8(FarPtr p, uint8_t value) override { far_write8(p, value); }

    // The child may be given anything above the host's own memory and below the video window:
    // its own block and the SharedArea lie there, DOS and the host below.
    bool may_write(FarPtr dest, uint16_t size) override {
        if (size == 0) return true;
        // Offsets wrap at 64 KB, so one range can be two pieces of memory, each checked by itself.
        // Offset 0xFFF0 with size 0x20 gives 0x10 bytes there and 0x10 at the start of the
        // segment.
        const uint32_t first = 0x10000u - dest.off < size ? 0x10000u - dest.off : size;
        const uint32_t pieces[2][2] = {{linear(dest), first}, {uint32_t{dest.seg} * 16, size - first}};
        for (const auto& piece : pieces) {
            if (piece[1] == 0) continue;
            // Ends are exclusive: a piece that stops exactly at 0xA0000 is still allowed.
            if (piece[0] < own_end || piece[0] + piece[1] > VIDEO_AND_ROM) return false;
            // events_start is 0 when no script is loaded; otherwise a single shared byte is enough
            // to refuse the write.
            if (events_start != 0 && piece[0] < events_end && piece[0] + piece[1] > events_start) return false;
        }
        return true;
    }

    uint32_t frame() override { return frame_clock_frame(); }
    uint32_t archive_size() override { return archive_bytes; }

    uint16_t archive_copy(uint32_t offset, FarPtr dest, uint16_t count) override {
        // This test must come first, as the subtraction below would wrap for an offset past the
        // end. With 1000 bytes in the archive, offset 900 and count 200 become a count of 100.
        if (offset >= archive_bytes) return 0;
        if (archive_bytes - offset < count) count = static_cast<uint16_t>(archive_bytes - offset);
        dos::seek(archive, offset, 0);
        // The offset wraps inside the destination's segment, as a real-mode copy would.
        const uint32_t room = 0x10000u - dest.off;
        const uint16_t first = room < count ? static_cast<uint16_t>(room) : count;
        uint16_t got = dos::read(archive, dest, first);
        // The file position runs on from the first read, so the rest needs no seek. After a short
        // first read the rest is left out, so the bytes counted are always contiguous.
        if (got == first && first < count) {
            const uint16_t rest = static_cast<uint16_t>(count - first);
            got = static_cast<uint16_t>(got + dos::read(archive, FarPtr{dest.seg, 0}, rest));
        }
        return got;
    }

    MouseReading mouse() override { return input_mouse(); }

    bool music_load(uint32_t offset, uint32_t length) override {
        return music_player_load(archive, archive_bytes, offset, length);
    }
    void music_play() override { music_player_play(); }
    void music_stop() override { music_player_stop(); }

    // The far procedure returns with DX:AX; it keeps BX, SI, DI, BP, ES and the stack.
    uint32_t far_call(FarPtr proc, uint16_t ds) override {
        uint16_t ax, dx;
        // The segment is pushed before the offset, so the stack holds a far pointer that the call
        // reads through SS. The operands sit in registers because DS is already the callee's by
        // then; the host's DS comes back last.
        asm volatile(
            "pushw %%ds\n\t"
            "pushw %w[seg]\n\t"
            "pushw %w[off]\n\t"
            "movw %w[ds], %%ds\n\t"
            "lcallw *(%%esp)\n\t"
            "addl $4, %%esp\n\t"
            "popw %%ds"
            : "=a"(ax), "=d"(dx)
            : [seg] "r"(proc.seg), [off] "r"(proc.off), [ds] "r"(ds)
            : "ecx", "memory", "cc");
        return uint32_t{dx} << 16 | ax;
    }

    void trace(const char* line) override;

    void refuse(const char* what, FarPtr where) override {
        // Only the first refusal is kept, since later ones may merely follow from it;
        // host_int3_service acts on it once the core returns.
        if (refused) return;
        refused = true;
        refusal = what;
        refused_at = where;
    }

    int16_t archive = dos::NO_HANDLE;
    uint32_t archive_bytes = 0;
    uint32_t own_end = 0;
    uint32_t events_start = 0, events_end = 0;
    bool refused = false;
    const char* refusal = nullptr;
    FarPtr refused_at{0, 0};
};

struct HostState {
    HostOptions options;
    uint16_t shared_area;
    FarPtr in_dos;
    // Volatile because on_retrace reads it inside the timer interrupt while dos_host_run_child
    // sets it around the exec.
    volatile bool child_running;
    uint16_t own_psp;
    RunOutcome outcome;
    uint8_t callback_table[16];
};

constinit DosMachine g_machine;
constinit FileWriter g_trace;
constinit HostState g_host{};
// Points at a local of dos_host_run_child, so it is valid only while INT 3 leads to
// host_int3_service.
HostCore* g_core;

void DosMachine::trace(const char* line) {
    g_trace.text(line);
    g_trace.text("\n");
}

void on_retrace(uint32_t frame, FarPtr interrupted) {
    input_script_apply_until(frame);
    const uint32_t limit = g_host.options.max_frames;
    // A limit of 0 means none. With a limit of 100, frame 101 is the first that can end the child.
    if (limit == 0 || frame <= limit || !g_host.child_running || g_host.outcome.end != RunEnd::Exited) return;
    // Only the child's own code is sent to its end; inside DOS or the BIOS it waits a frame.
    const uint16_t psp = dos::current_psp();
    InterruptFrame f = read_interrupt_frame(interrupted);
    // The child's code is recognised by CS being equal to its PSP, as in a .COM program. When this
    // returns, the outcome is still Exited, so the next retrace tries again.
    if (psp == g_host.own_psp || f.cs != psp) return;
    g_host.outcome.end = RunEnd::FrameLimit;
    g_host.outcome.frame = frame;
    end_interrupted_child(f, ENDED_BY_HOST);
    write_interrupt_frame(interrupted, f);
}

// A dump makes DOS calls, and DOS cannot be entered again while it is inside one.
void on_display_start(uint32_t frame) {
    if (far_read8(g_host.in_dos) != 0) return;  // DOS is busy: this frame goes without a dump
    page_dump(frame, frame_clock_shown_start());
}

}  // namespace

// DOS turns interrupts on inside its calls, and a request may make some (the trace, the archive).
// The timer is held off meanwhile, so that no retrace is counted, and no input event comes into
// force, in the middle of a request: its retrace is counted as soon as the request returns.
extern "C" void host_int3_service(uint16_t frame_seg, uint16_t frame_off) {
    const uint8_t irq_mask = port_in8(PIC_MASK);
    port_out8(PIC_MASK, irq_mask | IRQ_TIMER);
    const FarPtr at{frame_seg, frame_off};
    InterruptFrame f = read_interrupt_frame(at);
    Regs r{static_cast<uint16_t>(f.eax), static_cast<uint16_t>(f.ebx), static_cast<uint16_t>(f.ecx),
           static_cast<uint16_t>(f.edx), static_cast<uint16_t>(f.esi), static_cast<uint16_t>(f.edi),
           f.es, f.ds};
    // Kept now because the core puts its answer in the same AX.
    const uint16_t service = r.ax;
    g_core->serve(r);
    if (service == SVC_MOUSE && g_host.options.dump == DumpMode::MouseRequests)
        page_dump(frame_clock_frame(), frame_clock_shown_start());
    // Only the low halves are the core's to change; the child's upper halves survive. EAX
    // 0x12340072 with an answer of 1 becomes 0x12340001.
    f.eax = (f.eax & 0xFFFF0000u) | r.ax;
    f.ebx = (f.ebx & 0xFFFF0000u) | r.bx;
    f.ecx = (f.ecx & 0xFFFF0000u) | r.cx;
    f.edx = (f.edx & 0xFFFF0000u) | r.dx;
    f.esi = (f.esi & 0xFFFF0000u) | r.si;
    f.edi = (f.edi & 0xFFFF0000u) | r.di;
    f.es = r.es;
    // Comes after the registers are copied back, so that ending the child has the last word on the
    // frame.
    if (g_machine.refused && g_host.outcome.end == RunEnd::Exited) {
        g_host.outcome.end = RunEnd::Fault;
        g_host.outcome.frame = frame_clock_frame();
        g_host.outcome.fault = g_machine.refusal;
        g_host.outcome.fault_at = g_machine.refused_at;
        end_interrupted_child(f, ENDED_BY_HOST);
    }
    write_interrupt_frame(at, f);
    port_out8(PIC_MASK, irq_mask);
}

const char* dos_host_open(const HostOptions& options) {
    g_host.options = options;
    g_host.outcome = RunOutcome{RunEnd::Exited, 0, FarPtr{0, 0}, nullptr};
    g_host.own_psp = dos::current_psp();
    g_host.in_dos = dos::in_dos_flag();
    // The host's segment starts at its PSP and is taken as a full 64 KB: PSP 0x0800 gives 0x18000,
    // the lowest address may_write accepts.
    g_machine.own_end = uint32_t{g_host.own_psp} * 16 + 0x10000u;
    // Before the no_host return, because a run without the host still writes its exit line.
    if (options.trace[0] != 0 && !g_trace.create(options.trace)) return "cannot write the trace";
    if (options.no_host) return nullptr;

    g_machine.archive = dos::open(options.archive, 0);
    if (g_machine.archive == dos::NO_HANDLE) return "cannot open the archive";
    // Seeking to the end yields the size. The position left behind does not matter, as
    // archive_copy seeks from the start each time.
    g_machine.archive_bytes = dos::seek(g_machine.archive, 0, 2);
    g_host.shared_area = dos::allocate(SHARED_AREA_PARAGRAPHS);
    if (g_host.shared_area == 0) return "no memory for the SharedArea";
    if (options.input[0] != 0) {
        if (const char* error = input_script_load(options.input)) return error;
        input_script_memory(g_machine.events_start, g_machine.events_end);
    }
    if (options.dump != DumpMode::None) page_dump_set_folder(options.dump_dir);
    return nullptr;
}

void dos_host_install() {
    FrameClockHooks hooks{&on_retrace, nullptr};
    // on_retrace is hooked even without the host, so the frame limit holds there too.
    if (g_host.options.dump == DumpMode::EveryFrame && !g_host.options.no_host) hooks.display_start = &on_display_start;
    frame_clock_start(hooks);
    if (g_host.options.no_host) return;
    video_enter_unchained();
    // A script replaces both devices, so a person's keys and mouse cannot mix with its events.
    if (!input_script_loaded()) {
        keyboard_hook();
        mouse_driver_reset();
    }
}

namespace {

HostConfig core_config() {
    HostConfig config{};
    config.shared_area = FarPtr{g_host.shared_area, 0};
    config.key_table = FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(host_key_table))};
    config.callback_table =
        FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_host.callback_table))};
    config.no_music = g_host.options.no_music;
    config.tracing = g_trace.is_open();
    config.fail_open_count = g_host.options.fail_open_count;
    for (uint8_t i = 0; i < config.fail_open_count; ++i) config.fail_open[i] = g_host.options.fail_open[i];
    return config;
}

// The exit line of a run without the host, which has no core to write it.
void trace_exit_without_core(uint16_t code) {
    if (!g_trace.is_open()) return;
    TraceLine line;
    line.raw("{\"ev\":\"exit\"").number("frame", static_cast<int32_t>(g_host.outcome.frame)).number("code", code).raw("}");
    g_machine.trace(line.text());
}

}  // namespace

const char* dos_host_run_child(const char* child, uint16_t& code) {
    HostCore core(g_machine, core_config());
    g_core = &core;
    const FarPtr previous_int3 = dos::get_vector(3);
    dos::set_vector(3, host_code_address(g_host.options.no_host ? &host_plain_iret : &host_int3_entry));

    // The child gets an empty command tail and our two FCBs.
    static char tail[2] = {0, '\r'};
    const uint16_t ds = data_segment();
    // DosFarPtr takes the offset first, unlike FarPtr. The leading 0 lets the child inherit the
    // host's environment.
    const dos::ExecBlock block{0, dos::DosFarPtr{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(tail)), ds},
                               dos::DosFarPtr{0x5C, g_host.own_psp}, dos::DosFarPtr{0x6C, g_host.own_psp}};
    // on_retrace counts from 1, so events of frame 0 have to be applied here.
    input_script_apply_until(0);
    frame_clock_restart();
    g_host.child_running = true;
    const bool started = dos::exec(child, block);
    g_host.child_running = false;
    music_player_stop();  // however the child ended, no note of its music hangs on
    const uint32_t frame = frame_clock_frame();
    // The vector goes back before g_core is cleared, or an INT 3 in between would reach a null
    // core.
    dos::set_vector(3, previous_int3);
    g_core = nullptr;
    if (!started) return "cannot start the child program";

    code = dos::child_return_code();
    // A fault or frame limit has already recorded its own frame, so only a plain exit takes the
    // one read above. The trace gets the low byte, the exit code; the caller gets the whole word.
    if (g_host.outcome.end == RunEnd::Exited) {
        g_host.outcome.frame = frame;
        if (g_host.options.no_host) {
            trace_exit_without_core(code & 0xFF);
        } else {
            core.trace_exit(code & 0xFF);
        }
    }
    return nullptr;
}

void dos_host_uninstall() {
    keyboard_unhook();
    frame_clock_stop();
    if (!g_host.options.no_host) video_restore_text();
}

// Belongs after dos_host_uninstall: while the frame clock runs, on_retrace still applies events
// from the script released here.
void dos_host_close() {
    g_trace.close();
    if (g_machine.archive != dos::NO_HANDLE) dos::close(g_machine.archive);
    g_machine.archive = dos::NO_HANDLE;
    input_script_release();
    if (g_host.shared_area != 0) dos::release(g_host.shared_area);
    g_host.shared_area = 0;
}

const RunOutcome& dos_host_outcome() { return g_host.outcome; }
