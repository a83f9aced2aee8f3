#include "tools/runner/run_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <stdexcept>

uint32_t parse_offset(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v, hex ? 16 : 10);
    if (begin == end || ec != std::errc{} || ptr != end)
        throw std::invalid_argument("'" + text + "' is not an archive offset (hex like 0x27E532 or decimal)");
    return v;
}

void add_machine_independent_options(CLI::App& app, RunOptions& o, RunOptionTexts& t) {
    app.add_option("--archive", o.archive, "Archive file to serve (default: the sample archive)");
    app.add_option("--input", o.input, "Input script: one 'FRAME EVENT' a line");
    app.add_flag("--no-host", o.no_host, "Start with INT 3 pointing at a plain IRET");
    app.add_option("--fail-open", t.fail_open, "The host refuses to open the block at OFFSET (repeatable)")
        ->type_name("OFFSET")
        ->take_all();
    app.add_flag("--no-music", o.no_music, "The host gives no music handle");
    app.add_option("--trace", o.trace, "Write the trace (JSON Lines) to FILE")->type_name("FILE");
    app.add_option("--max-frames", o.max_frames, "Stop a run that has not ended after N frames (exit 3)")
        ->type_name("N");
}

void add_run_options(CLI::App& app, RunOptions& o, RunOptionTexts& t) {
    add_machine_independent_options(app, o, t);
    app.add_option("--png", t.png, "Write the frame shown at FRAME to FILE (repeatable)")
        ->type_name("FRAME=FILE")
        ->take_all();
    app.add_option("--gif", o.gif, "Write the whole run as an animated GIF")->type_name("FILE");
    app.add_option("--wav", o.wav, "Write the music the host plays")->type_name("FILE");
    app.add_flag("--window", o.window, "Run in an interactive window");
    app.add_option("--vram-cost", o.vram_cost, "Dots of virtual time per video memory access (a slow PC)");
    app.add_option("--port-cost", o.port_cost, "Dots of virtual time per port access");
    app.add_flag("--stats", o.stats, "Print each frame's VRAM and port accesses against the ISA bus budget");
    app.add_option("--stats-file", o.stats_file, "Write the accesses of every frame as CSV")->type_name("FILE");
}

void finish_run_options(RunOptions& o, const RunOptionTexts& t) {
    // The host keeps a fixed table of refused offsets, on DOS as here.
    if (t.fail_open.size() > MAX_FAIL_OPEN)
        throw std::invalid_argument("--fail-open: at most " + std::to_string(MAX_FAIL_OPEN) + " offsets");
    for (const auto& s : t.fail_open) o.fail_open.push_back(parse_offset(s));
    for (const auto& s : t.png) {
        const auto eq = s.find('=');
        uint64_t frame = 0;
        const char* end = s.data() + (eq == std::string::npos ? 0 : eq);
        auto [ptr, ec] = std::from_chars(s.data(), end, frame);
        if (eq == std::string::npos || eq == 0 || ec != std::errc{} || ptr != end || eq + 1 == s.size())
            throw std::invalid_argument("--png '" + s + "': expected FRAME=FILE, for example 100=shot.png");
        o.png.emplace_back(frame, s.substr(eq + 1));
    }
}
