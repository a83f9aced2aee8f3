// The one way out: every file brim writes (the trace, the recording, --png, --gif, --wav,
// --stats-file, --dump-frames, a built or packed archive, the sample archive in the cache, every
// file of an unpacked folder, the files of a DOSBox run folder) is an OutputFile.
//
// It is made before the work starts, so a path that cannot be written is refused by name before
// anything runs. The bytes go to a temporary file beside the path (mkostemp: an unpredictable
// name, created exclusively, so no link or FIFO planted there is opened); every write is checked;
// commit() syncs the file and renames it over the path, so the file appears whole or not at all.
// Without commit(), or when brim is stopped by SIGINT, SIGTERM or SIGHUP, a whole file's
// temporary is removed and the old file, if any, stays as it was.
//
// A log (the trace, the recording) is written a line at a time into its temporary file, and is
// renamed into place when the run ends however it ends, a signal included: a stopped run keeps
// what it did, and two runs given one path never splice their lines (the last to end wins whole).
// A device or FIFO that already stands at the path (/dev/null, /dev/stdout into a pipe) is
// written in place. With Links::Replace (an unpacked folder) a link at the path is replaced, never
// followed; otherwise a link at the path names the file that is replaced.
//
// To check that nothing else opens a file for writing, this comes back empty:
//   git grep -nE 'ofstream|fopen|O_WRONLY|O_RDWR|O_CREAT|mkstemp|mkostemp|creat\(|copy_file|sf_open\('
//     -- tools host/sim host/music archive art ':!tools/files/output_file.*' ':!tools/window/sdl_screen.cpp'
// (sdl_screen.cpp points a library's chatter at /dev/null; HOST.COM writes its own files inside
// DOSBox, in the run folder, with DOS's calls.)
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

class OutputFile {
public:
    enum class Kind { Whole, Log };
    enum class Links { Follow, Replace };

    // Throws BadInput naming the path when it cannot be written.
    explicit OutputFile(std::string path, Kind kind = Kind::Whole, Links links = Links::Follow);
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Every write is checked; throws BadInput naming the path.
    void write(std::span<const uint8_t> bytes);
    void write(std::string_view text);
    // The descriptor the bytes go to, for libraries that write themselves (dup it for them).
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Where the bytes end up: a new file's resolved path, to tell one output from another.

    // Ends the file: synced and closed, renamed into place. Throws BadInput.
    void commit();
    // Gives the file up: a whole file's temporary is removed; a log is renamed into place as it stands.
    void discard();

private:
    // A commit that failed: the file is given up, whatever its kind, and BadInput says why.
    [[noreturn]] void fail_commit();

    std::string path_;       // as the user gave it, for messages
    std::string target_;     // what the temporary file is renamed to
    std::string temporary_;  // empty for a device
    Kind kind_ = Kind::Whole;
    int fd_ = -1;
    int slot_ = -1;          // in the table of temporaries a signal clears up
};

// Creates the folder (and its parents) and checks files can be made in it; throws BadInput.
void prepare_output_folder(const std::string& path);
