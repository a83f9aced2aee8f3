/*
 * Turns the paths in a run's options into the files it will write. The paths are first compared
 * with the inputs and with each other, then places for temporaries are reserved, and only after
 * that is the first OutputFile made, so a clash is refused while there are none to undo.
 */
#include "tools/runner/run_outputs.h"

#include "tools/files/distinct_paths.h"
#include "tools/files/interrupt_cleanup.h"

RunOutputs make_run_outputs(const RunOptions& o, const std::string& archive_path) {
    const NamedPath inputs[] = {{"--archive", archive_path}, {"--input", o.input}, {"--load-state", o.load_state}};
    // Options not given stand here as empty paths. They count towards the reservation too, so it
    // is an upper bound: a single --png reserves 7 places for one file.
    std::vector<NamedPath> outputs{{"--trace", o.trace}, {"--gif", o.gif},           {"--wav", o.wav},
                                   {"--video", o.video},  {"--record", o.record}, {"--stats-file", o.stats_file}};
    for (const auto& [frame, path] : o.png) outputs.push_back({"--png", path});
    for (const auto& [frame, path] : o.save_states) outputs.push_back({"--save-state", path});
    refuse_shared_paths(inputs, outputs);
    // The signal handler's table of temporaries holds them all before the first is made.
    reserve_temporaries(outputs.size());
    RunOutputs out;
    if (!o.gif.empty()) out.gif.emplace(o.gif);
    if (!o.wav.empty()) out.wav.emplace(o.wav);
    if (!o.video.empty()) out.video.emplace(o.video);
    if (!o.stats_file.empty()) out.stats.emplace(o.stats_file);
    for (const auto& [frame, path] : o.png) out.pngs.push_back({frame, OutputFile(path), false});
    for (const auto& [frame, path] : o.save_states) out.states.push_back({frame, OutputFile(path), false});
    if (!o.trace.empty()) out.trace.emplace(o.trace, OutputFile::Kind::Log);
    if (!o.record.empty()) out.record.emplace(o.record, OutputFile::Kind::Log);
    return out;
}
