// brim without its modules beside it or in an installation: what needs one is bad input that
// names the module and the places looked in, and a run that needs neither runs as ever.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

struct LoneBrim {
    ScratchDir dir;
    fs::path brim = dir / "libexec/brim/brim";  // where an installation has it
    LoneBrim() {
        fs::create_directories(brim.parent_path());
        fs::copy_file(fs::path(BRIM_BUILD_DIR) / "brim", brim);
    }
    BrimResult run(const std::string& args) const {
        return run_command(std::string(DUMMY_DISPLAY) + " XDG_CACHE_HOME=" + (dir / "cache").string(), brim.string(),
                           args);
    }
};

TEST(Modules, AWindowWithoutTheWindowModuleIsBadInput) {
    const LoneBrim lone;
    const BrimResult r = lone.run("run animscene --no-host --window");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: --window: brim-window.so is not installed (not in " +
                         (lone.dir / "libexec/brim/brim-window.so").string() + " nor " +
                         (lone.dir / "lib/brim/brim-window.so").string() + ")\n");
    EXPECT_EQ(r.out, "");
}

TEST(Modules, TheSampleArchiveWithoutTheArtModuleIsBadInputAndARunWithoutItRuns) {
    const LoneBrim lone;
    const BrimResult made = lone.run("run animscene --max-frames 5");
    EXPECT_EQ(made.status, 2);
    EXPECT_NE(made.err.find(": brim-art.so is not installed (not in " + (lone.dir / "libexec/brim/brim-art.so").string()),
              std::string::npos)
        << made.err;
    EXPECT_FALSE(fs::exists(lone.dir / "cache/brim") && !fs::is_empty(lone.dir / "cache/brim"))
        << "no half-made archive is left";

    const BrimResult nohost = lone.run("run animscene --no-host");
    EXPECT_EQ(nohost.status, 255) << nohost.err;
}

// The music's module is loaded when a program first asks for music that somebody hears: the title
// menu never asks, and a scene without a WAV or a window gets its answers without AdPlug.
TEST(Modules, MusicWithoutTheMusicModuleStopsOnlyTheRunThatPlaysIt) {
    const LoneBrim lone;
    for (const char* module : {"brim-art.so", "brim-wav.so"})
        fs::copy_file(fs::path(BRIM_BUILD_DIR) / module, lone.dir / "libexec/brim" / module);
    const BrimResult menu = lone.run("run titlemenu --max-frames 5");
    EXPECT_EQ(menu.status, 3) << menu.err;
    const BrimResult silent = lone.run("run animscene");
    EXPECT_EQ(silent.status, 0) << silent.err;
    const BrimResult scene = lone.run("run animscene --wav " + (lone.dir / "scene.wav").string());
    EXPECT_EQ(scene.status, 2);
    EXPECT_EQ(scene.err.rfind("brim: brim-music.so is not installed (not in " +
                                  (lone.dir / "libexec/brim/brim-music.so").string(),
                              0),
              0u)
        << scene.err;
    EXPECT_FALSE(fs::exists(lone.dir / "scene.wav"));
}

// libsndfile comes with brim-wav.so, for --wav alone: a run without one does not need it, and a WAV
// without it is refused before the run, leaving no file.
TEST(Modules, AWavWithoutTheWavModuleIsBadInput) {
    const LoneBrim lone;
    for (const char* module : {"brim-art.so", "brim-music.so"})
        fs::copy_file(fs::path(BRIM_BUILD_DIR) / module, lone.dir / "libexec/brim" / module);
    const BrimResult silent = lone.run("run animscene --gif " + (lone.dir / "scene.gif").string());
    EXPECT_EQ(silent.status, 0) << silent.err;
    const BrimResult scene = lone.run("run animscene --wav " + (lone.dir / "scene.wav").string());
    EXPECT_EQ(scene.status, 2);
    EXPECT_EQ(scene.err.rfind("brim: --wav: brim-wav.so is not installed (not in " +
                                  (lone.dir / "libexec/brim/brim-wav.so").string(),
                              0),
              0u)
        << scene.err;
    EXPECT_FALSE(fs::exists(lone.dir / "scene.wav"));
}

}  // namespace
