// The options of `brim run PROGRAM` (and of `brim dos run`, which shares the input and trace ones).
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "host/input_script.h"

namespace CLI {
class App;
class ParseError;
class Validator;
}  // namespace CLI

// How the window shows a run (the options that go with --window).
struct WindowOptions {
    bool fill = false;     // the picture as large as fits at 4:3, not at whole multiples
    std::string captures;  // where F12 writes; empty: CAPTURES_FOLDER
    uint8_t picture_scale = 0;  // F12's pictures, as RunOptions::picture_scale
};

// F12's folder when none is given: beside where brim was started, where a person looks first.
constexpr const char* CAPTURES_FOLDER = "captures";

struct RunOptions {
    std::string program;
    std::string archive;  // empty: the sample archive, built on first use
    bool play_broken_archive = false;  // run on an archive that fails `brim archive check`
    std::string input;
    bool no_host = false;
    std::vector<uint32_t> fail_open;
    bool no_music = false;
    std::string trace;
    std::vector<std::pair<uint64_t, std::string>> png;  // frame number, file
    std::string gif;
    bool gif_once = false;
    std::string wav;
    std::string video;        // the run with its sound, the format by the name's ending
    uint8_t video_scale = 0;  // 0: the format's default
    uint8_t picture_scale = 0;  // --png, --gif and F12 at N times 320 x 240; 0: 320 x 200 as they are
    bool window = false;
    WindowOptions window_options;
    std::string record;  // the input the program got, as an input script
    bool verbose = false;
    uint64_t max_frames = 0;  // 0: no limit
    uint32_t vram_cost = 0;   // dots of virtual time per VGA memory access
    uint32_t port_cost = 0;   // dots per port access
    bool stats = false;       // the bus accesses of each frame, summed up at the end
    std::string stats_file;   // and written per frame as CSV
    std::vector<std::pair<uint64_t, std::string>> save_states;  // the end of a frame, file
    std::string load_state;
    // The memory the window's rewinding keeps its states in; 0: none kept.
    uint32_t rewind_memory_mb = DEFAULT_REWIND_MEMORY_MB;
    static constexpr uint32_t DEFAULT_REWIND_MEMORY_MB = 64;
    static constexpr uint32_t MIN_REWIND_MEMORY_MB = 4;  // two states and room to spare
    static constexpr uint32_t MAX_REWIND_MEMORY_MB = 4096;
};

constexpr size_t MAX_FAIL_OPEN = 16;

// Raw option texts, checked after CLI11 has parsed them, so that every message about a value is
// brim's own and names its option.
struct RunOptionTexts {
    std::vector<std::string> fail_open;
    std::vector<std::string> png;
    std::vector<std::string> save_state;
    std::string max_frames;
    std::string vram_cost;
    std::string port_cost;
    std::string video_scale;
    std::string picture_scale;
    std::string rewind_memory;
};

// Adds the options shared by both machines (input, trace, host behaviour) to `app`.
// The check of an option that names a file or folder: an empty value is refused.
const CLI::Validator& a_name();

void add_machine_independent_options(CLI::App& app, RunOptions& o, RunOptionTexts& t);
// Adds every option of `brim run`.
void add_run_options(CLI::App& app, RunOptions& o, RunOptionTexts& t);
// Turns the raw texts into values; throws BadInput naming the option.
void finish_run_options(RunOptions& o, const RunOptionTexts& t);

// An ArchiveOffset given in hex (0x27E532) or decimal; throws BadInput naming `option`.
uint32_t parse_offset(const std::string& text, const std::string& option = "--fail-open");
// A whole number in [min, max]; throws BadInput naming `option`.
uint64_t parse_count(const std::string& text, const std::string& option, uint64_t min, uint64_t max);

// What `run` and `dos run` both refuse before anything runs: a window with no display to open it
// on (X11, Wayland, or an SDL driver chosen by hand), a recording with no host to record from.
// Throws BadInput naming the option.
// The script at `path`, opened by the one way in and parsed as a stream; throws BadInput or
// InputScriptError naming the file and line.
InputScript read_input_script(const std::string& path);

void check_window_and_recording(const RunOptions& o, bool window);

// A word of the command line as typed when it is plain, quoted_word() when it is not.
std::string shown_word(const std::string& word);

// Unknown words left after CLI11's parse (the apps allow extras, so that brim says it): throws
// BadInput for the first one.
void refuse_extras(const CLI::App& app, const std::string& command);
// brim's one line for what CLI11 refused; never CLI11's own text.
std::string parse_error_line(const CLI::ParseError& e, const std::string& command);
