#include "tools/runner/program_runner.h"
#include "tools/files/bad_input.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cerrno>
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
#include "archive/blocks_past_end.h"
#include "tools/files/failure_report.h"
#include "tools/files/input_file.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/runner/cp437_terminal.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_outputs.h"
#include "tools/runner/recording_header.h"
#include "tools/runner/run_front_end.h"
#include "tools/runner/run_recorder.h"
#include "tools/runner/run_stats.h"
#include "tools/runner/run_summary.h"
#include "tools/runner/sample_archive.h"
#include "tools/runner/input_recording.h"

namespace {

const auto g_started = std::chrono::steady_clock::now();

double real_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_started).count();
}

// An archive that does not hold every block the programs read still runs, as a host with missing
// blocks would (the programs handle a refused open), but the user hears of it first.
void say_if_short(const std::string& path, uint64_t size) {
    if (const std::string missing = brim::archive::blocks_past_end(path, size); !missing.empty())
        say(missing);
}

// The program's bytes as it wrote them; converted for a person only when they go to a terminal.
void write_program_output(const std::string& out) {
    const std::string text = ::isatty(STDOUT_FILENO) == 1 ? cp437_to_utf8(out) : out;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw BadInput("standard output", std::string("cannot be written (") + std::strerror(errno) + ")");
}

// Prepare: every input read and every output made before the machine starts; throws BadInput.
void prepare_run(const RunOptions& o, sim::SimHostOptions& host, std::optional<RunOutputs>& outputs) {
    if (o.window && !o.wav.empty()) throw BadInput("--wav", "the window plays the music; record it without --window");
    check_window_and_recording(o, o.window);
    if (!o.input.empty()) {
        host.input = read_input_script(o.input);
    }
    std::string archive_path;
    if (!o.no_host || !o.archive.empty()) {
        const std::string path = o.archive.empty() ? sample_archive_path() : o.archive;
        archive_path = path;
        auto archive = std::make_shared<sim::ArchiveFile>(open_input_file(path), path);
        say_if_short(path, archive->size());
        host.archive_source = std::move(archive);
    }
    outputs.emplace(make_run_outputs(o, archive_path));
}

// Run: the program on the machine until it ends, however it ends.
RunEnding run_to_end(ProgramMain main, const sim::Machine& machine, std::optional<sim::SimHost>& sim_host,
                     RunOutputs& outputs, const RunLimit& limit) {
    try {
        const int code = main() & 0xFF;
        if (sim_host) {
            sim_host->trace_exit(code);
        } else if (outputs.trace) {
            TraceLine line;
            line.raw("{\"ev\":\"exit\"").number("frame", static_cast<int32_t>(machine.frame())).number("code", code).raw("}");
            outputs.trace->write(std::string(line.text()) + '\n');
        }
        return {RunEnd::Exited, code, {}};
    } catch (const sim::FrameLimitReached&) {
        return {RunEnd::FrameLimit, 0, limit.reason()};
    } catch (const sim::MachineStalled& e) {
        return {RunEnd::Stopped, 0, e.what()};
    } catch (const sim::MachineFault& e) {
        return {RunEnd::MachineFault, 0, e.what()};
    } catch (const WindowClosed& e) {
        return {RunEnd::Stopped, 0, e.what()};
    } catch (...) {
        const FailureWords failure = current_failure_words();
        if (!failure.bad_input) return {RunEnd::InternalFault, 0, failure.what};
        // An output that cannot be written, an archive that cannot be read.
        report_bad_input(std::runtime_error(failure.what));
        return {RunEnd::HostError, 0, "stopped: a file could not be read or written"};
    }
}

}  // namespace

int run_program(const RunOptions& o, ProgramMain main, const FrontEndOpener& open_window) {
    sim::SimHostOptions host;
    std::optional<RunOutputs> outputs;
    try {
        if (o.window && !open_window) throw BadInput("--window", "this program has no window");
        prepare_run(o, host, outputs);
    } catch (...) {
        return report_current_failure();
    }
    if (outputs->trace) host.trace = [&outputs](std::string_view line) { outputs->trace->write(std::string(line) + '\n'); };
    host.fail_open = o.fail_open;
    host.no_music = o.no_music;

    sim::Machine machine;
    sim::MachineScope scope(machine);
    machine.set_cost({o.vram_cost, o.port_cost});
    const RunLimit limit = run_limit(o.max_frames, host.input, o.window);
    machine.set_frame_limit(limit.frames);
    HostMusic music(o.window || !o.wav.empty() || !o.video.empty());
    host.music = &music;
    std::optional<sim::SimHost> sim_host;
    if (!o.no_host) sim_host.emplace(machine, std::move(host));
    std::optional<RunRecorder> recorder;
    std::optional<LiveFrontEnd> window;
    std::optional<RunStats> stats;
    std::optional<InputRecording> recording;
    try {
        recorder.emplace(machine, o, *outputs, &music, limit.frames);
        if (o.stats || !o.stats_file.empty()) stats.emplace(machine, outputs->stats ? &*outputs->stats : nullptr);
        if (o.window)
            window.emplace(open_window, FrontEndSetup{machine, sim_host ? &*sim_host : nullptr, &music, o.program, o.verbose,
                                                     o.window_options});
        // After the window, so that it sees what the window hands the host at each retrace.
        if (outputs->record) recording.emplace(machine, *sim_host, *outputs->record, recording_header(o, o.window));
    } catch (...) {
        return report_current_failure();
    }

    const RunEnding ending = run_to_end(main, machine, sim_host, *outputs, limit);
    // Report: the files put in place, the program's output, the stats and the summary.
    // A run that could not go on leaves no output in place.
    const bool ran = ending.end != RunEnd::HostError && ending.end != RunEnd::InternalFault;
    RunVerdict verdict = run_verdict(ending);
    int& status = verdict.status;
    if (ran) {
        try {
            // An output asked for and not written is a failed run, whatever the program's code.
            const std::vector<std::string> notes = recorder->finish();
            for (const auto& note : notes) say(note);
            if (!notes.empty()) status = EXIT_BAD_INPUT;
        } catch (...) {
            status = report_current_failure();
        }
    }
    window.reset();
    try {
        write_program_output(machine.output());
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
    std::cerr << run_summary(o.program, verdict.ending, machine.frame(), machine.clock.seconds(), real_seconds()) << "\n";
    if (ending.end == RunEnd::InternalFault) ask_for_a_report();
    return status;
}

int program_runner_main(int argc, char** argv, const char* program_name, ProgramMain main,
                        const FrontEndOpener& open_window) {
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
    return run_program(options, main, open_window);
}
