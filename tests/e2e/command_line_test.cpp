// Bad input is refused before anything runs: one line naming the file and line, exit status 2.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

TEST(CommandLine, MalformedScriptNamesFileAndLine) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n12 key esc sideways\n";
    const auto r = run_brim("run animscene --input " + (dir / "in.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brim: " + (dir / "in.txt").string() + ":2: expected 'key NAME down' or 'key NAME up'\n");
}

struct BadCall {
    const char* args;
    const char* says;
};

class RefusedCommand : public ::testing::TestWithParam<BadCall> {};

TEST_P(RefusedCommand, ExitsWithStatus2AndOneLine) {
    const auto r = run_brim(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommand,
    ::testing::Values(BadCall{"run pacman", "unknown program 'pacman'"},
                      BadCall{"run animscene --frobnicate", "frobnicate"},
                      BadCall{"run animscene --fail-open 0xZZ", "'0xZZ' is not an archive offset"},
                      BadCall{"run animscene --input /nonexistent/in.txt", "/nonexistent/in.txt: cannot be read"},
                      BadCall{"run animscene --archive /nonexistent/a.bin", "/nonexistent/a.bin: cannot be read"},
                      BadCall{"run animscene --max-frames lots", "lots"},
                      BadCall{"run animscene --fail-open 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
                              "--fail-open: at most 16 offsets"}));

}  // namespace
