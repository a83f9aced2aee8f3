#include "tools/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/files/bad_input.h"
#include "tools/files/command_files.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/temporary_names.h"

namespace fs = std::filesystem;

namespace {

std::string reason() { return std::strerror(errno); }

[[noreturn]] void cannot_write(const std::string& path, const std::string& why) {
    throw BadInput(path, "cannot be written (" + why + ")");
}

// The permissions a new file gets from an ordinary open: 0666 less the umask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputCalls& output_calls() {
    static OutputCalls calls{::write, ::fsync, ::close, ::renameat};
    return calls;
}

OutputFile::Place OutputFile::place_of_path(const std::string& path, Links links) {
    if (path.empty()) throw BadInput("''", "an output file needs a name");
    if (path.back() == '/') throw BadInput(path, "names a folder; give a file name");
    std::string target = path;
    struct stat st {};
    // A device or FIFO the user named, through a link or not (/dev/stdout), is written in place.
    if (links == Links::Follow && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        if (S_ISSOCK(st.st_mode)) throw BadInput(path, "is a socket, not a file");
        return Place{path, Folder(), path, true};
    }
    // The user named the path: a link at it names the file that is replaced, in that file's folder.
    if (links == Links::Follow && ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const fs::path resolved = fs::canonical(target, ec);
        if (ec) cannot_write(path, "a link to " + fs::read_symlink(target, ec).string() + ", which is missing");
        target = resolved.string();
    }
    Place place{path, Folder::for_output(target), fs::path(target).filename().string()};
    if (place.name == "." || place.name == "..") throw BadInput(path, "names a folder; give a file name");
    return place;
}

OutputFile::Place OutputFile::place_in(const FolderFile& file) {
    const std::string shown = file.shown();
    if (file.name.empty() || file.name.back() == '/') throw BadInput(shown, "names a folder; give a file name");
    const fs::path name(file.name);
    Place place{shown, file.folder->sub(name.parent_path().string()), name.filename().string()};
    if (place.name == "." || place.name == "..") throw BadInput(shown, "names a folder; give a file name");
    return place;
}

OutputFile::OutputFile(std::string path, Kind kind, Links links) : OutputFile(place_of_path(path, links), kind, links) {}

OutputFile::OutputFile(const FolderFile& file, Kind kind, Links links)
    : OutputFile(file.folder ? place_in(file) : place_of_path(file.name, links), kind, links) {}

OutputFile::OutputFile(Place place, Kind kind, Links links)
    : path_(std::move(place.shown)), folder_(std::move(place.folder)), name_(std::move(place.name)), kind_(kind) {
    if (place.device) open_device();
    else open_in(links);
}

void OutputFile::open_device() {
    // Not blocking: a FIFO with no reader would hold the open forever.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) cannot_write(path_, errno == ENXIO ? "a FIFO that nothing reads" : reason());
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    in_place_ = true;
}

void OutputFile::open_in(Links links) {
    const int dir = folder_.fd();
    struct stat st {};
    const bool exists = ::fstatat(dir, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw BadInput(path_, "is a folder; give a file name");
    if (exists && S_ISLNK(st.st_mode) && links == Links::Follow)
        throw BadInput(path_, "is a link inside a folder brim works in; it is not followed");
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        if (links == Links::Replace) throw BadInput(path_, "is not a regular file (a device, FIFO or socket)");
        // Swapped in since the path was looked at: brim writes in place only what the user named.
        throw BadInput(path_, "changed while brim looked at it");
    }
    const bool replacing = exists && S_ISREG(st.st_mode);
    // The new file is the old one's: brim gives back its owner and group or leaves it alone.
    const bool root = ::geteuid() == 0;
    if (replacing && st.st_uid != ::geteuid() && !root)
        throw BadInput(path_, "belongs to another user (uid " + std::to_string(st.st_uid) +
                                  "); brim would make the new file its own, so it leaves it alone");
    if (replacing) {
        refuse_replacing_an_input(path_, st.st_dev, st.st_ino);
        replaces_ = true;
        old_dev_ = st.st_dev;
        old_ino_ = st.st_ino;
    }
    clear_dead_temporaries_once(folder_);
    int error = 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::string name = temporary_name(name_);
        // No signal between the file's making and its entry in the table that a signal clears.
        const BlockStops blocked;
        fd_ = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        error = errno;
        if (fd_ >= 0) {
            temporary_ = name;
            slot_ = remember_temporary(dir, temporary_, kind_ == Kind::Log ? name_ : std::string());
        }
        if (fd_ < 0 && error != EEXIST) break;
    }
    errno = error;
    if (fd_ < 0) cannot_write(path_, reason());
    if (replacing && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd_, root ? st.st_uid : static_cast<uid_t>(-1), st.st_gid) != 0) {
        const std::string why = "its group (gid " + std::to_string(st.st_gid) + ") cannot be given back: " + reason();
        kind_ = Kind::Whole;
        discard();
        cannot_write(path_, why);
    }
    // A replaced file keeps its permissions, never a set-ID or sticky bit; a new one gets those
    // any other tool would give it.
    ::fchmod(fd_, replacing ? (st.st_mode & 0777) : new_file_mode());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), folder_(std::move(other.folder_)), name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)), kind_(other.kind_), in_place_(other.in_place_),
      replaces_(other.replaces_), old_dev_(other.old_dev_), old_ino_(other.old_ino_), fd_(other.fd_),
      slot_(other.slot_) {
    other.fd_ = -1;
    other.slot_ = -1;
    other.temporary_.clear();
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) throw BadInput(path_, "written after it was finished");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = output_calls().write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) give_up(n < 0 ? reason() : "nothing was taken");
        done += static_cast<size_t>(n);
    }
}

void OutputFile::cut_to(uint64_t bytes) {
    if (fd_ < 0) throw BadInput(path_, "cut after it was finished");
    if (in_place_) throw BadInput(path_, "cannot take back what was written into it");
    if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0 || ::lseek(fd_, static_cast<off_t>(bytes), SEEK_SET) < 0)
        give_up(reason());
}

void OutputFile::write(std::string_view text) {
    write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void OutputFile::commit() {
    if (fd_ < 0) throw BadInput(path_, "finished twice");
    // A device has nothing to sync (and /dev/null says so with EINVAL); a scratch file goes with
    // its folder.
    if (!temporary_.empty() && kind_ != Kind::Scratch && output_calls().fsync(fd_) != 0) give_up(reason());
    const int fd = fd_;
    fd_ = -1;
    if (output_calls().close(fd) != 0) give_up(reason());
    if (temporary_.empty()) return;
    if (output_calls().renameat(folder_.fd(), temporary_.c_str(), folder_.fd(), name_.c_str()) != 0) give_up(reason());
    forget_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
}

void OutputFile::give_up(const std::string& why) {
    kind_ = Kind::Whole;  // a file that could not be kept is not put in place, not even a log
    discard();
    cannot_write(path_, why);
}

void OutputFile::discard() {
    if (kind_ == Kind::Log && fd_ >= 0) {
        try {
            commit();
        } catch (const std::exception&) {
            // commit() has removed what could not be kept
        }
        return;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlinkat(folder_.fd(), temporary_.c_str(), 0);
    forget_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
}

void prepare_output_folder(const std::string& path) {
    const Folder folder = Folder::make(path);
    if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        throw BadInput(path, "cannot be written (" + reason() + ")");
}
