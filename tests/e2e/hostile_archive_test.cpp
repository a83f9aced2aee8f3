// Mutants of the sample archive run through the command: every block a program reads, spoiled in
// the ways a broken or hostile archive spoils it. A run refuses the archive when its check finds
// what is wrong, with status 2 and the check's first line; played anyway, whatever the bytes, a
// run ends with the program's exit (0 or 1), the frame limit (3) or a machine fault (4), never a
// crash or a sanitizer report (this test runs in the ASan and UBSan build too).
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "tests/e2e/run_brim.h"
#include "archive/archive_layout.h"

namespace brim::archive {
void PrintTo(const ArchiveBlock& b, std::ostream* os) { *os << b.name; }
}  // namespace brim::archive

namespace {

namespace fs = std::filesystem;
using brim::archive::ArchiveBlock;

const std::string& sample_bytes() {
    static const std::string bytes = [] {
        ScratchDir dir;
        EXPECT_EQ(run_brim("archive build " + (dir / "sample.dat").string()).status, 0);
        return read_text(dir / "sample.dat");
    }();
    return bytes;
}

struct Mutant {
    const char* name;
    std::string (*spoil)(std::string archive, const ArchiveBlock& b);
};

const Mutant MUTANTS[] = {
    // Width and height 255, offsets at the segment's end, length words 0xFFFF: all bytes 0xFF.
    {"all 0xFF", [](std::string a, const ArchiveBlock& b) { return a.replace(b.offset, b.length, b.length, '\xFF'); }},
    // Length and size words of 0, the rest as it was.
    {"first words 0", [](std::string a, const ArchiveBlock& b) { return a.replace(b.offset, 4, 4, '\0'); }},
    {"garbage",
     [](std::string a, const ArchiveBlock& b) {
         std::mt19937 random(b.offset);
         for (uint32_t i = 0; i < b.length; ++i) a[b.offset + i] = static_cast<char>(random());
         return a;
     }},
    {"cut at its start", [](std::string a, const ArchiveBlock& b) { return a.substr(0, b.offset); }},
    {"cut in its middle", [](std::string a, const ArchiveBlock& b) { return a.substr(0, b.offset + b.length / 2); }},
};

class HostileArchive : public ::testing::TestWithParam<ArchiveBlock> {};

TEST_P(HostileArchive, EveryRunEndsWithAStatusOfTheProgramOrTheMachine) {
    const ArchiveBlock& block = GetParam();
    const char* program = block.program == brim::archive::Program::Animscene ? "animscene" : "titlemenu";
    ScratchDir dir;
    // Esc after the scene has begun, so the program goes through its ending as well.
    std::ofstream(dir / "in.txt") << "0 mouse 160 100\n300 key esc down\n310 key esc up\n";
    for (const Mutant& m : MUTANTS) {
        SCOPED_TRACE(m.name);
        std::ofstream(dir / "a.dat", std::ios::binary) << m.spoil(sample_bytes(), block);
        const std::string run = std::string("run ") + program + " --max-frames 700 --input " +
                                (dir / "in.txt").string() + " --archive " + (dir / "a.dat").string();
        const auto check = run_brim("archive check --program " + std::string(program) + " " + (dir / "a.dat").string());
        const auto refused = run_brim(run);
        if (check.status == 2) {
            const std::string first = check.out.substr(0, check.out.find('\n'));
            EXPECT_EQ(refused.status, 2) << refused.err;
            EXPECT_EQ(refused.err.rfind("brim: " + first, 0), 0u) << refused.err << "\nthe check:\n" << check.out;
        } else {
            EXPECT_EQ(check.status, 0) << check.out << check.err;
            EXPECT_NE(refused.status, 2) << refused.err;
        }
        const auto r = run_brim(run + " --play-broken-archive");
        EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 3 || r.status == 4) << r.status << "\n" << r.err;
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(std::string(program) + ": "), std::string::npos) << "no summary line:\n" << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, HostileArchive, ::testing::ValuesIn(brim::archive::archive_blocks().begin(),
                                                                     brim::archive::archive_blocks().end()),
                         [](const ::testing::TestParamInfo<ArchiveBlock>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
