#include "tools/dos/dos_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "tools/brim_commands.h"
#include "tools/capture/png_writer.h"
#include "tools/dos/dos_run.h"
#include "tools/dos/page_dump_file.h"
#include "tools/runner/program_runner.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_options.h"
#include "tools/runner/sample_archive.h"

namespace fs = std::filesystem;

namespace {

struct DosCommand {
    RunOptions options;
    RunOptionTexts texts;
    std::string dump_dir;
    bool dump_at_mouse = false;
    bool window = false;
    int cycles = 20000;
    std::string machine = "svga_s3";
    std::string emulator = "dosbox";
};

const char* com_name(const std::string& program) {
    if (program == "titlemenu") return "TITLEMNU.COM";
    if (program == "animscene") return "ANIMSCEN.COM";
    return nullptr;
}

int fail(const std::string& message, int status) {
    std::cerr << "brim dos run: " << message << "\n";
    return status;
}

int run(DosCommand& c) {
    RunOptions& o = c.options;
    DosRun run;
    RunLimit limit;
    try {
        finish_run_options(o, c.texts);
        const char* com = com_name(o.program);
        if (com == nullptr) throw std::invalid_argument("unknown program '" + o.program + "' (titlemenu or animscene)");
        run.host = dos_build_folder() / "HOST.COM";
        run.child = dos_build_folder() / com;
        for (const auto& p : {run.host, run.child})
            if (!fs::exists(p)) throw std::invalid_argument(p.string() + " is missing (make builds the DOS programs)");
        // Without a script the keyboard and mouse stay as the simulator's are without one (no key,
        // the mouse at 0,0, no button), unless a person sits at the window.
        if (!o.input.empty()) run.input = load_input_script(o.input);
        run.settings.input = !o.input.empty() || !c.window;
        host_input_events(run.input);  // a script too long for the host is refused now
        if (!o.no_host) {
            run.archive = o.archive.empty() ? fs::path(sample_archive_path()) : fs::path(o.archive);
            if (!std::ifstream(run.archive)) throw std::invalid_argument(run.archive.string() + ": cannot be read");
        }
        if (!o.trace.empty() && !std::ofstream(o.trace)) throw std::invalid_argument(o.trace + ": cannot be written");
        if (!c.dump_dir.empty()) {
            fs::create_directories(c.dump_dir);
            run.settings.dump = c.dump_at_mouse ? HostSettings::Dump::MouseRequests : HostSettings::Dump::EveryFrame;
        }
        if (o.max_frames > 0xFFFFFFFFu) throw std::invalid_argument("--max-frames is too large");
        if (o.fail_open.size() > HOST_FAIL_OPEN_MAX)
            throw std::invalid_argument("--fail-open: HOST.COM refuses at most " + std::to_string(HOST_FAIL_OPEN_MAX) +
                                        " blocks");
        if (!run.input.events.empty() && run.input.events.back().frame > 0xFFFFFFFFu - FRAMES_AFTER_LAST_EVENT)
            throw std::invalid_argument(o.input + ": events lie beyond what HOST.COM counts");
    } catch (const std::exception& e) {
        return fail(e.what(), EXIT_BAD_INPUT);
    }
    run.settings.no_host = o.no_host;
    run.settings.no_music = o.no_music;
    run.settings.fail_open = o.fail_open;
    run.settings.trace = !o.trace.empty();
    limit = run_limit(o.max_frames, run.input, c.window);
    run.settings.max_frames = static_cast<uint32_t>(limit.frames);
    run.cycles = c.cycles;
    run.machine = c.machine;
    run.emulator = c.emulator == "dosbox-x" ? Emulator::DosboxX : Emulator::Dosbox;
    if (c.window && run.emulator == Emulator::DosboxX) return fail("--window: DOSBox-X runs headless only", EXIT_BAD_INPUT);
    run.window = c.window;

    DosRunResult r;
    try {
        r = run_dos_program(run);
    } catch (const std::exception& e) {
        return fail(e.what(), EXIT_BAD_INPUT);
    }
    std::fwrite(r.output.data(), 1, r.output.size(), stdout);
    std::fflush(stdout);
    if (!o.trace.empty()) std::ofstream(o.trace, std::ios::binary) << r.trace;
    for (const auto& [frame, bytes] : r.dumps) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05llu.png", static_cast<unsigned long long>(frame));
        try {
            capture::write_png(frame_from_page_dump(bytes), (fs::path(c.dump_dir) / name).string());
        } catch (const std::exception& e) {
            std::cerr << "brim dos run: frame " << frame << ": " << e.what() << "\n";
        }
    }

    int status = 0;
    std::string ending;
    switch (r.host.end) {
    case HostResult::End::Exited:
        status = r.host.code & 0xFF;
        ending = "exit code " + std::to_string(status);
        break;
    case HostResult::End::FrameLimit:
        status = EXIT_NOT_ENDED;
        ending = limit.reason();
        break;
    case HostResult::End::Fault:
        status = EXIT_MACHINE_FAULT;
        ending = "machine fault: host refused a request: " + r.host.detail;
        break;
    case HostResult::End::Break:
        status = EXIT_INTERRUPTED;
        ending = "ended by Ctrl-Break";
        break;
    case HostResult::End::Critical:
        status = EXIT_INTERRUPTED;
        ending = "ended by a critical error (INT 24h)";
        break;
    case HostResult::End::Resident:
        status = EXIT_MACHINE_FAULT;
        ending = "machine fault: the program stayed resident (exit code " + std::to_string(r.host.code & 0xFF) + ")";
        break;
    case HostResult::End::Error:
        status = EXIT_BAD_INPUT;
        ending = "HOST.COM: " + r.host.detail;
        break;
    case HostResult::End::Missing:
        status = EXIT_NOT_ENDED;
        ending = r.timed_out ? "stopped: DOSBox did not finish in time" : "stopped: HOST.COM left no result";
        if (!r.dosbox_log.empty()) std::cerr << "brim dos run: DOSBox said:\n" << r.dosbox_log;
        break;
    }
    char when[96];
    std::snprintf(when, sizeof when, " at frame %llu (%s, %.2f s)", static_cast<unsigned long long>(r.host.frame),
                  run.emulator == Emulator::DosboxX ? "DOSBox-X" : "DOSBox", r.seconds);
    std::cerr << o.program << ": " << ending << when << "\n";
    return status;
}

}  // namespace

void register_dos_command(CLI::App& app) {
    auto command = std::make_shared<DosCommand>();
    CLI::App* dos = app.add_subcommand("dos", "The DOS build under DOSBox");
    dos->require_subcommand(1);
    CLI::App* sub = dos->add_subcommand("run", "Run PROGRAM (titlemenu or animscene) under DOSBox with HOST.COM");
    sub->add_option("PROGRAM", command->options.program, "titlemenu or animscene")->required();
    add_machine_independent_options(*sub, command->options, command->texts);
    sub->add_option("--dump-frames", command->dump_dir, "Write the frame shown at every frame to DIR as PNG")
        ->type_name("DIR");
    sub->add_flag("--dump-at-mouse", command->dump_at_mouse,
                  "With --dump-frames: only at each mouse request (0x72) instead of every frame");
    sub->add_flag("--window", command->window,
                  "Show DOSBox's window: without --input the keyboard and mouse are the real ones");
    sub->add_option("--cycles", command->cycles, "DOSBox's fixed emulated speed (instructions per ms)")
        ->check(CLI::Range(1000, 1000000));
    sub->add_option("--machine", command->machine,
                    "DOSBox's video card: svga_s3 (its default, an S3 Trio) or vgaonly (IBM's VGA)")
        ->check(CLI::IsMember({"svga_s3", "vgaonly"}));
    sub->add_option("--emulator", command->emulator,
                    "dosbox (Debian's DOSBox 0.74, the default) or dosbox-x (DOSBox-X in Node, headless)")
        ->check(CLI::IsMember({"dosbox", "dosbox-x"}));
    sub->callback([command] { set_command_status(run(*command)); });
}
