// A few spoiled archives under DOSBox: HOST.COM and the DOS build end the run as the simulator
// does, with the same status (the whole set of mutants runs in the simulator, hostile_archive_test).
#include <gtest/gtest.h>

#include <fstream>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"
#include "archive/archive_layout.h"

namespace {

struct DosMutant {
    const char* name;
    const char* block;
    // The first two kinds overwrite bytes in place and keep the archive's size; CutAtStart
    // shortens the file.
    enum class Spoil { AllFF, FirstWordsZero, CutAtStart } spoil;
};

// GoogleTest finds this by argument-dependent lookup and prints the mutant's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const DosMutant& m, std::ostream* os) { *os << m.name; }

class DosHostileArchive : public ::testing::TestWithParam<DosMutant> {};

TEST_P(DosHostileArchive, EndsWithTheSimulatorsStatus) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive build " + (dir / "sample.dat").string()).status, 0);
    std::string bytes = read_text(dir / "sample.dat");
    // The name must be one that archive_blocks() lists, as the result is dereferenced at once.
    const brim::archive::ArchiveBlock& b = *brim::archive::find_block(brim::archive::archive_blocks(), GetParam().block);
    switch (GetParam().spoil) {
    case DosMutant::Spoil::AllFF: bytes.replace(b.offset, b.length, b.length, '\xFF'); break;
    // Four bytes are two 16-bit words, so a length word at the block's start reads 0 while the
    // data after them stays.
    case DosMutant::Spoil::FirstWordsZero: bytes.replace(b.offset, 4, 4, '\0'); break;
    // The file now ends at b.offset: this block and whatever lay after it are gone.
    case DosMutant::Spoil::CutAtStart: bytes.resize(b.offset); break;
    }
    std::ofstream(dir / "m.dat", std::ios::binary) << bytes;
    const std::string common = " animscene --max-frames 700 --play-broken-archive --archive " + (dir / "m.dat").string();
    // A port cost of 17 lies within the 14 to 19 that fit DOSBox's traces.
    const auto sim = run_brim("run" + common + " --port-cost 17");
    const auto dos = run_brim("dos run" + common + " --cycles 300000");
    EXPECT_EQ(dos.status, sim.status) << "DOSBox:\n" << dos.err << "simulator:\n" << sim.err;
    // Equal statuses alone would also pass if both runs failed alike in some other way, say with
    // 255; 3 is the frame limit.
    EXPECT_TRUE(sim.status == 0 || sim.status == 1 || sim.status == 3 || sim.status == 4) << sim.err;
}

INSTANTIATE_TEST_SUITE_P(
    Mutants, DosHostileArchive,
    ::testing::Values(DosMutant{"SpriteDirectoryAllFF", "scene_sprite_directory", DosMutant::Spoil::AllFF},
                      DosMutant{"MusicLengthZero", "scene_music", DosMutant::Spoil::FirstWordsZero},
                      DosMutant{"CutAtThePicture", "scene_picture", DosMutant::Spoil::CutAtStart}),
    [](const ::testing::TestParamInfo<DosMutant>& param) { return std::string(param.param.name); });

}  // namespace
