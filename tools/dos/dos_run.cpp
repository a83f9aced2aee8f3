#include "tools/dos/dos_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <stdexcept>

#include "tools/dos/dosbox_process.h"
#include "tools/files/executable_path.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/output_file.h"

namespace fs = std::filesystem;

namespace {

constexpr double FRAMES_PER_SECOND = 70.086;
constexpr int STARTUP_SECONDS = 20;
constexpr int WINDOW_SECONDS = 24 * 3600;  // a person at the window ends the run
constexpr const char* CHILD_NAME = "CHILD.COM";

std::string read_text(const FolderFile& file) {
    const auto b = read_run_file(file);
    return {b.begin(), b.end()};
}

// The run folder's files go in from its descriptor, not synced (they go with the folder); what is
// copied in is read through the one way in, from the descriptor it checked.
void copy_in(const fs::path& from, const FolderFile& to) {
    const InputFd in(open_input_file(from.string()));
    OutputFile file(to, OutputFile::Kind::Scratch);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw BadInput(from.string(), std::string("cannot be read (") + std::strerror(errno) + ")");
        if (n == 0) break;
        file.write(std::string_view(chunk, static_cast<size_t>(n)));
    }
    file.commit();
}

}  // namespace

fs::path dos_build_folder() {
    if (const char* dir = std::getenv("BRIM_DOS_DIR")) return dir;
    const fs::path self = executable_path();
    return (self.empty() ? fs::current_path() : self.parent_path()) / "dos";
}

DosRunResult run_dos_program(const DosRun& run) {
    // A signal now is noted, DOSBox ended and the folder removed on the way out.
    HoldSignals hold;
    RunFolder folder;
    const fs::path& dir = folder.path();
    const FolderRef& in = folder.files();
    const auto file = [&in](const std::string& name) { return FolderFile(in, name); };
    copy_in(run.host, file("HOST.COM"));
    copy_in(run.child, file(CHILD_NAME));
    if (!run.archive.empty()) copy_in(run.archive, file("ARCHIVE.DAT"));
    for (const auto& [name, bytes] : run.files) put_run_file(file(name), bytes);
    for (const auto& program : run.programs) copy_in(program, file(program.filename().string()));
    if (run.settings.input) {
        const auto events = host_input_events(run.input);
        put_run_file(file("INPUT.BIN"), std::string_view(reinterpret_cast<const char*>(events.data()), events.size()));
    }
    if (run.settings.dump != HostSettings::Dump::None) in->sub("DUMPS", true);
    put_run_file(file("HOST.CFG"), host_settings_text(run.settings));

    DosboxJob job;
    job.folder = dir;
    job.files = in;
    job.cycles = run.cycles;
    job.machine = run.machine;
    job.emulator = run.emulator;
    job.window = run.window;
    job.batch = run.before;
    job.batch.push_back(std::string("HOST.COM @HOST.CFG ") + CHILD_NAME + " > OUT.TXT");
    int timeout = run.timeout_seconds;
    if (timeout == 0 && run.window) timeout = WINDOW_SECONDS;
    if (timeout == 0)
        timeout = STARTUP_SECONDS + static_cast<int>(2.0 * run.settings.max_frames / FRAMES_PER_SECOND);
    job.timeout = std::chrono::seconds(timeout);

    DosboxOutcome outcome;
    try {
        outcome = run_dosbox(job);
    } catch (DosRunInterrupted& stopped) {
        if (run.settings.trace) stopped.trace = read_text(file("TRACE.TXT"));
        throw;
    }
    DosRunResult r;
    r.timed_out = outcome.timed_out;
    r.seconds = outcome.seconds;
    r.dosbox_log = outcome.log;
    r.host = parse_host_result(read_text(file("RESULT.TXT")));
    r.output = read_text(file("OUT.TXT"));
    if (run.settings.trace) r.trace = read_text(file("TRACE.TXT"));
    if (run.settings.dump != HostSettings::Dump::None) {
        for (const auto& entry : fs::directory_iterator(dir / "DUMPS")) {
            const fs::path name = entry.path().filename();
            const std::string stem = name.stem().string();
            if (name.extension() != ".PLN" || stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) continue;
            r.dumps[std::stoull(stem)] = read_run_file(file("DUMPS/" + name.string()));
        }
    }
    for (const auto& name : run.collect) {
        std::vector<uint8_t> bytes = read_run_file(file(name));
        struct stat st {};
        if (!bytes.empty() || ::fstatat(in->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) r.collected[name] = std::move(bytes);
    }
    return r;
}
