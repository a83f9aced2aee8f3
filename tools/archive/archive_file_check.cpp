/*
 * Runs the archive check on an open file and turns its findings into a refusal or a warning. The
 * check itself pulls the bytes it wants through a callback, so the archive is not loaded whole
 * here.
 */
#include "tools/archive/archive_file_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/files/bad_input.h"

namespace brim::archive {

namespace {

[[noreturn]] void unreadable(const std::string& path) {
    throw BadInput(path, std::string("cannot be read (") + std::strerror(errno) + ")");
}

}  // namespace

std::vector<BlockVerdict> check_archive_file(int fd, const std::string& path, std::optional<Program> program) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) unreadable(path);
    // Returns fewer bytes than asked for only at the end of the file: a partial pread is continued
    // from `got`, and an interrupted one is tried again. pread leaves the descriptor's own file
    // position alone.
    const ArchiveRead read = [fd, &path](uint64_t offset, std::span<uint8_t> out) {
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) unreadable(path);
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    return check_archive(static_cast<uint64_t>(st.st_size), read, program);
}

void refuse_broken_archive(const std::vector<BlockVerdict>& verdicts, const std::string& path, bool play_anyway) {
    const std::vector<std::string> findings = archive_findings(verdicts);
    if (findings.empty()) return;
    // Only the first finding is spelled out. With three findings the text ends in " (and 2 more)",
    // with one it has no suffix.
    const std::string first =
        findings.front() + (findings.size() > 1 ? " (and " + std::to_string(findings.size() - 1) + " more)" : "");
    if (!play_anyway)
        throw BadInput(path, first + "; brim archive check lists them, --play-broken-archive plays it anyway");
    say(path + ": " + first + "; played anyway");
}

// The match is exact and case-sensitive; the empty string gives nullopt like any unknown name, and
// callers must tell the two apart.
std::optional<Program> program_named(const std::string& name) {
    if (name == "titlemenu") return Program::Titlemenu;
    if (name == "animscene") return Program::Animscene;
    return std::nullopt;
}

}  // namespace brim::archive
