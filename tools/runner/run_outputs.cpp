#include "tools/runner/run_outputs.h"

#include <map>

#include "tools/files/bad_input.h"

RunOutputs make_run_outputs(const RunOptions& o) {
    // Two outputs on one path would overwrite each other.
    std::map<std::string, std::string> used;
    auto claim = [&used](const std::string& path, const std::string& option) {
        const auto [it, fresh] = used.emplace(path, option);
        if (!fresh) throw BadInput(path, "given to both " + it->second + " and " + option);
    };
    RunOutputs out;
    if (!o.trace.empty()) claim(o.trace, "--trace");
    if (!o.gif.empty()) claim(o.gif, "--gif");
    if (!o.wav.empty()) claim(o.wav, "--wav");
    if (!o.video.empty()) claim(o.video, "--video");
    if (!o.record.empty()) claim(o.record, "--record");
    for (const auto& [frame, path] : o.png) claim(path, "--png");
    if (!o.gif.empty()) out.gif.emplace(o.gif);
    if (!o.wav.empty()) out.wav.emplace(o.wav);
    if (!o.video.empty()) out.video.emplace(o.video);
    for (const auto& [frame, path] : o.png) out.pngs.push_back({frame, OutputFile(path), false});
    // Last: the logs are the outputs that truncates its path when it is opened.
    if (!o.trace.empty()) out.trace.emplace(o.trace, OutputFile::Kind::Log);
    if (!o.record.empty()) out.record.emplace(o.record, OutputFile::Kind::Log);
    return out;
}
