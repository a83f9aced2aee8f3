// A file brim writes (--png, --gif, --wav, --trace, --dump-frames, the archive, unpacked blocks).
//
// It is made before the work starts, so a path that cannot be written is refused by name before
// anything runs. A whole file goes to a temporary file beside its path (mkstemp: an unpredictable
// name, created exclusively, so no link planted there is followed); commit() checks every write,
// syncs it to disk and renames it over the path. Without commit(), or when brim is stopped by a
// signal, the temporary file is removed and the old file, if any, stays as it was. A log (the
// trace) is the path itself, written line by line, so a stopped run keeps what it did up to then.
// A device or FIFO (/dev/null, /dev/stdout into a pipe) is written in place.
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <string_view>

class OutputFile {
public:
    enum class Kind { Whole, Log };

    // Throws BadInput naming the path when it cannot be written.
    explicit OutputFile(std::string path, Kind kind = Kind::Whole);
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

    // Ends the file: synced and closed, a whole file renamed into place. Throws BadInput.
    void commit();
    // Gives the file up: a whole file's temporary is removed; a log is closed as it stands.
    void discard();

private:
    std::string path_;       // as the user gave it, for messages
    std::string target_;     // what the temporary file is renamed to: the file a link names
    std::string temporary_;  // empty for a log and for a device
    int fd_ = -1;
    int slot_ = -1;          // in the table of temporaries removed on a signal
};

// Creates the folder (and its parents) and checks files can be made in it; throws BadInput.
void prepare_output_folder(const std::string& path);
