// The files one run writes, all made before the run starts: a path that cannot be written, or one
// given twice, or that is an input, is bad input before anything runs. The GIF, WAV, video, CSV and PNGs
// appear whole when the run has ended (a PNG as soon as its frame is shown), or not at all; the
// trace and the recording are logs, put in place with what they hold however the run ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/files/output_file.h"
#include "tools/runner/run_options.h"

struct PngOutput {
    uint64_t frame;
    OutputFile file;
    bool written = false;
};

struct SaveStateOutput {
    uint64_t frame;
    OutputFile file;
    bool written = false;
};

struct RunOutputs {
    std::optional<OutputFile> trace;
    std::optional<OutputFile> record;
    std::optional<OutputFile> gif;
    std::optional<OutputFile> wav;
    std::optional<OutputFile> video;
    std::optional<OutputFile> stats;
    std::vector<PngOutput> pngs;
    std::vector<SaveStateOutput> states;
};

// Throws BadInput naming the path: one that cannot be written, or one that is an input (the
// archive at `archive_path`, the script) or another output.
RunOutputs make_run_outputs(const RunOptions& options, const std::string& archive_path);
