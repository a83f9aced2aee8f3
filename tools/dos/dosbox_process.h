// Running DOSBox headless on a folder: the folder is drive C:, RUN.BAT in it is what runs, and DOSBox
// ends after it. DOSBox's own exit status is always 0, so a run reports through files in the folder.
// DOSBox-X runs the same folder in Node, which copies it in and the files the run wrote back out.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/files/folder.h"

// DOSBox 0.74 (Debian's dosbox), or DOSBox-X in Node (tools/dos/dosbox-x, npm's emulators).
enum class Emulator { Dosbox, DosboxX };

struct DosboxJob {
    Emulator emulator = Emulator::Dosbox;
    std::filesystem::path folder;
    FolderRef files;                 // the same folder by its descriptor (opened from `folder` if none)
    std::vector<std::string> batch;  // the lines of RUN.BAT
    int cycles = 20000;              // emulated instructions per millisecond, fixed
    std::string machine = "svga_s3"; // DOSBox's machine: svga_s3 (its default) or vgaonly (IBM's VGA)
    bool window = false;             // DOSBox's own window with keyboard and mouse; else headless
    std::chrono::seconds timeout{60};
};

struct DosboxOutcome {
    bool timed_out = false;
    double seconds = 0;  // wall time of the DOSBox process
    std::string log;     // what DOSBox printed
};

// The DOSBox command, or empty when it is not installed.
std::string dosbox_command();
// The DOSBox-X runner (tools/dos/dosbox-x/run.mjs, or BRIM_DOSBOX_X_DIR's), or empty when node or
// the npm package is not installed.
std::string dosbox_x_runner();

// SIGINT or SIGTERM came while DOSBox ran: DOSBox and its helpers have been ended.
class DosRunInterrupted : public std::runtime_error {
public:
    DosRunInterrupted() : std::runtime_error("interrupted") {}
    std::string trace;  // what HOST.COM's trace held when DOSBox was ended, kept as a stopped run's
};

// Throws std::runtime_error when DOSBox cannot be started, DosRunInterrupted when a signal came
// (the caller unwinds, which removes the run folder, and then dies of the signal). Shows the time
// gone by on standard error when it is a terminal.
DosboxOutcome run_dosbox(const DosboxJob& job);

// A fresh folder under the temporary directory, removed with the object (kept when the environment
// has BRIM_KEEP_DOS_RUN set, for a look at what went wrong). brim reaches its files from its
// descriptor, none through a link; they are thrown away with it, so none is synced.
class RunFolder {
public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    const FolderRef& files() const { return files_; }

private:
    std::filesystem::path path_;
    FolderRef files_;
};

// Throws BadInput naming TMPDIR when the run folder's path would be one DOSBox cannot mount
// (DOSBox's mount line takes it in double quotes; a batch file reads '%' as a variable).
void check_run_folder_base();

// A file of a run folder, written whole (not synced: it goes with the folder).
void put_run_file(const FolderFile& file, std::string_view bytes);
// A file a run left in its folder, read through the one way in; empty when it is missing.
std::vector<uint8_t> read_run_file(const FolderFile& file);
