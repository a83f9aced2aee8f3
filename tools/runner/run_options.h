// The options of `brim run PROGRAM` (and of `brim dos run`, which shares the input and trace ones).
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

struct RunOptions {
    std::string program;
    std::string archive;  // empty: the sample archive, built on first use
    std::string input;
    bool no_host = false;
    std::vector<uint32_t> fail_open;
    bool no_music = false;
    std::string trace;
    std::vector<std::pair<uint64_t, std::string>> png;  // frame number, file
    std::string gif;
    std::string wav;
    bool window = false;
    uint64_t max_frames = 0;  // 0: no limit
    uint32_t vram_cost = 0;   // dots of virtual time per VGA memory access
    uint32_t port_cost = 0;   // dots per port access
    bool stats = false;       // the bus accesses of each frame, summed up at the end
    std::string stats_file;   // and written per frame as CSV
};

constexpr size_t MAX_FAIL_OPEN = 16;

// Raw option texts, checked after CLI11 has parsed them.
struct RunOptionTexts {
    std::vector<std::string> fail_open;
    std::vector<std::string> png;
};

// Adds the options shared by both machines (input, trace, host behaviour) to `app`.
void add_machine_independent_options(CLI::App& app, RunOptions& o, RunOptionTexts& t);
// Adds every option of `brim run`.
void add_run_options(CLI::App& app, RunOptions& o, RunOptionTexts& t);
// Turns the raw texts into values; throws std::invalid_argument with a one-line message.
void finish_run_options(RunOptions& o, const RunOptionTexts& t);

// An ArchiveOffset given in hex (0x27E532) or decimal; throws std::invalid_argument.
uint32_t parse_offset(const std::string& text);
