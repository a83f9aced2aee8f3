#include "tools/runner/program_runner.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "host/sim/sim_host.h"
#include "host/trace_line.h"
#include "platform/sim/fault.h"
#include "platform/sim/machine.h"
#include "tools/capture/capture_error.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_recorder.h"
#include "tools/runner/run_stats.h"
#include "tools/runner/sample_archive.h"
#include "tools/window/sim_window.h"

namespace {

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadInput(path + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int run_program(const RunOptions& o, ProgramMain main) {
    sim::SimHostOptions host;
    std::ofstream trace;
    try {
        if (o.window && !o.wav.empty()) throw BadInput("--wav and --window: the window plays the music; record it without --window");
        if (!o.input.empty()) host.input = load_input_script(o.input);
        host.archive = read_file(o.archive.empty() ? sample_archive_path() : o.archive);
        if (!o.trace.empty()) {
            trace.open(o.trace, std::ios::trunc);
            if (!trace) throw BadInput(o.trace + ": cannot be written");
            host.trace = &trace;
        }
    } catch (const std::exception& e) {
        std::cerr << "brim: " << e.what() << "\n";
        return EXIT_BAD_INPUT;
    }
    host.fail_open = o.fail_open;
    host.no_music = o.no_music;

    sim::Machine machine;
    sim::MachineScope scope(machine);
    machine.cost = {o.vram_cost, o.port_cost};
    const RunLimit limit = run_limit(o.max_frames, host.input, o.window);
    machine.set_frame_limit(limit.frames);
    HostMusic music;
    host.music = &music;
    std::optional<sim::SimHost> sim_host;
    if (!o.no_host) sim_host.emplace(machine, std::move(host));
    std::optional<RunRecorder> recorder;
    std::optional<SimWindow> window;
    std::optional<RunStats> stats;
    try {
        recorder.emplace(machine, o, &music);
        if (o.stats || !o.stats_file.empty()) stats.emplace(machine, o.stats_file);
        if (o.window) window.emplace(machine, sim_host ? &*sim_host : nullptr, &music);
    } catch (const std::runtime_error& e) {
        std::cerr << "brim: " << e.what() << "\n";
        return EXIT_BAD_INPUT;
    }

    int status = 0;
    std::string ending;
    try {
        status = main() & 0xFF;
        if (sim_host) {
            sim_host->trace_exit(status);
        } else if (trace.is_open()) {
            TraceLine line;
            line.raw("{\"ev\":\"exit\"").number("frame", static_cast<int32_t>(machine.frame())).number("code", status).raw("}");
            trace << line.text() << '\n';
        }
        ending = "exit code " + std::to_string(status);
    } catch (const sim::FrameLimitReached&) {
        status = EXIT_NOT_ENDED;
        ending = limit.reason();
    } catch (const sim::MachineStalled& e) {
        status = EXIT_NOT_ENDED;
        ending = std::string("stopped: ") + e.what();
    } catch (const sim::MachineFault& e) {
        status = EXIT_MACHINE_FAULT;
        ending = std::string("machine fault: ") + e.what();
    } catch (const capture::CaptureError& e) {
        status = EXIT_BAD_INPUT;
        ending = std::string("recording failed: ") + e.what();
    } catch (const WindowClosed& e) {
        status = EXIT_NOT_ENDED;
        ending = std::string("stopped: ") + e.what();
    }
    try {
        for (const auto& w : recorder->finish()) std::cerr << "brim: " << w << "\n";
    } catch (const std::exception& e) {
        std::cerr << "brim: " << e.what() << "\n";
    }
    try {
        if (stats)
            for (const auto& line : stats->finish())
                if (o.stats) std::cerr << "brim: " << line << "\n";
    } catch (const std::exception& e) {
        std::cerr << "brim: " << e.what() << "\n";
    }
    const std::string& out = machine.output();
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    char when[64];
    std::snprintf(when, sizeof when, " at frame %llu (%.2f s)", static_cast<unsigned long long>(machine.frame()),
                  machine.clock.seconds());
    std::cerr << o.program << ": " << ending << when << "\n";
    return status;
}

int program_runner_main(int argc, char** argv, const char* program_name, ProgramMain main) {
    RunOptions options;
    RunOptionTexts texts;
    options.program = program_name;
    CLI::App app{std::string("Runs ") + program_name + " in the simulated PC with the stand-in host",
                 std::string("brim run ") + program_name};
    add_run_options(app, options, texts);
    try {
        app.parse(argc, argv);
        finish_run_options(options, texts);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "brim run " << program_name << ": " << e.what() << "\n";
        return EXIT_BAD_INPUT;
    } catch (const std::invalid_argument& e) {
        std::cerr << "brim run " << program_name << ": " << e.what() << "\n";
        return EXIT_BAD_INPUT;
    }
    return run_program(options, main);
}
