/*
 * Runs a program in the simulator until the chosen frame has ended, takes an inspection at that
 * moment and writes it as a picture, as JSON or as both. `register_inspect_command` declares the
 * options and returns a callback that calls `inspect` with them. `inspect` checks the input and
 * opens the outputs before the machine exists, then runs the program under a retrace hook that
 * leaves it by an exception. The outputs are written and committed after the run, once there is an
 * inspection to show.
 */
#include "tools/examine/examine_command.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "host/sim/archive_source.h"
#include "host/sim/sim_host.h"
#include "platform/sim/fault.h"
#include "platform/sim/machine.h"
#include "tools/capture/png_writer.h"
#include "tools/files/bad_input.h"
#include "tools/files/distinct_paths.h"
#include "tools/files/input_file.h"
#include "tools/files/output_file.h"
#include "tools/examine/examination_json.h"
#include "tools/examine/examination_sheet.h"
#include "tools/runner/host_music.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_options.h"
#include "tools/runner/sample_archive.h"

// Filled by the option parser. The frame number stays text until `inspect` parses it, so that a
// missing or bad number is reported in brim's own words.
struct InspectOptions {
    RunOptions run;
    RunOptionTexts texts;
    std::string frame;
    std::string png;
    std::string json;
    CLI::App* app = nullptr;
};

namespace {

// Thrown from the retrace hook once the frame has ended: the run goes no further.
struct InspectionTaken {};

// An output is present when its option was given; the code after the run tests for that and not
// for the option.
struct InspectOutputs {
    std::optional<OutputFile> trace, png, json;
};

// Returns the exit status: 0, EXIT_BAD_INPUT when the input is unusable or the frame was not
// reached, or EXIT_MACHINE_FAULT when the machine refused an access, in which case the outputs are
// still written.
int inspect(InspectOptions& c, const ProgramLookup& lookup) {
    RunOptions& o = c.run;
    std::optional<InspectableProgram> program;
    uint64_t frame = 0;
    sim::SimHostOptions host;
    InspectOutputs out;
    try {
        refuse_extras(*c.app, "brim inspect");
        finish_run_options(o, c.texts);
        program = lookup(o.program);
        if (!program) throw BadInput("inspect", "unknown program " + shown_word(o.program) + " (titlemenu or animscene)");
        if (c.frame.empty()) throw BadInput("--frame", "which frame? (--frame N: the end of frame N)");
        frame = parse_count(c.frame, "--frame", 0, SCRIPT_FRAME_MAX);
        if (c.png.empty() && c.json.empty()) throw BadInput("inspect", "nothing to write: give --png SHEET or --json FILE");
        if (!o.input.empty()) host.input = read_input_script(o.input);
        std::string archive_path;
        // An archive named by the user is opened even with --no-host, so a wrong path is still
        // reported. With --no-host and no --archive, `archive_path` stays empty.
        if (!o.no_host || !o.archive.empty()) {
            archive_path = o.archive.empty() ? sample_archive_path() : o.archive;
            host.archive_source = std::make_shared<sim::ArchiveFile>(open_input_file(archive_path), archive_path);
        }
        // The paths are compared before the first output is opened.
        const NamedPath inputs[] = {{"--archive", archive_path}, {"--input", o.input}};
        const NamedPath outputs[] = {{"--trace", o.trace}, {"--png", c.png}, {"--json", c.json}};
        refuse_shared_paths(inputs, outputs);
        if (!o.trace.empty()) out.trace.emplace(o.trace, OutputFile::Kind::Log);
        if (!c.png.empty()) out.png.emplace(c.png);
        if (!c.json.empty()) out.json.emplace(c.json);
    } catch (const std::exception& e) {
        return report_bad_input(e);
    }
    // The callback refers to `out`, which is declared before `sim_host` and so outlives it; the
    // same holds for `music`, whose address the host gets below.
    if (out.trace) host.trace = [&out](std::string_view line) { out.trace->write(std::string(line) + '\n'); };
    host.fail_open = o.fail_open;
    host.no_music = o.no_music;
    host.keep_requests = true;
    // The music is played as a window would play it, so that its chip's voices can be shown.
    HostMusic music(true);
    host.music = &music;

    sim::Machine machine;
    sim::MachineScope scope(machine);
    // Reads `host.input`, so it must come before `host` is moved into the simulated host.
    const RunLimit limit = run_limit(o.max_frames, host.input, false);
    machine.set_frame_limit(limit.frames);
    std::optional<sim::SimHost> sim_host;
    if (!o.no_host) sim_host.emplace(machine, std::move(host));
    std::vector<int16_t> samples;
    // At each retrace the player is brought up to the machine's clock, so that the chip's
    // registers match the moment of the inspection. The samples themselves are not wanted, and
    // clearing them keeps the buffer from growing with the run.
    machine.add_frame_listener([&](sim::RasterClock::Event e, uint64_t) {
        if (e != sim::RasterClock::Event::RetraceStart || !music.opl_registers()) return;
        music.render_until(machine.clock.seconds(), samples);
        samples.clear();
    });
    std::optional<Inspection> taken;
    // Used by the retrace hook and by the fault handler. The registers are held in a local because
    // `inspect_machine` gets a pointer to them, which is null when no music was played.
    const auto take = [&] {
        const auto opl = music.opl_registers();
        taken = inspect_machine(o.program, machine, sim_host ? &*sim_host : nullptr, program->view, opl ? &*opl : nullptr);
    };
    machine.set_retrace_hook([&](uint64_t f) {
        // Frame N has ended when the hook is called with N + 1, so --frame 0 is taken at the call
        // with 1.
        if (f != frame + 1) return;
        take();
        // Unwinds the program from inside its own `main`. The type does not derive from
        // `std::exception`, so the `std::runtime_error` handler below cannot take it for an error.
        throw InspectionTaken{};
    });
    // Why the run stopped, for the message when no inspection was taken.
    std::string ended;
    int status = 0;
    try {
        program->main();
        ended = "the program ended";
    } catch (const InspectionTaken&) {
    } catch (const sim::FrameLimitReached&) {
        ended = limit.reason();
    } catch (const sim::MachineStalled& e) {
        ended = e.what();
    } catch (const sim::MachineFault& e) {
        // What the machine refused is what there is to see: the inspection of that moment.
        take();
        // Set after `take`, which replaces the whole inspection and would wipe it.
        taken->refused = e.what();
        std::cerr << "brim: machine fault at frame " << machine.frame() << ": " << e.what()
                  << " (inspected where it stopped)\n";
        // Kept and not returned at once, so that the outputs below are still written.
        status = EXIT_MACHINE_FAULT;
    } catch (const std::runtime_error& e) {
        return report_bad_input(e);
    }
    // The program may have returned, stalled or met its frame limit first. No output is committed
    // then, the trace included.
    if (!taken) {
        std::cerr << "brim: --frame " << frame << ": the frame never ended (" << ended << " at frame " << machine.frame()
                  << ")\n";
        return EXIT_BAD_INPUT;
    }
    try {
        // Each output is committed after its write has gone through; an exception on the way skips
        // the commits that follow.
        if (out.json) {
            out.json->write(inspection_json(*taken));
            out.json->commit();
        }
        if (out.png) {
            const InspectionSheet sheet = inspection_sheet(*taken);
            out.png->write(capture::png_rgb_bytes(sheet.rgb.data(), sheet.width, sheet.height));
            out.png->commit();
        }
        if (out.trace) out.trace->commit();
    } catch (const std::exception& e) {
        return report_bad_input(e);
    }
    return status;
}

}  // namespace

Subcommands register_inspect_command(CLI::App& app, ProgramLookup lookup) {
    // The parser stores into these fields after this function has returned, so they live on the
    // heap, and the callback's copy of the pointer keeps them alive.
    auto c = std::make_shared<InspectOptions>();
    CLI::App* sub = app.add_subcommand(
        "inspect", "Run PROGRAM to the end of a frame and write its pages, DAC, sprite list, VGA state and host requests");
    c->app = sub;
    sub->add_option("PROGRAM", c->run.program, "titlemenu or animscene")->required();
    add_machine_independent_options(*sub, c->run, c->texts);
    // Not marked as required here: `inspect` reports a missing frame itself, as it does when
    // neither --png nor --json is given.
    sub->add_option("--frame", c->frame, "Inspect the machine at the end of frame N")->type_name("N");
    sub->add_option("--png", c->png, "Write the inspection as one picture")->type_name("SHEET")->check(a_name());
    sub->add_option("--json", c->json, "Write the inspection as JSON")->type_name("FILE")->check(a_name());
    return {{sub, [c, lookup] { return inspect(*c, lookup); }}};
}
