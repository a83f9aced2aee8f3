// What the DOSBox tests share: the skip when DOSBox is missing (installed_tools.h), the DOS
// build's folder, and traces made comparable across the two machines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/installed_tools.h"
#include "tests/e2e/trace_reader.h"
#include "tools/dos/dosbox_process.h"

#define SKIP_WITHOUT_DOSBOX() SKIP_UNLESS(!dosbox_command().empty(), "dosbox")

inline std::filesystem::path dos_build_dir() { return std::filesystem::path(BRIM_BUILD_DIR) / "dos"; }

// What a probe that runs on its own (without HOST.COM) leaves in its result file.
struct ProbeFile {
    std::vector<char> bytes;
    std::string problem;  // why there is no result of the size asked for, or ""
};

// Runs build/dos/COM on a drive of its own and reads back the file `result` it writes there,
// which must hold `size` bytes.
inline ProbeFile run_lone_probe(const std::string& com, const std::string& result, size_t size,
                                Emulator emulator = Emulator::Dosbox) {
    RunFolder folder;
    std::filesystem::copy_file(dos_build_dir() / com, folder.path() / com);
    DosboxJob job;
    job.emulator = emulator;
    job.folder = folder.path();
    job.batch = {com};
    const DosboxOutcome outcome = run_dosbox(job);
    ProbeFile f;
    std::ifstream in(folder.path() / result, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (outcome.timed_out || f.bytes.size() != size) f.problem = com + " left no " + result + "\n" + outcome.log;
    return f;
}

// The two machines put the program, the SharedArea and the program's lent blocks at different
// segments. In each trace the program's data segment (DS of the first request) becomes "PROG", the
// SharedArea (DS of the first block read) "SHARED", and a lent block's far address the distance in
// bytes from the first one the program lent (a block read into the program's own static data, such
// as the title menu's palette, is a lent block too).
inline std::vector<TraceEvent> normalised_trace(std::vector<TraceEvent> trace) {
    std::string program_ds, shared_ds;
    long first_lent = -1;
    const auto lent = [&first_lent](unsigned long seg, unsigned long off) {
        const long linear = static_cast<long>(seg * 16 + off);
        if (first_lent < 0) first_lent = linear;
        return "lent+" + std::to_string(linear - first_lent);
    };
    for (auto& e : trace) {
        if (e["ev"] == "request") {
            if (program_ds.empty()) program_ds = e["ds"];
            if (shared_ds.empty() && e["ax"] == "0x0015" && e["ds"] != program_ds) shared_ds = e["ds"];
            if (e["ds"] == program_ds) {
                e["ds"] = "PROG";
            } else if (!shared_ds.empty() && e["ds"] == shared_ds) {
                e["ds"] = "SHARED";
            } else if (e["ax"] == "0x0015" || e["ax"] == "0x0013") {
                e["ds"] = lent(std::stoul(e["ds"], nullptr, 16), std::stoul(e["di"], nullptr, 16));
                e["di"] = "";
            }
        } else if (e["ev"] == "callback" && e["name"] == "reserve_block_request" && e["result"] != "0x00000000") {
            const unsigned long far = std::stoul(e["result"], nullptr, 16);
            e["result"] = lent(far >> 16, far & 0xFFFF);
        }
    }
    return trace;
}

inline std::vector<std::string> read_lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline std::string describe(const std::vector<TraceEvent>& trace) {
    std::string s;
    for (const auto& e : trace) {
        for (const auto& [k, v] : e) s += k + "=" + v + " ";
        s += "\n";
    }
    return s;
}
