// HOST.COM leaves the machine as it found it: in one DOSBox session, the interrupt vectors 0 to
// 0x24, the PIC mask, PIT channel 0 and the video mode are dumped (STATEDMP.COM) before the runs and
// after each of a program's own end, an end at the frame limit and an end by Ctrl-Break (the BIOS's
// report of it, INT 1Bh, which is also what a real Ctrl-Break during a scripted run comes as), and
// every dump is the first.
#include <gtest/gtest.h>

#include "tools/runner/run_options.h"

#include <fstream>

#include "host/input_script.h"
#include "tests/dos/dos_test_support.h"
#include "tools/dos/dosbox_process.h"
#include "tools/dos/host_files.h"
#include "tools/runner/sample_archive.h"

namespace {

constexpr size_t VECTOR_BYTES = 0x25 * 4;
constexpr size_t STATE_BYTES = VECTOR_BYTES + 4;

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void copy_into(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

std::string difference(const std::string& before, const std::string& after) {
    std::string d;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        char line[80];
        if (i < VECTOR_BYTES) {
            std::snprintf(line, sizeof line, "vector 0x%02zx byte %zu: 0x%02x, then 0x%02x\n", i / 4, i % 4,
                          uint8_t(before[i]), uint8_t(after[i]));
        } else {
            static const char* const what[] = {"PIC mask", "PIT status", "PIT counter's high byte", "video mode"};
            std::snprintf(line, sizeof line, "%s: 0x%02x, then 0x%02x\n", what[i - VECTOR_BYTES], uint8_t(before[i]),
                          uint8_t(after[i]));
        }
        d += line;
    }
    return d;
}

TEST(DosMachineState, VectorsPicPitAndVideoModeAreAsFoundAfterEveryKindOfEnd) {
    SKIP_WITHOUT_DOSBOX();
    RunFolder folder;
    const auto& dir = folder.path();
    for (const char* com : {"HOST.COM", "TITLEMNU.COM", "ANIMSCEN.COM", "HOSTPROB.COM", "STATEDMP.COM"})
        copy_into(dos_build_dir() / com, dir / com);
    copy_into(sample_archive_path(), dir / "ARCHIVE.DAT");
    std::ofstream(dir / "esc.txt") << "0 key esc down\n20 key esc up\n";
    const auto events = host_input_events(read_input_script((dir / "esc.txt").string()));
    std::ofstream(dir / "ESC.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(events.data()), static_cast<std::streamsize>(events.size()));
    std::ofstream(dir / "OWN.CFG") << "result R1.TXT\r\ninput ESC.BIN\r\n";
    std::ofstream(dir / "LIMIT.CFG") << "result R2.TXT\r\nmax-frames 30\r\n";
    std::ofstream(dir / "BREAK.CFG") << "result R3.TXT\r\n";
    std::ofstream(dir / "CASE.TXT") << "b";

    DosboxJob job;
    job.folder = dir;
    job.timeout = std::chrono::seconds(90);
    job.batch = {"STATEDMP S0.BIN",  "HOST @OWN.CFG TITLEMNU.COM > NUL",   "STATEDMP S1.BIN",
                 "HOST @LIMIT.CFG ANIMSCEN.COM > NUL", "STATEDMP S2.BIN", "HOST @BREAK.CFG HOSTPROB.COM > NUL",
                 "STATEDMP S3.BIN"};
    const DosboxOutcome outcome = run_dosbox(job);
    ASSERT_FALSE(outcome.timed_out) << outcome.log;

    EXPECT_EQ(parse_host_result(read_file(dir / "R1.TXT")).end, HostResult::End::Exited) << read_file(dir / "R1.TXT");
    EXPECT_EQ(parse_host_result(read_file(dir / "R2.TXT")).end, HostResult::End::FrameLimit) << read_file(dir / "R2.TXT");
    EXPECT_EQ(parse_host_result(read_file(dir / "R3.TXT")).end, HostResult::End::Break) << read_file(dir / "R3.TXT");

    const std::string before = read_file(dir / "S0.BIN");
    ASSERT_EQ(before.size(), STATE_BYTES) << outcome.log;
    // What the BIOS set up, whatever either run did: mode 3 of channel 0 with low and high byte,
    // its full divisor, and the text mode.
    EXPECT_EQ(uint8_t(before[VECTOR_BYTES + 1]) & 0x3F, 0x36);
    EXPECT_EQ(uint8_t(before[VECTOR_BYTES + 2]), 0xFF);
    EXPECT_EQ(uint8_t(before[VECTOR_BYTES + 3]), 0x03);
    for (const char* after_name : {"S1.BIN", "S2.BIN", "S3.BIN"}) {
        const std::string after = read_file(dir / after_name);
        ASSERT_EQ(after.size(), STATE_BYTES) << after_name;
        EXPECT_EQ(difference(before, after), "") << after_name;
    }
}

}  // namespace
