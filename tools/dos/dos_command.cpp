#include "tools/dos/dos_command.h"
#include "host/quoted_word.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/sim/raster_clock.h"
#include "tools/archive/archive_file_check.h"
#include "tools/capture/png_writer.h"
#include "tools/dos/dos_run.h"
#include "tools/dos/dosbox_process.h"
#include "tools/dos/page_dump_file.h"
#include "tools/files/distinct_paths.h"
#include "tools/files/bad_input.h"
#include "tools/files/failure_report.h"
#include "tools/files/input_file.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/output_file.h"
#include "tools/runner/recording_header.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_options.h"
#include "tools/runner/run_summary.h"
#include "tools/runner/sample_archive.h"

namespace fs = std::filesystem;

namespace {

struct DosCommand {
    CLI::App* app = nullptr;
    RunOptions options;
    RunOptionTexts texts;
    std::string dump_dir;
    bool dump_at_mouse = false;
    bool window = false;
    std::string cycles;
    std::string machine = "svga_s3";
    std::string emulator = "dosbox";
};

const char* com_name(const std::string& program) {
    if (program == "titlemenu") return "TITLEMNU.COM";
    if (program == "animscene") return "ANIMSCEN.COM";
    return nullptr;
}

// Everything the run needs, checked before DOSBox starts; throws BadInput.
DosRun prepare(DosCommand& c, std::optional<OutputFile>& trace, std::optional<OutputFile>& record) {
    RunOptions& o = c.options;
    refuse_extras(*c.app, "brim dos run");
    finish_run_options(o, c.texts);
    DosRun run;
    if (!c.cycles.empty()) run.cycles = static_cast<int>(parse_count(c.cycles, "--cycles", 1000, 1000000));
    const char* com = com_name(o.program);
    if (com == nullptr) throw BadInput(shown_word(o.program), "unknown program (titlemenu or animscene)");
    check_run_folder_base();
    // Without a script the keyboard and mouse stay as the simulator's are without one (no key,
    // the mouse at 0,0, no button), unless a person sits at the window.
    if (!o.input.empty()) {
        run.input = read_input_script(o.input);
    }
    run.settings.input = !o.input.empty() || !c.window;
    check_window_and_recording(o, c.window);
    if (c.window && c.emulator == "dosbox-x") throw BadInput("--window", "DOSBox-X runs headless only");
    try {
        host_input_events(run.input);  // a script too long for the host is refused now
    } catch (const std::invalid_argument& e) {
        throw BadInput(o.input, e.what());
    }
    if (!o.no_host || !o.archive.empty()) {
        run.archive = o.archive.empty() ? fs::path(sample_archive_path()) : fs::path(o.archive);
        // Checked on the descriptor it was opened with, not on another look at the path.
        const InputFd archive(open_input_file(run.archive.string()));
        if (const auto program = brim::archive::program_named(o.program); program && !o.no_host)
            brim::archive::refuse_broken_archive(
                brim::archive::check_archive_file(archive.get(), run.archive.string(), *program), run.archive.string(),
                o.play_broken_archive);
    }
    const NamedPath inputs[] = {{"--archive", run.archive.string()}, {"--input", o.input}};
    const NamedPath outputs[] = {{"--trace", o.trace}, {"--record", o.record}, {"--dump-frames", c.dump_dir}};
    refuse_shared_paths(inputs, outputs);
    if (o.fail_open.size() > HOST_FAIL_OPEN_MAX)
        throw BadInput("--fail-open", "HOST.COM refuses at most " + std::to_string(HOST_FAIL_OPEN_MAX) + " blocks");
    if (!c.dump_dir.empty()) {
        prepare_output_folder(c.dump_dir);
        run.settings.dump = c.dump_at_mouse ? HostSettings::Dump::MouseRequests : HostSettings::Dump::EveryFrame;
    } else if (c.dump_at_mouse) {
        throw BadInput("--dump-at-mouse", "goes with --dump-frames DIR");
    }
    run.host = dos_build_folder() / "HOST.COM";
    run.child = dos_build_folder() / com;
    for (const auto& p : {run.host, run.child})
        if (!fs::exists(p)) throw BadInput(p.string(), "is missing (make builds the DOS programs)");
    if (!o.trace.empty()) trace.emplace(o.trace, OutputFile::Kind::Log);
    // HOST.COM keeps it as it goes; it comes out of the run folder when DOSBox has ended.
    if (!o.record.empty()) record.emplace(o.record, OutputFile::Kind::Whole);
    return run;
}

// The host's recording as an input script, with the same first line as the simulator's.
void write_recording(const DosCommand& c, const DosRunResult& r, OutputFile& file) {
    const auto found = r.collected.find(HOST_RECORDING);
    HostRecording rec;
    try {
        if (found != r.collected.end()) rec = host_recorded_events(found->second);
    } catch (const std::invalid_argument& e) {  // HOST.COM is ours: what it wrote is not the user's fault
        throw std::logic_error(std::string("HOST.COM's recording is unreadable: ") + e.what());
    }
    if (found == r.collected.end()) say("HOST.COM left no recording");
    if (rec.lost) say(file.path() + ": HOST.COM had no room for some changes; it will not replay the run");
    std::string text = "# " + recording_header(c.options, c.window) + "\n";
    for (const InputEvent& e : rec.script.events) text += event_line(e) + "\n";
    file.write(text);
    file.commit();
}

// What HOST.COM said of the run's end, in the terms both machines share.
RunEnding dos_run_ending(const DosRunResult& r, const RunLimit& limit) {
    switch (r.host.end) {
    case HostResult::End::Exited: return {RunEnd::Exited, r.host.code, {}};
    case HostResult::End::FrameLimit: return {RunEnd::FrameLimit, 0, limit.reason()};
    case HostResult::End::Fault: return {RunEnd::MachineFault, 0, "host refused a request: " + r.host.detail};
    case HostResult::End::Break: return {RunEnd::Break, 0, {}};
    case HostResult::End::Critical: return {RunEnd::CriticalError, 0, {}};
    case HostResult::End::Resident:
        return {RunEnd::MachineFault, 0,
                "the program stayed resident (exit code " + std::to_string(r.host.code & 0xFF) + ")"};
    case HostResult::End::Error: return {RunEnd::HostError, 0, "HOST.COM: " + r.host.detail};
    case HostResult::End::Missing:
        return {RunEnd::Stopped, 0, r.timed_out ? "DOSBox did not finish in time" : "HOST.COM left no result"};
    }
    return {RunEnd::Stopped, 0, "HOST.COM left no result"};
}

// The frames of HOST.COM's page dumps, each written as a PNG into the --dump-frames folder as it
// comes out of the run folder; the first file that cannot be written is told in the report.
struct DumpFrames {
    std::string folder;
    FolderRef opened;  // the folder's descriptor, from the first frame on
    std::exception_ptr failure;

    void write(uint64_t frame, std::span<const uint8_t> bytes) {
        if (failure) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05llu.png", static_cast<unsigned long long>(frame));
        sim::Frame shown;
        try {
            shown = frame_from_page_dump(bytes);
        } catch (const std::invalid_argument& e) {
            say("frame " + std::to_string(frame) + ": HOST.COM's page dump is unreadable (" + e.what() + ")");
            return;
        }
        try {
            // --dump-frames names its folder, taken as given; each PNG made beneath its descriptor.
            if (!opened) opened = std::make_shared<const Folder>(Folder::open(folder));
            capture::write_png(shown, FolderFile(opened, name));
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

// The files the run writes: the trace (a log), the recording, the dumped frames.
struct DosOutputs {
    std::optional<OutputFile> trace;
    std::optional<OutputFile> record;
    DumpFrames dumps;
    // Ends both as a stopped run's: a log goes in place with what it holds.
    void close() {
        trace.reset();
        record.reset();
    }
};

// What HOST.COM is told to do, from the command; the frame limit it is given.
RunLimit configure(const DosCommand& c, DosRun& run, DosOutputs& out) {
    const RunOptions& o = c.options;
    run.settings.no_host = o.no_host;
    run.settings.no_music = o.no_music;
    run.settings.fail_open = o.fail_open;
    run.settings.trace = !o.trace.empty();
    run.settings.record = out.record.has_value();
    if (out.record) run.collect.push_back(HOST_RECORDING);
    const RunLimit limit = run_limit(o.max_frames, run.input, c.window);
    run.settings.max_frames = static_cast<uint32_t>(limit.frames);
    run.machine = c.machine;
    run.emulator = c.emulator == "dosbox-x" ? Emulator::DosboxX : Emulator::Dosbox;
    run.window = c.window;
    if (!c.dump_dir.empty()) {
        out.dumps.folder = c.dump_dir;
        run.on_dump = [&dumps = out.dumps](uint64_t frame, std::span<const uint8_t> bytes) { dumps.write(frame, bytes); };
    }
    return limit;
}

// Runs DOSBox. A status when the run gave none to report: stopped by a signal (the trace keeps
// what the run did up to then) or not made at all.
std::optional<int> execute(const DosRun& run, DosOutputs& out, DosRunResult& r) {
    try {
        r = run_dos_program(run);
    } catch (const DosRunInterrupted& stopped) {
        if (out.trace) {
            try {
                // Whole lines only: DOSBox may have been ended in the middle of one.
                out.trace->write(std::string_view(stopped.trace).substr(0, stopped.trace.rfind('\n') + 1));
            } catch (const std::exception&) {
            }
        }
        out.close();
        die_of_held_signal();
        return EXIT_NOT_ENDED;
    } catch (...) {
        return report_current_failure();
    }
    // A signal that came as DOSBox ended: the run folder is gone, nothing is written yet.
    if (held_signal() != 0) {
        out.close();
        die_of_held_signal();
    }
    return std::nullopt;
}

// The program's output, the files the run left, and the summary; the exit status.
int report(const DosCommand& c, const DosRunResult& r, const RunLimit& limit, DosOutputs& out) {
    int status = 0;
    std::fwrite(r.output.data(), 1, r.output.size(), stdout);
    if (std::fflush(stdout) != 0) status = report_bad_input(BadInput("standard output", "cannot be written"));
    try {
        if (out.trace) {
            out.trace->write(r.trace);
            out.trace->commit();
        }
        if (out.record) write_recording(c, r, *out.record);
        if (out.dumps.failure) std::rethrow_exception(out.dumps.failure);
    } catch (...) {
        status = report_current_failure();
    }

    const RunVerdict verdict = run_verdict(dos_run_ending(r, limit));
    if (r.host.end == HostResult::End::Missing && !r.dosbox_log.empty()) {
        say("DOSBox said:");
        std::istringstream lines(r.dosbox_log);
        for (std::string line; std::getline(lines, line);) std::cerr << terminal_safe(line) << "\n";
    }
    std::cerr << run_summary(c.options.program, verdict.ending, r.host.frame,
                             static_cast<double>(r.host.frame) / sim::RasterTiming::FRAME_RATE_HZ, r.seconds)
              << "\n";
    return status != 0 ? status : verdict.status;
}

int run(DosCommand& c) {
    DosRun run;
    DosOutputs out;
    try {
        run = prepare(c, out.trace, out.record);
    } catch (...) {
        return report_current_failure();
    }
    const RunLimit limit = configure(c, run, out);
    DosRunResult r;
    if (const std::optional<int> status = execute(run, out, r)) return *status;
    return report(c, r, limit, out);
}

}  // namespace

Subcommands register_dos_command(CLI::App& app) {
    auto command = std::make_shared<DosCommand>();
    CLI::App* dos = app.add_subcommand("dos", "The DOS build under DOSBox");
    dos->require_subcommand(1);
    CLI::App* sub = dos->add_subcommand("run", "Run PROGRAM (titlemenu or animscene) under DOSBox with HOST.COM");
    command->app = sub;
    sub->add_option("PROGRAM", command->options.program, "titlemenu or animscene")->required();
    add_machine_independent_options(*sub, command->options, command->texts);
    sub->add_option("--dump-frames", command->dump_dir, "Write the frame shown at every frame to DIR as PNG")
        ->type_name("DIR")
        ->check(a_name());
    sub->add_flag("--dump-at-mouse", command->dump_at_mouse,
                  "With --dump-frames: only at each mouse request (0x72) instead of every frame");
    sub->add_flag("--window", command->window,
                  "Show DOSBox's window: without --input the keyboard and mouse are the real ones");
    sub->add_option("--record", command->options.record,
                    "Write the keyboard and mouse input the program got as an input script")
        ->type_name("FILE")
        ->check(a_name());
    sub->add_option("--cycles", command->cycles,
                    "DOSBox's fixed emulated speed (instructions per ms, 1000 to 1000000; default 20000)")
        ->type_name("N");
    sub->add_option("--machine", command->machine,
                    "DOSBox's video card: svga_s3 (its default, an S3 Trio) or vgaonly (IBM's VGA)")
        ->check(CLI::IsMember({"svga_s3", "vgaonly"}));
    sub->add_option("--emulator", command->emulator,
                    "dosbox (Debian's DOSBox 0.74, the default) or dosbox-x (DOSBox-X in Node, headless)")
        ->check(CLI::IsMember({"dosbox", "dosbox-x"}));
    return {{sub, [command] { return run(*command); }}};
}
