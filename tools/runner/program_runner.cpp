#include "tools/runner/program_runner.h"
#include "tools/files/bad_input.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "host/sim/archive_source.h"
#include "host/sim/sim_host.h"
#include "host/trace_line.h"
#include "platform/sim/fault.h"
#include "platform/sim/machine.h"
#include "tools/archive/archive_file_check.h"
#include "tools/files/failure_report.h"
#include "tools/files/input_file.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/runner/cp437_terminal.h"
#include "tools/runner/newcomer_hint.h"
#include "tools/runner/build_identity.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_states.h"
#include "tools/runner/program_stack.h"
#include "tools/runner/rewind_ring.h"
#include "tools/runner/run_outputs.h"
#include "tools/runner/recording_header.h"
#include "tools/runner/run_front_end.h"
#include "tools/runner/run_recorder.h"
#include "tools/runner/run_stats.h"
#include "tools/runner/run_summary.h"
#include "tools/runner/sample_archive.h"
#include "tools/runner/input_recording.h"

namespace {

// Set before main() begins, so the real time in the summary includes reading the options and
// preparing the files.
const auto g_started = std::chrono::steady_clock::now();

double real_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_started).count();
}

// The blocks the program reads, each with the shape its reader needs, before it runs on them.
void refuse_broken_archive(const RunOptions& o, const std::string& path, const sim::ArchiveSource& archive) {
    const auto program = brim::archive::program_named(o.program);
    if (!program) return;
    const auto verdicts = brim::archive::check_archive(
        archive.size(), [&archive](uint64_t offset, std::span<uint8_t> out) { return archive.read(offset, out); },
        *program);
    brim::archive::refuse_broken_archive(verdicts, path, o.play_broken_archive);
}

// The program's bytes as it wrote them; converted for a person only when they go to a terminal.
void write_program_output(const std::string& out) {
    const std::string text = ::isatty(STDOUT_FILENO) == 1 ? cp437_to_utf8(out) : out;
    // The flush is checked as well: fwrite may only fill the buffer, and a full disk then shows up
    // when it is emptied.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw BadInput("standard output", std::string("cannot be written (") + std::strerror(errno) + ")");
}

// What a run from a machine state brings from it: the state, and the run's own script.
struct LoadedState {
    MachineStateFile state;
    InputScript script;
};

// The host options a state holds; giving them again could only disagree with it.
void refuse_shape_with_state(const RunOptions& o) {
    const std::pair<bool, const char*> given[] = {{o.no_host, "--no-host"},
                                                  {!o.fail_open.empty(), "--fail-open"},
                                                  {o.no_music, "--no-music"},
                                                  {o.vram_cost != 0, "--vram-cost"},
                                                  {o.port_cost != 0, "--port-cost"}};
    for (const auto& [yes, option] : given)
        if (yes) throw BadInput(option, "goes without --load-state: the state holds the host options of its run");
}

// Prepare: every input read and every output made before the machine starts; throws BadInput.
void prepare_run(RunOptions& o, sim::SimHostOptions& host, std::optional<RunOutputs>& outputs,
                 std::optional<LoadedState>& loaded, MachineStateFile& identity) {
    if (o.window && !o.wav.empty()) throw BadInput("--wav", "the window plays the music; record it without --window");
    check_window_and_recording(o, o.window);
    if (!o.load_state.empty()) {
        refuse_shape_with_state(o);
        constexpr size_t MAX_STATE_FILE = 32u << 20;
        loaded.emplace();
        loaded->state = decode_machine_state(read_input_file(o.load_state, MAX_STATE_FILE), o.load_state);
        const MachineStateFile& s = loaded->state;
        o.no_host = s.no_host;
        o.no_music = s.no_music;
        o.fail_open = s.fail_open;
        o.vram_cost = s.vram_cost;
        o.port_cost = s.port_cost;
    }
    InputScript script;
    if (!o.input.empty()) script = read_input_script(o.input);
    std::string archive_path;
    if (!o.no_host || !o.archive.empty()) {
        const std::string path = o.archive.empty() ? sample_archive_path() : o.archive;
        archive_path = path;
        auto archive = std::make_shared<sim::ArchiveFile>(open_input_file(path), path);
        if (!o.no_host) refuse_broken_archive(o, path, *archive);
        host.archive_source = std::move(archive);
    }
    identity.program = o.program;
    identity.no_host = o.no_host;
    identity.no_music = o.no_music;
    identity.fail_open = o.fail_open;
    identity.vram_cost = o.vram_cost;
    identity.port_cost = o.port_cost;
    if (loaded || !o.save_states.empty()) {
        identity.build = build_id();
        identity.archive_hash = archive_hash(host.archive_source.get());
        identity.archive_size = host.archive_source ? host.archive_source->size() : 0;
    }
    if (loaded) {
        check_machine_state_fits(loaded->state, o.load_state, o.program, identity.build, identity.archive_hash);
        const RunLimit limit = run_limit(o.max_frames, script, o.window);
        if (limit.frames != 0 && loaded->state.frame >= limit.frames)
            throw BadInput("--load-state", "the state's frame " + std::to_string(loaded->state.frame) +
                                               " lies past where this run stops (frame " + std::to_string(limit.frames) +
                                               "); give --max-frames or a script with later events");
        // The program goes to the state on the input it had; the run's script takes over there.
        host.input = state_input(loaded->state);
        host.applied = loaded->state.input;
        loaded->script = std::move(script);
    } else {
        host.input = std::move(script);
    }
    outputs.emplace(make_run_outputs(o, archive_path));
}

// A first Ctrl-C (or SIGTERM, SIGHUP) noted during the run stops it at the next retrace, so its
// recordings are finished with the frames so far.
struct StoppedBySignal {};

std::string signal_words(int sig) {
    switch (sig) {
    case SIGINT: return "by Ctrl-C (SIGINT)";
    case SIGTERM: return "by SIGTERM";
    case SIGHUP: return "by SIGHUP";
    default: return "by signal " + std::to_string(sig);
    }
}

// Run: the program on the machine until it ends, however it ends.
RunEnding run_to_end(ProgramMain main, ProgramStack* stack, const sim::Machine& machine,
                     std::optional<sim::SimHost>& sim_host, RunOutputs& outputs, const RunLimit& limit) {
    try {
        const int code = (stack ? stack->run(main) : main()) & 0xFF;
        if (sim_host) {
            sim_host->trace_exit(code);
        } else if (outputs.trace) {
            TraceLine line;
            line.raw("{\"ev\":\"exit\"").number("frame", static_cast<int32_t>(machine.frame())).number("code", code).raw("}");
            outputs.trace->write(std::string(line.text()) + '\n');
        }
        return {RunEnd::Exited, code, {}};
    } catch (const StoppedBySignal&) {
        return {RunEnd::Stopped, 0, signal_words(held_signal())};
    } catch (const sim::FrameLimitReached&) {
        return {RunEnd::FrameLimit, 0, limit.reason()};
    } catch (const sim::MachineStalled& e) {
        return {RunEnd::Stopped, 0, e.what()};
    } catch (const sim::MachineFault& e) {
        return {RunEnd::MachineFault, 0, e.what()};
    } catch (const WindowClosed& e) {
        return {RunEnd::Stopped, 0, e.what()};
    } catch (const StateMismatch& e) {
        return {RunEnd::HostError, 0, e.what()};
    } catch (...) {
        const FailureWords failure = current_failure_words();
        if (!failure.bad_input) return {RunEnd::InternalFault, 0, failure.what};
        // An output that cannot be written, an archive that cannot be read.
        report_bad_input(std::runtime_error(failure.what));
        return {RunEnd::HostError, 0, "stopped: a file could not be read or written"};
    }
}

// Why the window cannot take this run back, or nothing: an output that has written what it wrote.
std::string rewind_refusal(const RunOptions& o, const RunOutputs& outputs) {
    const std::pair<bool, const char*> written[] = {
        {!o.gif.empty(), "--gif"},           {!o.video.empty(), "--video"},          {!o.wav.empty(), "--wav"},
        {!o.trace.empty(), "--trace"},       {o.stats, "--stats"},                   {!o.stats_file.empty(), "--stats-file"},
        {!o.png.empty(), "--png"}};
    for (const auto& [yes, option] : written)
        if (yes) return std::string("rewinding is off: this run writes ") + option + ", which cannot take frames back";
    if (outputs.record && outputs.record->in_place())
        return "rewinding is off: --record writes into a pipe or device, which cannot take lines back";
    return {};
}

}  // namespace

int run_program(const RunOptions& options, ProgramMain main, const FrontEndOpener& open_window,
                const ProgramStatics& statics) {
    RunOptions o = options;
    sim::SimHostOptions host;
    std::optional<RunOutputs> outputs;
    std::optional<LoadedState> loaded;
    MachineStateFile identity;
    try {
        if (o.window && !open_window) throw BadInput("--window", "this program has no window");
        prepare_run(o, host, outputs, loaded, identity);
    } catch (...) {
        return report_current_failure();
    }
    if (const auto hint = newcomer_hint(o, typed_at_a_terminal())) say(*hint);
    // A run from a state writes nothing of what came before it.
    bool live = !loaded;
    if (outputs->trace)
        host.trace = [&outputs, &live](std::string_view line) {
            if (live) outputs->trace->write(std::string(line) + '\n');
        };
    host.fail_open = o.fail_open;
    host.no_music = o.no_music;
    // The window's inspector shows the host's requests on a timeline.
    host.keep_requests = o.window;

    sim::Machine machine;
    sim::MachineScope scope(machine);
    machine.set_cost({o.vram_cost, o.port_cost});
    const RunLimit limit = run_limit(o.max_frames, loaded ? loaded->script : host.input, o.window);
    machine.set_frame_limit(limit.frames);
    HostMusic music(o.window || !o.wav.empty() || !o.video.empty());
    host.music = &music;
    std::optional<sim::SimHost> sim_host;
    std::optional<RunRecorder> recorder;
    std::optional<LiveFrontEnd> window;
    std::optional<RunStats> stats;
    std::optional<InputRecording> recording;
    std::optional<StateReplay> replay;
    std::optional<ProgramStack> stack;
    std::optional<RewindRing> ring;
    sim::SimHost* host_ptr = nullptr;
    // The run's own part: its window and its recording of the input, from the state on if it has one.
    auto make_front = [&]() {
        if (o.window) {
            FrontEndSetup setup{machine, host_ptr, &music, o.program, o.verbose, o.window_options};
            if (ring) setup.rewind = &*ring;
            window.emplace(open_window, setup, ring ? &*ring : nullptr);
        }
        // After the window, so that it sees what the window hands the host at each retrace.
        if (outputs->record) {
            recording.emplace(machine, *sim_host, *outputs->record, recording_header(o, o.window),
                              loaded ? InputRecording::Start::AsItStands : InputRecording::Start::Script);
            if (ring) {
                recording->record_when([&ring]() { return ring->recording(); });
                ring->set_recording(&*recording);
            }
        }
    };
    if (loaded)
        replay.emplace(machine, loaded->state, o.load_state, [&]() {
            live = true;
            if (sim_host) sim_host->replace_input(std::move(loaded->script));
            if (recorder) recorder->release();
            make_front();
        });
    if (!o.no_host) {
        sim_host.emplace(machine, std::move(host));
        host_ptr = &*sim_host;
    }
    if (replay) replay->set_host(host_ptr);
    // The window takes the run back to frames it played: the program on a stack of its own, which
    // goes back with the rest of the machine.
    if (o.window && o.rewind_memory_mb != 0 && statics.known()) {
        stack.emplace();
        ring.emplace(RewindSetup{machine, host_ptr, &music, *stack, statics, size_t{o.rewind_memory_mb} << 20,
                                 rewind_refusal(o, *outputs)});
    }
    StateSaver saver(machine, host_ptr, outputs->states, identity);
    machine.set_retrace_hook([&](uint64_t frame) {
        if (held_signal() != 0) throw StoppedBySignal{};
        if (replay) replay->at_retrace(frame);
        saver.at_retrace(frame);
        // Last: a seek leaves from here, and a state kept here comes back here.
        if (ring && live) ring->at_retrace(frame);
    });
    try {
        recorder.emplace(machine, o, *outputs, &music, limit.frames);
        if (loaded) recorder->hold(loaded->state.frame, o.window ? &music : nullptr);
        if (o.stats || !o.stats_file.empty())
            stats.emplace(machine, outputs->stats ? &*outputs->stats : nullptr, loaded ? loaded->state.frame + 1 : 0);
        if (!loaded) make_front();
    } catch (...) {
        return report_current_failure();
    }

    // From here a first signal stops the run at a retrace and its outputs are finished; a second
    // gives up and leaves the old files.
    const FinishOnStop finish_on_stop;
    RunEnding ending = run_to_end(main, stack ? &*stack : nullptr, machine, sim_host, *outputs, limit);
    // A run that never reached its state has nothing to report but that.
    if (replay && !replay->arrived()) {
        die_of_held_signal();  // stopped on the way there: nothing of the run is written
        if (ending.end == RunEnd::HostError && !ending.detail.starts_with(o.load_state + ":")) return EXIT_BAD_INPUT;
        std::cerr << "brim: "
                  << (ending.end == RunEnd::HostError ? ending.detail
                                                      : o.load_state + ": the run ended at frame " +
                                                            std::to_string(machine.frame()) + " before the state's frame " +
                                                            std::to_string(replay->frame()) + " ended")
                  << "\n";
        return EXIT_BAD_INPUT;
    }
    // Report: the files put in place, the program's output, the stats and the summary.
    // A run that could not go on leaves no output in place.
    const bool ran = ending.end != RunEnd::HostError && ending.end != RunEnd::InternalFault;
    RunVerdict verdict = run_verdict(ending);
    int& status = verdict.status;
    bool recordings_finished = false;
    if (ran) {
        try {
            // An output asked for and not written is a failed run, whatever the program's code.
            std::vector<std::string> notes = recorder->finish();
            recordings_finished = true;
            for (auto& note : saver.finish(machine.frame())) notes.push_back(std::move(note));
            for (const auto& note : notes) say(note);
            if (!notes.empty()) status = EXIT_BAD_INPUT;
        } catch (...) {
            status = report_current_failure();
        }
    }
    window.reset();
    try {
        write_program_output(machine.output().substr(replay ? replay->output_before() : 0));
    } catch (...) {
        status = report_current_failure();
    }
    try {
        if (stats)
            for (const auto& line : stats->finish())
                if (o.stats) say(line);
    } catch (...) {
        status = report_current_failure();
    }
    const bool recorded = !o.gif.empty() || !o.wav.empty() || !o.video.empty();
    if (held_signal() != 0 && recordings_finished && recorded) {
        const std::string from = loaded ? std::to_string(loaded->state.frame) : "0";
        // Frame N had begun, not been shown: the pictures and the sound end where it would start.
        say("stopped at frame " + std::to_string(machine.frame()) + "; the recording holds frames " + from + " to " +
            std::to_string(machine.frame() - 1));
    }
    std::cerr << run_summary(o.program, verdict.ending, machine.frame(), machine.clock.seconds(), real_seconds()) << "\n";
    if (ending.end == RunEnd::InternalFault) ask_for_a_report();
    die_of_held_signal();  // as any command stopped by it ends: the shell sees 130, 143 or 129
    return status;
}

int program_runner_main(int argc, char** argv, const char* program_name, ProgramMain main,
                        const FrontEndOpener& open_window, const ProgramStatics& statics) {
    install_interrupt_cleanup();
    RunOptions options;
    RunOptionTexts texts;
    options.program = program_name;
    const std::string command = std::string("brim run ") + program_name;
    CLI::App app{std::string("Runs ") + program_name + " in the simulated PC with the stand-in host", command};
    add_run_options(app, options, texts);
    try {
        app.parse(argc, argv);
        refuse_extras(app, "brim run");
        finish_run_options(options, texts);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        say(parse_error_line(e, command));
        return EXIT_BAD_INPUT;
    } catch (const BadInput& e) {
        return report_bad_input(e);
    }
    return run_program(options, main, open_window, statics);
}
