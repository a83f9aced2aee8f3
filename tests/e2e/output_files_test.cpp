// What a run leaves on disk: every output whole or not at all, an old file kept when the run is
// refused or stopped, every failed write said and ending with status 2, the trace as a log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <set>
#include <thread>

#include "tests/e2e/run_brim.h"
#include "tests/e2e/spawned_brim.h"
#include "tests/e2e/trace_reader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::set<std::string> files_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Old outputs of an earlier run, each holding "OLD".
void plant_old_outputs(const ScratchDir& dir) {
    for (const char* name : {"run.gif", "run.wav", "shot.png", "t.jsonl"}) std::ofstream(dir / name) << "OLD";
}

std::string outputs_of(const ScratchDir& dir) {
    return " --gif " + (dir / "run.gif").string() + " --wav " + (dir / "run.wav").string() + " --png 100=" +
           (dir / "shot.png").string();
}

TEST(OutputFiles, ARefusedRunKeepsTheOldFilesAndMakesNoOther) {
    ScratchDir dir;
    plant_old_outputs(dir);
    std::ofstream(dir / "in.txt") << "0 key esc sideways\n";
    const auto r = run_brim("run animscene --input " + (dir / "in.txt").string() + outputs_of(dir) + " --trace " +
                            (dir / "t.jsonl").string());
    EXPECT_EQ(r.status, 2) << r.err;
    for (const char* name : {"run.gif", "run.wav", "shot.png", "t.jsonl"}) EXPECT_EQ(read_text(dir / name), "OLD") << name;
    EXPECT_EQ(files_in(dir.path), (std::set<std::string>{"in.txt", "run.gif", "run.wav", "shot.png", "t.jsonl"}));
}

TEST(OutputFiles, AnOutputPathThatCannotBeWrittenKeepsTheOthersUnwritten) {
    ScratchDir dir;
    plant_old_outputs(dir);
    const auto r = run_brim("run animscene" + outputs_of(dir) + " --trace " + (dir / "t.jsonl").string() +
                            " --png 200=/nonexistent/x.png");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: /nonexistent/x.png: cannot be written (no folder /nonexistent)\n");
    for (const char* name : {"run.gif", "run.wav", "shot.png", "t.jsonl"}) EXPECT_EQ(read_text(dir / name), "OLD") << name;
    EXPECT_EQ(files_in(dir.path).size(), 4u) << "no temporary file is left";
}

TEST(OutputFiles, AFinishedRunReplacesTheOldFilesWhole) {
    ScratchDir dir;
    plant_old_outputs(dir);
    fs::permissions(dir / "run.gif", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto r = run_brim("run animscene" + outputs_of(dir) + " --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_text(dir / "run.gif").substr(0, 6), "GIF89a");
    EXPECT_EQ(read_text(dir / "run.gif").back(), ';') << "the GIF trailer";
    EXPECT_EQ(read_text(dir / "run.wav").substr(0, 4), "RIFF");
    EXPECT_EQ(read_text(dir / "shot.png").substr(1, 3), "PNG");
    EXPECT_EQ(read_trace(dir / "t.jsonl").back().at("ev"), "exit");
    EXPECT_EQ(fs::status(dir / "run.gif").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "a replaced file keeps its permissions";
    EXPECT_EQ(files_in(dir.path).size(), 4u) << "no temporary file is left";
}

TEST(OutputFiles, AnOutputThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    ScratchDir dir;
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real/run.gif") << "OLD";
    fs::create_symlink(dir / "real/run.gif", dir / "link.gif");
    const auto r = run_brim("run animscene --max-frames 50 --gif " + (dir / "link.gif").string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.gif"));
    EXPECT_EQ(read_text(dir / "real/run.gif").substr(0, 6), "GIF89a");
    EXPECT_EQ(files_in(dir / "real"), std::set<std::string>{"run.gif"});
}

class FailedWrite : public ::testing::TestWithParam<const char*> {};

// /dev/full takes the open and refuses every write, as a full disk does.
TEST_P(FailedWrite, IsStatus2WithOneLineNamingTheFile) {
    const auto r = run_brim(std::string("run animscene ") + GetParam() + "/dev/full");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "brim: /dev/full: cannot be written (No space left on device)\n")
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(Outputs, FailedWrite, ::testing::Values("--wav ", "--trace ", "--gif ", "--png 10=", "--stats-file "),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param).substr(2, 3);
                         });

// An output asked for and not written fails the run, with the frame the run ended at.
TEST(OutputFiles, APngOfAFrameAfterTheEndIsSaidOnceAndNotWritten) {
    ScratchDir dir;
    const auto r = run_brim("run animscene --png 5000=" + (dir / "late.png").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "brim: " + (dir / "late.png").string() + ": not written: frame 5000 was never shown (the run ended at frame 488)\n");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_TRUE(files_in(dir.path).empty());
}

// A run that waits for an event far ahead ends at --max-frames, at once.
TEST(OutputFiles, MaxFramesEndsARunWaitingForAFarEvent) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n10000000 key esc up\n";
    const auto r = run_brim("run animscene --max-frames 2000 --input " + (dir / "in.txt").string());
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err.rfind("animscene: stopped: no end after 2000 frames (--max-frames) at frame 2001 (", 0), 0u) << r.err;
}

// Refused before the run on both machines, or played anyway when asked, said first.
TEST(OutputFiles, AShortArchiveIsRefusedBeforeTheRunOrPlayedWhenAsked) {
    ScratchDir dir;
    std::ofstream(dir / "short.dat") << std::string(1000, 'x');
    const std::string said = "brim: " + (dir / "short.dat").string() +
                             ": not an archive of these programs: it ends before every one of the 4 blocks animscene reads";
    for (const char* command : {"run", "dos run"}) {
        SCOPED_TRACE(command);
        const auto refused = run_brim(std::string(command) + " animscene --archive " + (dir / "short.dat").string());
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, said + "; brim archive check lists them, --play-broken-archive plays it anyway\n");
    }
    const auto r = run_brim("run animscene --play-broken-archive --archive " + (dir / "short.dat").string());
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), said + "; played anyway\n");
    EXPECT_NE(r.err.find("animscene: exit code"), std::string::npos) << r.err;
}

bool wait_for(const std::function<bool()>& ready, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Runs given one trace and one CSV path each write their own temporary: the last to end puts its
// files in place whole, so the trace is one run's lines, never two runs' spliced.
TEST(OutputFiles, RunsSharingAPathNeverSpliceTheirLines) {
    ScratchDir dir;
    const auto alone = run_brim("run animscene --trace " + (dir / "alone.jsonl").string());
    ASSERT_EQ(alone.status, 0) << alone.err;
    std::string several;
    for (int i = 0; i < 12; ++i)
        several += std::string(BRIM_BUILD_DIR) + "/brim run animscene --trace " + (dir / "t.jsonl").string() +
                   " --stats-file " + (dir / "s.csv").string() + " & ";
    ASSERT_EQ(std::system(("(" + several + "wait) >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(read_lines(dir / "t.jsonl"), read_lines(dir / "alone.jsonl"));
    const auto csv = read_lines(dir / "s.csv");
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.size(), 1u + 489u);  // the heading and frames 0 to 488
    EXPECT_EQ(files_in(dir.path), (std::set<std::string>{"alone.jsonl", "s.csv", "t.jsonl"}));
}

class StoppedRun : public ::testing::TestWithParam<int> {};

// The frame a stopped run names in "stopped at frame N; the recording holds frames 0 to N - 1", or -1.
long stopped_frame(const std::string& err) {
    const std::string said = "brim: stopped at frame ";
    const size_t at = err.find(said);
    if (at == std::string::npos) return -1;
    const long n = std::stol(err.substr(at + said.size()));
    const std::string rest = "; the recording holds frames 0 to " + std::to_string(n - 1) + "\n";
    return err.compare(at + said.size() + std::to_string(n).size(), rest.size(), rest) == 0 ? n : -1;
}

// Esc held until a frame far ahead, while a GIF records every frame: a run of many minutes.
std::vector<std::string> long_run(const ScratchDir& dir) {
    std::ofstream(dir / "in.txt") << "0 key esc down\n9000000 key esc up\n";
    return {"run", "animscene", "--input", (dir / "in.txt").string(), "--gif", (dir / "run.gif").string(), "--wav",
            (dir / "run.wav").string(), "--png", "9000=" + (dir / "shot.png").string(), "--trace",
            (dir / "t.jsonl").string(), "--stats-file", (dir / "s.csv").string()};
}

// The trace's temporary beside its path has the scene's first requests at once, line by line.
bool trace_under_way(const ScratchDir& dir) {
    for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path().filename().string().rfind(".t.jsonl.", 0) == 0 && read_lines(entry.path()).size() >= 3) return true;
    return false;
}

// A first signal stops the run at a retrace: the GIF, the WAV and the stats are finished with the
// frames so far and put in place, the trace too; a picture of a frame never shown stays as it was.
TEST_P(StoppedRun, FinishesItsRecordingsWithTheFramesSoFar) {
    ScratchDir dir;
    plant_old_outputs(dir);
    fs::remove(dir / "t.jsonl");
    std::ofstream(dir / "s.csv") << "OLD";
    const pid_t pid = start_brim(long_run(dir), (dir / "err").string());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for([&] { return trace_under_way(dir); }));
    EXPECT_FALSE(fs::exists(dir / "t.jsonl"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    const std::string err = read_text(dir / "err");
    const long n = stopped_frame(err);
    ASSERT_GT(n, 0) << err;
    EXPECT_EQ(read_text(dir / "shot.png"), "OLD");
    const std::string gif = read_text(dir / "run.gif");
    ASSERT_GT(gif.size(), 6u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), '\x3B') << "the GIF's trailer";
    const std::string wav = read_text(dir / "run.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // 16-bit mono at 44100 Hz: the music up to the retrace that began frame n, within a frame.
    const double seconds = static_cast<double>(wav.size() - 44) / 2 / 44100;
    EXPECT_NEAR(seconds, static_cast<double>(n) / 70.086, 1.0 / 70);
    const auto csv = read_lines(dir / "s.csv");
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.size(), 1u + static_cast<size_t>(n)) << "the heading and frames 0 to n - 1, each whole";
    EXPECT_EQ(files_in(dir.path), (std::set<std::string>{"err", "in.txt", "run.gif", "run.wav", "s.csv", "shot.png", "t.jsonl"}));
    const auto trace = read_trace(dir / "t.jsonl");  // whole lines only
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace.front().at("ev"), "request");
}

// A second signal gives up: nothing but the trace, a log, is put in place, and no temporary is left.
TEST(StoppedRun, ASecondSignalGivesUpAndKeepsTheOldFiles) {
    ScratchDir dir;
    plant_old_outputs(dir);
    fs::remove(dir / "t.jsonl");
    std::ofstream(dir / "s.csv") << "OLD";
    const pid_t pid = start_brim(long_run(dir));
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for([&] { return trace_under_way(dir); }));
    // Both come while brim is held still, so neither can end the run before the other is sent.
    kill(pid, SIGSTOP);
    kill(pid, SIGINT);
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    for (const char* name : {"run.gif", "run.wav", "shot.png", "s.csv"}) EXPECT_EQ(read_text(dir / name), "OLD") << name;
    EXPECT_EQ(files_in(dir.path), (std::set<std::string>{"in.txt", "run.gif", "run.wav", "s.csv", "shot.png", "t.jsonl"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRun, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGINT ? "SIGINT" : param.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

}  // namespace
