#include "tools/dos/dos_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <stdexcept>

#include "tools/dos/dosbox_process.h"
#include "tools/files/executable_path.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/output_file.h"
#include "tools/files/sparse_file.h"

namespace fs = std::filesystem;

namespace {

constexpr double FRAMES_PER_SECOND = 70.086;
constexpr int STARTUP_SECONDS = 20;
constexpr int WINDOW_SECONDS = 24 * 3600;  // a person at the window ends the run
constexpr const char* CHILD_NAME = "CHILD.COM";

std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const fs::path& p) {
    const auto b = read_bytes(p);
    return {b.begin(), b.end()};
}

// The run folder's files go in as any output does (run_folder.h); what is copied in is read
// through the one way in, from the descriptor it checked.
void put_in(const fs::path& to, std::string_view bytes) {
    OutputFile file(to.string());
    file.write(bytes);
    file.commit();
}

// A held Ctrl-C ends the run at once, not after a copy of gigabytes.
void stop_if_signalled() {
    if (held_signal() != 0) throw DosRunInterrupted();
}

}  // namespace

void copy_into_run_folder(const fs::path& from, const fs::path& to) {
    const InputFd in(open_input_file(from.string()));
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        throw BadInput(from.string(), std::string("cannot be read (") + std::strerror(errno) + ")");
    OutputFile file(to.string());
    if (!clone_file(in.get(), file)) {
        copy_sparse(in.get(), from.string(), 0, static_cast<uint64_t>(st.st_size), file, stop_if_signalled);
        set_sparse_size(file, static_cast<uint64_t>(st.st_size));
    }
    stop_if_signalled();
    file.commit();
}

namespace {

// The dumps in frame order, each read and handed on alone.
void hand_on_dumps(const DosRun& run, const fs::path& folder) {
    std::map<uint64_t, fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".PLN" || stem.empty()) continue;
        dumps[std::stoull(stem)] = entry.path();
    }
    for (const auto& [frame, path] : dumps) {
        stop_if_signalled();
        if (run.on_dump) run.on_dump(frame, read_bytes(path));
    }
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
    copy_into_run_folder(run.host, dir / "HOST.COM");
    copy_into_run_folder(run.child, dir / CHILD_NAME);
    if (!run.archive.empty()) copy_into_run_folder(run.archive, dir / "ARCHIVE.DAT");
    for (const auto& [name, bytes] : run.files) put_in(dir / name, bytes);
    for (const auto& program : run.programs) copy_into_run_folder(program, dir / program.filename());
    if (run.settings.input) {
        const auto events = host_input_events(run.input);
        put_in(dir / "INPUT.BIN", std::string_view(reinterpret_cast<const char*>(events.data()), events.size()));
    }
    if (run.settings.dump != HostSettings::Dump::None) fs::create_directories(dir / "DUMPS");
    put_in(dir / "HOST.CFG", host_settings_text(run.settings));

    DosboxJob job;
    job.folder = dir;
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
        if (run.settings.trace) stopped.trace = read_text(dir / "TRACE.TXT");
        throw;
    }
    DosRunResult r;
    r.timed_out = outcome.timed_out;
    r.seconds = outcome.seconds;
    r.dosbox_log = outcome.log;
    r.host = parse_host_result(read_text(dir / "RESULT.TXT"));
    r.output = read_text(dir / "OUT.TXT");
    if (run.settings.trace) r.trace = read_text(dir / "TRACE.TXT");
    if (run.settings.dump != HostSettings::Dump::None) {
        try {
            hand_on_dumps(run, dir / "DUMPS");
        } catch (DosRunInterrupted& stopped) {
            if (run.settings.trace) stopped.trace = read_text(dir / "TRACE.TXT");
            throw;
        }
    }
    for (const auto& name : run.collect)
        if (fs::exists(dir / name)) r.collected[name] = read_bytes(dir / name);
    return r;
}
