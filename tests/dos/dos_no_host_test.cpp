// Both programs started without the host under DOSBox: the same bytes on standard output and the
// same exit code as in the simulator.
#include <gtest/gtest.h>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

namespace {

// Code page 437 (the u-umlaut is 0x81), every line feed followed by a carriage return.
const std::string ABSENCE_TEXT =
    "Dieses Programm ist nicht separat ausf\x81hrbar, sondern Teil des Spiels\n\r"
    "\"Brimmelstan\". Das Spiel starten Sie mit KORVAX.EXE.\n\r";

class DosNoHost : public testing::TestWithParam<const char*> {};

TEST_P(DosNoHost, PrintsTheTwoLinesAndExits255AsInTheSimulator) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    const std::string program = GetParam();
    const BrimResult dos = run_brim("dos run " + program + " --no-host --trace " + (dir / "dos.jsonl").string());
    const BrimResult sim = run_brim("run " + program + " --no-host --trace " + (dir / "sim.jsonl").string());
    EXPECT_EQ(dos.status, 255) << dos.err;
    EXPECT_EQ(dos.out, ABSENCE_TEXT);
    EXPECT_EQ(dos.status, sim.status);
    EXPECT_EQ(dos.out, sim.out);
    EXPECT_EQ(read_lines(dir / "dos.jsonl"), read_lines(dir / "sim.jsonl"));
    EXPECT_EQ(read_lines(dir / "dos.jsonl"), std::vector<std::string>{R"({"ev":"exit","frame":0,"code":255})"});
}

INSTANTIATE_TEST_SUITE_P(, DosNoHost, testing::Values("titlemenu", "animscene"));

TEST(DosCommand, BadInputIsRefusedBeforeDosboxRuns) {
    ScratchDir dir;
    std::ofstream(dir / "bad.txt") << "10 key esc down\nnot a line\n";
    const BrimResult r = run_brim("dos run animscene --input " + (dir / "bad.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.txt:2"), std::string::npos) << r.err;
    EXPECT_EQ(run_brim("dos run pinball").status, 2);
    EXPECT_EQ(run_brim("dos run animscene --archive /nonexistent/archive.dat").status, 2);
}

}  // namespace
