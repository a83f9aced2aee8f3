// HOST.COM refuses a block read into memory that is not the program's, and ends the program there.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/dos/dos_test_support.h"
#include "tools/dos/dos_run.h"

namespace {

TEST(DosHostFault, ReadIntoTheVectorTableEndsTheProgramUnserved) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    std::ofstream(dir / "archive.dat", std::ios::binary) << std::string(64, '\x5A');
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / "HOSTPROB.COM";
    run.archive = dir / "archive.dat";
    run.settings.trace = true;
    const DosRunResult r = run_dos_program(run);

    EXPECT_EQ(r.host.end, HostResult::End::Fault) << r.host.detail;
    EXPECT_EQ(r.host.detail.rfind("0000:0010 ", 0), 0u) << r.host.detail;
    EXPECT_EQ(r.output, "");  // the program did not go on after the refused request
    const auto trace = read_lines_of(r.trace);
    ASSERT_EQ(trace.size(), 2u) << r.trace;  // the open and the refused read; no exit line
    EXPECT_NE(trace[1].find(R"("ax":"0x0015")"), std::string::npos);
    EXPECT_NE(trace[1].find(R"("ds":"0x0000","di":"0x0010")"), std::string::npos);
}

}  // namespace
