// One run of a DOS program under DOSBox, beside HOST.COM: the run folder is filled (the host, the
// child, the archive, the settings and input events), DOSBox runs `HOST @HOST.CFG CHILD` with the
// child's standard output going to a file, and what the run left is read back.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/input_script.h"
#include "tools/dos/dosbox_process.h"
#include "tools/dos/host_files.h"

struct DosRun {
    std::filesystem::path host;     // HOST.COM
    std::filesystem::path child;    // the program's .COM
    std::filesystem::path archive;  // copied to ARCHIVE.DAT; may be empty with no_host
    HostSettings settings;
    InputScript input;              // used when settings.input
    std::vector<std::string> collect;  // names of further files the child writes, read back
    std::map<std::string, std::string> files;  // further files put in the run folder: name, bytes
    std::vector<std::filesystem::path> programs;  // further programs copied in under their own names
    std::vector<std::string> before;              // batch lines that run before the host
    int cycles = 20000;
    std::string machine = "svga_s3";  // DOSBox's machine (DosboxJob)
    Emulator emulator = Emulator::Dosbox;
    bool window = false;            // DOSBox's window instead of headless
    int timeout_seconds = 0;        // 0: from the frame limit
};

struct DosRunResult {
    HostResult host;
    std::string output;  // the child's standard output, byte for byte
    std::string trace;   // TRACE.TXT, when asked for
    std::map<uint64_t, std::vector<uint8_t>> dumps;       // page dumps by frame number
    std::map<std::string, std::vector<uint8_t>> collected;
    bool timed_out = false;
    double seconds = 0;
    std::string dosbox_log;
};

// Throws std::runtime_error when the run cannot be made (no DOSBox, unreadable files), and
// DosRunInterrupted when SIGINT or SIGTERM came (the run folder is removed by then).
DosRunResult run_dos_program(const DosRun& run);

// Where the .COM files of the DOS build are: BRIM_DOS_DIR, else dos/ beside the brim command.
std::filesystem::path dos_build_folder();
