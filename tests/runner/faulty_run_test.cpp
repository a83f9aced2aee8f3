// A run whose program meets a fault of brim part way through: the whole runner's handling of it,
// from the machine to the summary. The programs stand in through ProgramMain, the way brim links
// the real ones, so brim itself carries no switch for planting faults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "host/exit_status.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"
#include "tools/runner/program_runner.h"

namespace {

namespace fs = std::filesystem;

// Waits for `frames` vertical retraces to begin, as a program's pacing does.
void wait_retraces(int frames) {
    for (int i = 0; i < frames; ++i) {
        while ((port_in8(INPUT_STATUS_1) & 0x08) != 0) {
        }
        while ((port_in8(INPUT_STATUS_1) & 0x08) == 0) {
        }
    }
}

int16_t logic_fault_at_frame_5() {
    wait_retraces(5);
    throw std::logic_error("planted fault");
}

int16_t foreign_throw_at_frame_5() {
    wait_retraces(5);
    throw 42;
}

int16_t file_error_at_frame_5() {
    wait_retraces(5);
    throw std::runtime_error("menu.gif: cannot be written (No space left on device)");
}

int16_t exits_at_frame_5() {
    wait_retraces(5);
    return 0;
}

struct FaultCase {
    const char* name;
    ProgramMain main;
    int status;
    const char* says;     // on standard error, before the summary
    const char* summary;  // the summary's ending
    bool asks_for_a_report;
    bool gif_kept;
};

class FaultyRun : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultyRun, EndsWithItsStatusWordsAndFiles) {
    const FaultCase& c = GetParam();
    char folder[] = "/tmp/brim-faulty-run-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path png = fs::path(folder) / "frame.png";
    const fs::path gif = fs::path(folder) / "run.gif";
    RunOptions o;
    o.program = "titlemenu";
    o.no_host = true;  // no archive: the test needs no sample art
    o.png.emplace_back(2, png.string());
    o.gif = gif.string();

    ::testing::internal::CaptureStderr();
    const int status = run_program(o, c.main);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, c.status) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("titlemenu: ") + c.summary + " at frame 5 ("), std::string::npos) << err;
    EXPECT_EQ(err.find("please report it") != std::string::npos, c.asks_for_a_report) << err;
    // A PNG is whole once its frame has been shown; a run that could not go on puts no recording
    // of itself in place, and leaves no temporary beside it.
    EXPECT_TRUE(fs::exists(png)) << err;
    EXPECT_EQ(fs::exists(gif), c.gif_kept) << err;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, c.gif_kept ? 2u : 1u);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FaultyRun,
    ::testing::Values(
        FaultCase{"logic_error", logic_fault_at_frame_5, EXIT_INTERNAL_ERROR, "", "internal error: planted fault (std::logic_error)",
                  true, false},
        FaultCase{"foreign_exception", foreign_throw_at_frame_5, EXIT_INTERNAL_ERROR, "",
                  "internal error: an exception that is not a std::exception", true, false},
        FaultCase{"file_error", file_error_at_frame_5, EXIT_BAD_INPUT,
                  "brim: menu.gif: cannot be written (No space left on device)\n",
                  "stopped: a file could not be read or written", false, false},
        FaultCase{"no_fault", exits_at_frame_5, 0, "", "exit code 0", false, true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
