// One run of a DOS program under DOSBox, beside HOST.COM: the run folder is filled (the host, the
// child, the archive, the settings and input events), DOSBox runs `HOST @HOST.CFG CHILD` with the
// child's standard output going to a file, and what the run left is read back.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "host/input_script.h"
#include "tools/dos/dosbox_process.h"
#include "tools/dos/host_files.h"
#include "tools/files/folder.h"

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
    // Each page dump HOST.COM left, in frame order, one at a time as it is read (a long run leaves
    // thousands, so none is kept).
    std::function<void(uint64_t frame, std::span<const uint8_t> bytes)> on_dump;
};

struct DosRunResult {
    HostResult host;
    std::string output;  // the child's standard output, byte for byte
    std::string trace;   // TRACE.TXT, when asked for
    std::map<std::string, std::vector<uint8_t>> collected;
    bool timed_out = false;
    double seconds = 0;
    std::string dosbox_log;
};

// Throws std::runtime_error when the run cannot be made (no DOSBox, unreadable files), and
// DosRunInterrupted when SIGINT or SIGTERM came, also while the archive is copied in or the dumps
// are handed on (the run folder is removed by then).
DosRunResult run_dos_program(const DosRun& run);

// Puts a copy of `from` at `to` in the run folder: a clone where the file system makes one, else a
// mebibyte at a time with its holes kept (a padded archive of gigabytes is mostly hole); a held
// SIGINT or SIGTERM stops it before the next mebibyte with DosRunInterrupted, nothing left at `to`.
void copy_into_run_folder(const std::filesystem::path& from, const FolderFile& to);

// Where the .COM files of the DOS build are: BRIM_DOS_DIR, else dos/ beside the brim command.
std::filesystem::path dos_build_folder();
