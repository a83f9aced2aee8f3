// Both programs' frame, run through the command: without the host, and with it.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

const std::string ABSENT =
    "Dieses Programm ist nicht separat ausf\x81hrbar, sondern Teil des Spiels\n\r"
    "\"Brimmelstan\". Das Spiel starten Sie mit KORVAX.EXE.\n\r";

class ProgramFrame : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramFrame, WithoutTheHostPrintsTheTwoLinesAndExits255) {
    ScratchDir dir;
    const auto r = run_brim(std::string("run ") + GetParam() + " --no-host --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(r.status, 255) << r.err;
    EXPECT_EQ(r.out, ABSENT);
    // No request reaches a host that is not there; the run still ends its trace.
    EXPECT_EQ(read_lines(dir / "t.jsonl"), std::vector<std::string>{"{\"ev\":\"exit\",\"frame\":0,\"code\":255}"});
}

TEST_P(ProgramFrame, WithTheHostPrintsNothingAndAsksForTheSharedAreaFirst) {
    ScratchDir dir;
    // Enter ends the title menu at its first pass and plays no part in the scene.
    std::ofstream(dir / "in.txt") << "0 key enter down\n";
    const auto r = run_brim(std::string("run ") + GetParam() + " --input " + (dir / "in.txt").string() + " --trace " +
                            (dir / "t.jsonl").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const auto lines = read_lines(dir / "t.jsonl");
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_NE(lines.front().find("\"ev\":\"request\",\"frame\":0,\"ax\":\"0x0063\""), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("\"ev\":\"exit\""), std::string::npos);
    EXPECT_NE(lines.back().find("\"code\":" + std::to_string(r.status) + "}"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramFrame, ::testing::Values("titlemenu", "animscene"));

}  // namespace
