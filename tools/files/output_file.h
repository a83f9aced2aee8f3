// The one way out: every file brim writes (the trace, the recording, --png, --gif, --wav,
// --stats-file, --dump-frames, a built or packed archive, the sample archive in the cache, every
// file of an unpacked folder, the files of a DOSBox run folder) is an OutputFile.
//
// It is made before the work starts, so a path that cannot be written is refused by name before
// anything runs. The bytes go to a temporary file beside the path, made from the descriptor of the
// folder it lies in (O_CREAT | O_EXCL | O_NOFOLLOW, a name of temporary_names.h, so no link or FIFO
// planted there is opened); every write is checked; commit() syncs the file and renames it over
// the path within that folder, so the file appears whole or not at all. Without commit(), when a
// write fails, or when brim is stopped by SIGINT, SIGTERM or SIGHUP, a whole file's temporary is
// removed and the old file, if any, stays as it was.
//
// A replaced file's owner, group and permission bits go to the new file, never its set-user-ID,
// set-group-ID or sticky bits; where brim cannot give the owner back (it is not root and the file
// is another user's) the file is refused rather than taken over.
//
// A log (the trace, the recording) is written a line at a time into its temporary file, and is
// renamed into place when the run ends however it ends, a signal included: a stopped run keeps
// what it did, and two runs given one path never splice their lines (the last to end wins whole).
// A device or FIFO that already stands at a path the user named (/dev/null, /dev/stdout into a
// pipe) is written in place. With Links::Replace (the files of a folder brim works in) a link at
// the path is replaced, never followed, and a FIFO or device there is refused; otherwise a link at
// the path the user named names the file that is replaced.
//
// To check that nothing else opens a file for writing, this comes back empty:
//   git grep -nE 'ofstream|fopen|O_WRONLY|O_RDWR|O_CREAT|mkstemp|mkostemp|creat\(|copy_file|sf_open\('
//     -- tools host/sim host/music archive art ':!tools/files/output_file.*' ':!tools/files/folder.*'
//        ':!tools/window/sdl_screen.cpp'
// (folder.* passes O_CREAT on for the temporaries made beneath a folder; sdl_screen.cpp points a library's chatter at /dev/null; HOST.COM writes its own files inside
// DOSBox, in the run folder, with DOS's calls.)
#pragma once

#include <stdint.h>
#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

#include "tools/files/folder.h"

class OutputFile {
public:
    // Scratch: a whole file that is thrown away with its folder (a DOS run folder's), not synced.
    enum class Kind { Whole, Log, Scratch };
    enum class Links { Follow, Replace };

    // A path the user named. Throws BadInput naming the path when it cannot be written.
    explicit OutputFile(std::string path, Kind kind = Kind::Whole, Links links = Links::Follow);
    explicit OutputFile(const char* path, Kind kind = Kind::Whole, Links links = Links::Follow)
        : OutputFile(std::string(path), kind, links) {}
    // A name beneath a folder brim works in (no link followed at any part); a FolderFile without a
    // folder is a path the user named.
    explicit OutputFile(const FolderFile& file, Kind kind = Kind::Whole, Links links = Links::Replace);
    ~OutputFile();
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Every write is checked; throws BadInput naming the path, the temporary removed.
    void write(std::span<const uint8_t> bytes);
    void write(std::string_view text);
    // Takes back what was written past the first `bytes`, so the next write follows them: a
    // recording of a run that went back in time. Not for a file written in place (a pipe cannot
    // take bytes back): throws BadInput for one.
    void cut_to(uint64_t bytes);
    // The descriptor the bytes go to, for libraries that write themselves (dup it for them).
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Written in place: a device or FIFO at the path, with no temporary and nothing renamed.
    bool in_place() const { return in_place_; }
    // The file the output replaces when it is committed (false for a new file or one in place),
    // to tell an output that is an input.
    bool replaces(dev_t dev, ino_t ino) const { return replaces_ && dev == old_dev_ && ino == old_ino_; }

    // Ends the file: synced and closed, renamed into place. Throws BadInput.
    void commit();
    // Gives the file up: a whole file's temporary is removed; a log is renamed into place as it stands.
    void discard();

private:
    struct Place {
        std::string shown;
        Folder folder;
        std::string name;
        bool device = false;  // a device or FIFO the user named (/dev/stdout), written in place
    };
    static Place place_of_path(const std::string& path, Links links);
    static Place place_in(const FolderFile& file);
    OutputFile(Place place, Kind kind, Links links);
    void open_in(Links links);
    void open_device();
    // A commit or write that failed: the file is given up, whatever its kind, and BadInput says why.
    [[noreturn]] void give_up(const std::string& why);

    std::string path_;       // as the user gave it, for messages
    Folder folder_;          // where the file and its temporary lie
    std::string name_;       // the file's name in folder_
    std::string temporary_;  // empty for a device
    Kind kind_ = Kind::Whole;
    bool in_place_ = false;
    bool replaces_ = false;
    dev_t old_dev_ = 0;
    ino_t old_ino_ = 0;
    int fd_ = -1;
    int slot_ = -1;          // in the table of temporaries a signal clears up
};

// The calls OutputFile makes that can fail on a good path; tests point one at a failing stand-in
// to reach each failure path.
struct OutputCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int from_dir, const char* from, int to_dir, const char* to);
};
OutputCalls& output_calls();

// Creates the folder (and its parents) and checks files can be made in it; throws BadInput.
void prepare_output_folder(const std::string& path);
