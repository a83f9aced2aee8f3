#include "tools/files/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/files/bad_input.h"
#include "tools/files/interrupt_cleanup.h"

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

// Why a file cannot be made in `folder`: the first part of it that is missing or no folder.
std::string folder_problem(const fs::path& folder) {
    fs::path walked;
    for (const fs::path& part : folder) {
        walked /= part;
        struct stat st {};
        if (::stat(walked.c_str(), &st) != 0) return "no folder " + walked.string();
        if (!S_ISDIR(st.st_mode)) return walked.string() + " is not a folder";
    }
    return reason();
}

}  // namespace

OutputFile::OutputFile(std::string path, Kind kind, Links links) : path_(std::move(path)), kind_(kind) {
    if (path_.empty()) throw BadInput("''", "an output file needs a name");
    if (path_.back() == '/') throw BadInput(path_, "names a folder; give a file name");
    struct stat st {};
    const bool exists = (links == Links::Follow ? ::stat(path_.c_str(), &st) : ::lstat(path_.c_str(), &st)) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw BadInput(path_, "is a folder; give a file name");
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        if (links == Links::Replace) throw BadInput(path_, "is not a regular file (a device, FIFO or socket)");
        // Not blocking: a FIFO with no reader would hold the open forever.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) cannot_write(path_, errno == ENXIO ? "a FIFO that nothing reads" : reason());
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        target_ = fs::absolute(path_).lexically_normal().string();
        return;
    }
    // The temporary file lies beside the file it becomes (the same file system, so the rename is
    // atomic); through a link that is followed, beside the file the link names.
    fs::path target = path_;
    std::error_code ec;
    if (exists && links == Links::Follow && fs::is_symlink(target, ec)) target = fs::canonical(target, ec);
    if (ec) cannot_write(path_, ec.message());
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // The folder resolved, the name as it is (with Links::Replace a link there is not followed).
    const fs::path resolved = fs::weakly_canonical(fs::absolute(folder), ec);
    target_ = ((ec ? fs::absolute(folder).lexically_normal() : resolved) / target.filename()).string();
    // No signal between the file's making and its entry in the table that a signal clears.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
    ::sigprocmask(SIG_BLOCK, &stops, &before);
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    const int error = errno;
    if (fd_ >= 0) {
        temporary_ = name;
        slot_ = remember_temporary(temporary_, kind_ == Kind::Log ? target_ : std::string());
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    if (fd_ < 0) cannot_write(path_, errno == ENOENT || errno == ENOTDIR ? folder_problem(folder) : reason());
    // A replaced file keeps its permissions; a new one gets those any other tool would give it.
    ::fchmod(fd_, exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : new_file_mode());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)), temporary_(std::move(other.temporary_)),
      kind_(other.kind_), fd_(other.fd_), slot_(other.slot_) {
    other.fd_ = -1;
    other.slot_ = -1;
    other.temporary_.clear();
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) throw BadInput(path_, "written after it was finished");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) cannot_write(path_, n < 0 ? reason() : "nothing was taken");
        done += static_cast<size_t>(n);
    }
}

void OutputFile::write(std::string_view text) {
    write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void OutputFile::commit() {
    if (fd_ < 0) throw BadInput(path_, "finished twice");
    // A device has nothing to sync (and /dev/null says so with EINVAL).
    if (!temporary_.empty() && ::fsync(fd_) != 0) fail_commit();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail_commit();
    if (temporary_.empty()) return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail_commit();
    forget_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
}

void OutputFile::fail_commit() {
    const std::string why = reason();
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
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    forget_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
}

void prepare_output_folder(const std::string& path) {
    if (path.empty()) throw BadInput("''", "an output folder needs a name");
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) throw BadInput(path, "is a file, not a folder");
    fs::create_directories(path, ec);
    if (ec) throw BadInput(path, "cannot be made (" + ec.message() + ")");
    if (::access(path.c_str(), W_OK | X_OK) != 0) throw BadInput(path, "cannot be written (" + reason() + ")");
}
