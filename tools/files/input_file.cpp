/*
 * Opens input files and reads them up to a limit. Both open_input_file() overloads end in
 * checked(), which looks at the open descriptor and notes it for the command's outputs; the
 * read_input_file() overloads pass that descriptor on to read_all(), which closes it. A direct
 * caller of open_input_file() has to close what it gets.
 */
#include "tools/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/files/bad_input.h"
#include "tools/files/command_files.h"

namespace {

std::string reason() { return std::strerror(errno); }

// O_NOCTTY keeps a terminal named as input from becoming brim's controlling terminal before
// checked() refuses it.
constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// The checks on the descriptor itself, whoever opened it.
int checked(int fd, const std::string& shown) {
    // Zeroed, so that after a failed fstat S_ISDIR is false and the general message is given.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) throw BadInput(shown, "is a folder, not a file");
        throw BadInput(shown, "is not a regular file (a device, FIFO or socket cannot be read as one)");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Noted after the check, so a refused file never counts as an input.
    note_input(fd, shown);
    return fd;
}

std::vector<uint8_t> read_all(int descriptor, const std::string& shown, std::size_t limit) {
    // Takes the descriptor over, so it is closed when a read throws as well.
    const InputFd fd(descriptor);
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (bytes.size() < limit) {
        // With a limit of 70000 and a full first chunk of 65536, the second read asks for 4464. A
        // limit of 0 reads nothing.
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t n = ::read(fd.get(), chunk, want);
        // A signal during the read is no failure; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw BadInput(shown, "cannot be read (" + reason() + ")");
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace

int open_input_file(const std::string& path, InputLinks links) {
    if (path.empty()) throw BadInput("''", "an input file needs a name");
    const int fd = ::open(path.c_str(), READ_FLAGS | (links == InputLinks::Refuse ? O_NOFOLLOW : 0));
    // When links are followed, ELOOP means too many of them, and the general message below
    // applies.
    if (fd < 0 && errno == ELOOP && links == InputLinks::Refuse)
        throw BadInput(path, "is a link; give the file itself");
    if (fd < 0) throw BadInput(path, "cannot be read (" + reason() + ")");
    return checked(fd, path);
}

int open_input_file(const FolderFile& file, InputLinks links) {
    // Beneath a folder `links` has no effect: open_beneath() refuses a link under either value.
    if (!file.folder) return open_input_file(file.name, links);
    const std::string shown = file.shown();
    const int fd = file.folder->open_beneath(file.name, READ_FLAGS);
    if (fd < 0 && errno == ELOOP)
        throw BadInput(shown, "is a link, or lies in a linked folder; nothing inside a folder brim works in is followed");
    if (fd < 0 && errno == EXDEV) throw BadInput(shown, "lies outside " + file.folder->path());
    if (fd < 0) throw BadInput(shown, "cannot be read (" + reason() + ")");
    return checked(fd, shown);
}

std::vector<uint8_t> read_input_file(const std::string& path, std::size_t limit, InputLinks links) {
    return read_all(open_input_file(path, links), path, limit);
}

std::vector<uint8_t> read_input_file(const FolderFile& file, std::size_t limit, InputLinks links) {
    return read_all(open_input_file(file, links), file.shown(), limit);
}

InputFd::~InputFd() {
    if (fd_ >= 0) ::close(fd_);
}
