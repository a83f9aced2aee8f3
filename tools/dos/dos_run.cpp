/*
 * Runs one DOS program under DOSBox in a folder made for that run. The programs, the input and
 * HOST.CFG go in first, then DOSBox runs a batch ending in HOST.COM, and what it left is read back
 * into a DosRunResult before the folder goes. Signals are held meanwhile: the copying and the dump
 * loop look for one between steps and leave by DosRunInterrupted.
 */
#include "tools/dos/dos_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <stdexcept>

#include "platform/sim/raster_clock.h"
#include "tools/dos/dosbox_process.h"
#include "tools/files/executable_path.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/files/output_file.h"
#include "tools/files/sparse_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int STARTUP_SECONDS = 20;
constexpr int WINDOW_SECONDS = 24 * 3600;  // a person at the window ends the run
constexpr const char* CHILD_NAME = "CHILD.COM";

std::string read_text(const FolderFile& file) {
    const auto b = read_run_file(file);
    return {b.begin(), b.end()};
}

// A held Ctrl-C ends the run at once, not after a copy of gigabytes.
void stop_if_signalled() {
    if (held_signal() != 0) throw DosRunInterrupted();
}

// The dumps in frame order, each read and handed on alone.
void hand_on_dumps(const DosRun& run, const fs::path& folder, const FolderRef& in) {
    // A directory is listed in no set order, so the map sorts by number: frame 10 comes after 9,
    // where sorting names could put it first.
    std::map<uint64_t, std::string> dumps;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path name = entry.path().filename();
        const std::string stem = name.stem().string();
        if (name.extension() != ".PLN" || stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) continue;
        dumps[std::stoull(stem)] = "DUMPS/" + name.string();
    }
    for (const auto& [frame, name] : dumps) {
        stop_if_signalled();
        // Read inside the loop, so memory holds one dump at a time however long the run was.
        const std::vector<uint8_t> bytes = read_run_file(FolderFile(in, name));
        if (run.on_dump) run.on_dump(frame, bytes);
    }
}

}  // namespace

// The run folder's files go in from its descriptor, not synced (they go with the folder); what is
// copied in is read through the one way in, from the descriptor it checked.
void copy_into_run_folder(const fs::path& from, const FolderFile& to) {
    const InputFd in(open_input_file(from.string()));
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        throw BadInput(from.string(), std::string("cannot be read (") + std::strerror(errno) + ")");
    OutputFile file(to, OutputFile::Kind::Scratch);
    if (!clone_file(in.get(), file)) {
        copy_sparse(in.get(), from.string(), 0, static_cast<uint64_t>(st.st_size), file, stop_if_signalled);
        // Set after the copy so that a file ending in a hole keeps its full length.
        set_sparse_size(file, static_cast<uint64_t>(st.st_size));
    }
    // Catches a signal that came during a clone, which is not given the check that copy_sparse
    // gets.
    stop_if_signalled();
    file.commit();
}

// BRIM_DOS_DIR wins when set; otherwise a program at /x/brim gives /x/dos, and the current folder
// stands in when its own path is unknown.
fs::path dos_build_folder() {
    if (const char* dir = std::getenv("BRIM_DOS_DIR")) return dir;
    const fs::path self = executable_path();
    return (self.empty() ? fs::current_path() : self.parent_path()) / "dos";
}

DosRunResult run_dos_program(const DosRun& run) {
    // A signal now is noted, DOSBox ended and the folder removed on the way out.
    HoldSignals hold;
    // Declared after hold, so it is destroyed first: the folder is removed while signals are still
    // held.
    RunFolder folder;
    const fs::path& dir = folder.path();
    const FolderRef& in = folder.files();
    const auto file = [&in](const std::string& name) { return FolderFile(in, name); };
    copy_into_run_folder(run.host, file("HOST.COM"));
    copy_into_run_folder(run.child, file(CHILD_NAME));
    if (!run.archive.empty()) copy_into_run_folder(run.archive, file("ARCHIVE.DAT"));
    for (const auto& [name, bytes] : run.files) put_run_file(file(name), bytes);
    for (const auto& program : run.programs) copy_into_run_folder(program, file(program.filename().string()));
    if (run.settings.input) {
        const auto events = host_input_events(run.input);
        put_run_file(file("INPUT.BIN"), std::string_view(reinterpret_cast<const char*>(events.data()), events.size()));
    }
    // Needed before hand_on_dumps, whose directory_iterator throws if the folder does not exist.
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
    // Goes after the caller's own lines. The child has one fixed name here whatever program was
    // copied in, and OUT.TXT becomes the result's output.
    job.batch.push_back(std::string("HOST.COM @HOST.CFG ") + CHILD_NAME + " > OUT.TXT");
    int timeout = run.timeout_seconds;
    // A timeout given by the caller comes first, then the window's; otherwise it is the start-up
    // time plus twice the frames' own. At 70 frames a second, a limit of 700 gives 20 + 2 * 10 =
    // 40 seconds.
    if (timeout == 0 && run.window) timeout = WINDOW_SECONDS;
    if (timeout == 0)
        timeout = STARTUP_SECONDS +
                  static_cast<int>(2.0 * run.settings.max_frames / sim::RasterTiming::FRAME_RATE_HZ);
    job.timeout = std::chrono::seconds(timeout);

    DosboxOutcome outcome;
    try {
        outcome = run_dosbox(job);
    } catch (DosRunInterrupted& stopped) {
        // Read now because unwinding removes the folder; the bare throw passes on this same object
        // with its trace.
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
        try {
            hand_on_dumps(run, dir / "DUMPS", in);
        } catch (DosRunInterrupted& stopped) {
            if (run.settings.trace) stopped.trace = read_text(file("TRACE.TXT"));
            throw;
        }
    }
    for (const auto& name : run.collect) {
        std::vector<uint8_t> bytes = read_run_file(file(name));
        struct stat st {};
        // Empty bytes alone do not tell an empty file from an absent one, so fstatat decides: an
        // empty file gets an entry, an absent one gets none, and the caller can tell them apart.
        if (!bytes.empty() || ::fstatat(in->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) r.collected[name] = std::move(bytes);
    }
    return r;
}
