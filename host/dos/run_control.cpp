/*
 * Takes one child program from opening its files to releasing them. run_open fills the state that
 * the rest reads, so it comes first; run_install then starts the frame clock and takes over video
 * and input, and run_child executes the child and settles how it ended. Meanwhile the clock's
 * interrupt calls on_retrace, which applies input and ends a child that must stop. All of them
 * share one outcome, in which RunEnd::Exited also means that nothing has been decided yet.
 */
#include "host/dos/run_control.h"

#include "host/dos/break_handlers.h"
#include "host/dos/frame_clock.h"
#include "host/dos/input_recording.h"
#include "host/dos/child_input.h"
#include "host/dos/opl2_music.h"
#include "host/dos/page_dump.h"
#include "host/trace_line.h"
#include "platform/dos/dos_api.h"
#include "platform/dos/interrupt_guard.h"
#include "platform/dos/video_mode.h"

namespace {

constexpr uint16_t SHARED_AREA_PARAGRAPHS = 0x1000;  // 64 KB
// A child may return 0xFF by itself too, so the outcome, not this code, tells who ended it.
constexpr uint8_t ENDED_BY_HOST = 0xFF;
constexpr uint8_t TERMINATED_BY_BREAK = 1;     // AH of INT 21h function 4Dh
constexpr uint8_t TERMINATED_BY_CRITICAL = 2;
constexpr uint8_t TERMINATED_RESIDENT = 3;

struct HostState {
    HostOptions options;
    uint16_t shared_area;
    FarPtr in_dos;
    uint16_t own_psp;
    // Volatile because run_child writes it while the timer's interrupt reads it.
    volatile bool child_started;  // EXEC is under way or the child runs
    RunOutcome outcome;
    uint8_t callback_table[16];
};

constinit DosMachine g_machine;
constinit HostState g_host{};
// Points to a local of run_child, so it is null again once that returns.
HostCore* g_core;

void record_mouse_point() { input_recording_mouse_point(host_int3_depth != 0); }

void on_retrace(uint32_t frame, FarPtr interrupted) {
    input_script_apply_until(frame);
    keyboard_apply_changes();
    if (g_host.child_started && input_recording_on()) {
        input_recording_retrace(frame);
        if (input_recording_samples_mouse()) defer_until_return(interrupted, &record_mouse_point);
    }
    // From here on it is only about ending the child: nothing to do outside EXEC or once an end is
    // decided.
    if (!g_host.child_started || g_host.outcome.end != RunEnd::Exited) return;
    RunEnd why = run_pending_stop();
    const uint32_t limit = g_host.options.max_frames;
    // With a limit of 100, frame 100 still runs and frame 101 ends the child; 0 means no limit.
    if (why == RunEnd::Exited && limit != 0 && frame > limit) why = RunEnd::FrameLimit;
    // With no reason to stop, the checks below still run until the child's own code has been seen
    // once, to set host_child_running.
    if (why == RunEnd::Exited && host_child_running) return;
    // Only the child's own code is sent to its end; inside DOS or the BIOS it waits a frame.
    const uint16_t psp = dos::current_psp();
    InterruptFrame f = read_interrupt_frame(interrupted);
    // The child's code is known by CS equal to its PSP. Returning here loses nothing: the reason
    // still holds at the next retrace, which tries again.
    if (psp == g_host.own_psp || f.cs != psp) return;
    host_child_running = 1;
    if (why == RunEnd::Exited) return;
    run_end_child(why, f);
    write_interrupt_frame(interrupted, f);
}

// What display_work needs, kept here because deferred work takes no arguments.
struct PendingDump {
    bool wanted;
    uint32_t frame;
    uint16_t start_address;
};
PendingDump g_dump;

void display_work() {
    if (g_dump.wanted) page_dump(g_dump.frame, g_dump.start_address);
    input_recording_write_point(far_read8(g_host.in_dos) == 0);
}

// The page is written, and the recording's notes, once the interrupt has returned, before the
// child runs on: the same moment for the child, but with the PIC free and interrupts on for the
// disk, and the display's whole length ahead.
void on_display_start(uint32_t frame, FarPtr interrupted) {
    if (far_read8(g_host.in_dos) != 0) return;  // DOS is busy: this frame goes without a dump
    const bool dump = g_host.options.dump == DumpMode::EveryFrame;
    const PendingDump pending{dump, frame, frame_clock_shown_start()};
    // Stored only if the work was accepted, so a refused frame cannot overwrite the values of a
    // dump still waiting. The work cannot run before this interrupt returns, so storing them
    // afterwards is early enough.
    if (defer_until_return(interrupted, &display_work)) g_dump = pending;
}

HostConfig core_config() {
    HostConfig config{};
    config.shared_area = FarPtr{g_host.shared_area, 0};
    config.key_table = FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(host_key_table))};
    config.callback_table =
        FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_host.callback_table))};
    config.no_music = g_host.options.no_music;
    // Read once, when the core is built, so the trace must have been opened by then.
    config.tracing = g_machine.trace_file.is_open();
    config.fail_open_count = g_host.options.fail_open_count;
    for (uint8_t i = 0; i < config.fail_open_count; ++i) config.fail_open[i] = g_host.options.fail_open[i];
    return config;
}

// What DOS says of the child's end, where the host has not decided it itself.
RunEnd end_by_termination_type(uint8_t type) {
    switch (type) {
    case TERMINATED_BY_BREAK: return RunEnd::Break;
    case TERMINATED_BY_CRITICAL: return RunEnd::CriticalError;
    case TERMINATED_RESIDENT: return RunEnd::Resident;
    default: return RunEnd::Exited;
    }
}

}  // namespace

HostCore* run_core() { return g_core; }
DosMachine& run_machine() { return g_machine; }
const HostOptions& run_options() { return g_host.options; }

// A critical error goes before a break when both were seen; Exited means that neither was.
RunEnd run_pending_stop() {
    if (host_critical_seen) return RunEnd::CriticalError;
    if (host_break_seen) return RunEnd::Break;
    return RunEnd::Exited;
}

// The first reason wins, and later calls change nothing. Only the copy `f` is altered: the caller
// must write it back, or the child runs on.
void run_end_child(RunEnd why, InterruptFrame& f) {
    if (g_host.outcome.end != RunEnd::Exited) return;
    g_host.outcome.end = why;
    g_host.outcome.frame = frame_clock_frame();
    end_interrupted_child(f, ENDED_BY_HOST);
}

void run_fault(const char* what, FarPtr where) {
    g_host.outcome.fault = what;
    g_host.outcome.fault_at = where;
}

// Returns null on success, else the error text. A failure leaves what is already open or allocated
// to run_close.
const char* run_open(const HostOptions& options) {
    g_host.options = options;
    g_host.outcome = RunOutcome{RunEnd::Exited, 0, FarPtr{0, 0}, nullptr};
    g_host.own_psp = dos::current_psp();
    g_host.in_dos = dos::in_dos_flag();
    // The linear address 64 KB above the PSP: for PSP 0x1234, 0x12340 + 0x10000 = 0x22340.
    g_machine.own_end = uint32_t{g_host.own_psp} * 16 + 0x10000u;
    g_machine.first_mcb = dos_first_mcb();
    if (options.trace[0] != 0 && !g_machine.trace_file.create(options.trace)) return "cannot write the trace";
    if (options.no_host) return nullptr;

    g_machine.archive = dos::open(options.archive, dos::NO_INHERIT | 0);
    if (g_machine.archive == dos::NO_HANDLE) return "cannot open the archive";
    // Seeking 0 bytes from the end gives the file's size, and leaves the position there.
    g_machine.archive_bytes = dos::seek(g_machine.archive, 0, 2);
    g_host.shared_area = dos::allocate(SHARED_AREA_PARAGRAPHS);
    if (g_host.shared_area == 0) return "no memory for the SharedArea";
    if (options.input[0] != 0) {
        if (const char* error = input_script_load(options.input)) return error;
        input_script_memory(g_machine.events_start, g_machine.events_end);
    }
    if (options.dump != DumpMode::None) page_dump_set_folder(options.dump_dir);
    if (options.record[0] != 0 && !input_recording_open(options.record)) return "cannot write the recording";
    return nullptr;
}

// Without the host, the clock still runs for the frame limit and breaks, but video and input stay
// untouched. A loaded script keeps the real keyboard and mouse out.
void run_install() {
    FrameClockHooks hooks{&on_retrace, nullptr};
    const bool dump = g_host.options.dump == DumpMode::EveryFrame;
    if ((dump || input_recording_on()) && !g_host.options.no_host) hooks.display_start = &on_display_start;
    frame_clock_start(hooks);
    if (g_host.options.no_host) return;
    video_enter_unchained();
    if (!input_script_loaded()) {
        keyboard_hook();
        mouse_driver_reset();
        if (input_recording_on()) keyboard_hold_changes();
    }
}

const char* run_child(const char* child, uint16_t& code) {
    HostCore core(g_machine, core_config());
    g_core = &core;
    // Set only after g_core, since a request is served through it.
    dos::set_vector(3, host_code_address(g_host.options.no_host ? &host_plain_iret : &host_int3_entry));

    // A break before the child started: the host stops here, the way out is the same.
    if (const RunEnd pending = run_pending_stop(); pending != RunEnd::Exited) {
        g_host.outcome.end = pending;
        g_core = nullptr;
        return nullptr;
    }
    // The child gets an empty command tail and our two FCBs.
    static char tail[2] = {0, '\r'};
    const uint16_t ds = data_segment();
    // The leading 0 lets the child inherit the host's environment.
    const dos::ExecBlock block{0, dos::DosFarPtr{static_cast<uint16_t>(reinterpret_cast<uintptr_t>(tail)), ds},
                               dos::DosFarPtr{0x5C, g_host.own_psp}, dos::DosFarPtr{0x6C, g_host.own_psp}};
    // Frame 0's events are in force before the child's first instruction. child_started comes
    // last, so on_retrace records and ends nothing during this preparation.
    input_script_apply_until(0);
    frame_clock_restart();
    input_recording_start();
    g_host.child_started = true;
    const bool started = dos::exec(child, block);
    g_host.child_started = false;
    host_child_running = 0;
    opl2_music_stop();  // however the child ended, no note of its music hangs on
    const uint32_t frame = frame_clock_frame();
    g_core = nullptr;
    if (!started) return "cannot start the child program";

    // DOS gives this status only once. The low byte is the exit code, the high byte the kind of
    // end: 0x0105 is code 5, ended by a break.
    const uint16_t status = dos::child_return_code();
    code = status & 0xFF;
    // An end that the host decided stays as it is, with the frame noted at that moment.
    if (g_host.outcome.end == RunEnd::Exited) {
        g_host.outcome.frame = frame;
        RunEnd end = end_by_termination_type(static_cast<uint8_t>(status >> 8));
        // DOS ended the child itself on a break or critical error that the handlers saw.
        if (end == RunEnd::Exited) end = run_pending_stop();
        g_host.outcome.end = end;
        if (end == RunEnd::Exited && g_machine.trace_file.is_open()) {
            TraceLine line;
            trace_exit_line(line, frame, code);
            g_machine.trace(line.text());
        }
    }
    return nullptr;
}

void run_stop() {
    opl2_music_stop();
    frame_clock_stop();
}

// The handle and the segment are reset once given back, so a second call does not release them
// again.
void run_close() {
    input_recording_close();
    g_machine.trace_file.close();
    if (g_machine.archive != dos::NO_HANDLE) dos::close(g_machine.archive);
    g_machine.archive = dos::NO_HANDLE;
    input_script_release();
    if (g_host.shared_area != 0) dos::release(g_host.shared_area);
    g_host.shared_area = 0;
}

const RunOutcome& run_outcome() { return g_host.outcome; }
