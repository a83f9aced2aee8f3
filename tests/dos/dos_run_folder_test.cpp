// The folders a DOSBox run writes in are reached from their descriptors: a link planted at a
// frame's name in --dump-frames is replaced, not followed, and the run folder is gone afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"
#include "tools/dos/dosbox_process.h"

namespace {

namespace fs = std::filesystem;

TEST(DosRunFolder, ALinkAtAFramesNameInTheDumpFolderIsReplacedNotFollowed) {
    SKIP_WITHOUT_DOSBOX();
    ScratchDir dir;
    fs::create_directories(dir / "dumps");
    fs::create_directories(dir / "tmp");
    std::ofstream(dir / "victim") << "MINE";
    fs::create_symlink(dir / "victim", dir / "dumps/frame_00002.png");
    const auto r = run_brim("dos run animscene --max-frames 4 --dump-frames " + (dir / "dumps").string(),
                            "TMPDIR=" + (dir / "tmp").string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(read_text(dir / "victim"), "MINE");
    EXPECT_FALSE(fs::is_symlink(dir / "dumps/frame_00002.png"));
    EXPECT_EQ(read_text(dir / "dumps/frame_00002.png").substr(1, 3), "PNG");
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the run folder is removed";
}

}  // namespace
