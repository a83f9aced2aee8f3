// A key tapped at a live keyboard faster than a frame (down and up within a millisecond) reaches
// the program, at DOSBox's default speed: HOST.COM keeps the key down until the program has had a
// frame to see it. Without that the press and release land between two of the program's looks at
// the KeyTable nearly every time, and the tap is lost.
//
// On DOSBox the tap comes at its window (xdotool on a virtual X display, the keys sent with no
// delay between them). DOSBox-X runs headless in Node: the run is made without input events, so
// that HOST.COM listens to the keyboard, and through a runner of the test's own, which is brim's
// run.mjs with the tap sent to the emulator on the side. Both run in real time, so they run alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"
#include "tools/dos/dos_run.h"
#include "tools/runner/sample_archive.h"

namespace fs = std::filesystem;

namespace {

struct TapCase {
    const char* name;
    const char* program;  // as brim names it
    const char* com;      // the DOS build's file
    const char* xkey;     // as xdotool names the key
    int emulator_key;     // as the emulator's key events name it
    // When the tap comes, in seconds after the emulator has started: well inside the scene's
    // seven seconds of play, and past the title menu's intro and picture, whose five seconds take
    // Esc alone.
    double at_seconds;
    int code;             // the program's exit code after the tap
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Esc ends the scene with 1 (left alone it plays to its end and exits with 0); Enter in the menu
// ends it with 0, the choice of the first button (left alone the menu waits until the frame limit).
const TapCase CASES[] = {
    {"esc_ends_the_scene", "animscene", "ANIMSCEN.COM", "Escape", 256, 3.0, 1},
    {"enter_ends_the_menu", "titlemenu", "TITLEMNU.COM", "Return", 257, 9.0, 0},
};
constexpr uint32_t MAX_FRAMES = 2000;

class DosKeyTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(DosKeyTap, ATapShorterThanAFrameReachesTheProgramAtDosboxsWindow) {
    SKIP_WITHOUT_DOSBOX();
    SKIP_UNLESS(command_installed("Xvfb") && command_installed("xauth"), "Xvfb with xauth");
    SKIP_UNLESS(command_installed("xdotool"), "xdotool");
    const TapCase& c = GetParam();
    ScratchDir dir;
    const std::string script = R"(
brim="$1"; dir="$2"; program="$3"; key="$4"; at="$5"; frames="$6"
"$brim" dos run "$program" --window --max-frames "$frames" --trace "$dir/dos.jsonl" >"$dir/out.txt" 2>"$dir/err.txt" &
pid=$!
w=""
while [ -z "$w" ] && kill -0 $pid 2>/dev/null; do w=$(xdotool search --name DOSBox 2>/dev/null | head -1); sleep 0.1; done
sleep "$at"
xdotool windowfocus --sync "$w" keydown --delay 0 "$key" keyup --delay 0 "$key"
wait $pid
)";
    std::ofstream(dir / "tap.sh") << script;
    const std::string command = x_display_command() + " sh " + (dir / "tap.sh").string() + " " + BRIM_BUILD_DIR +
                                "/brim " + dir.path.string() + " " + c.program + " " + c.xkey + " " +
                                std::to_string(c.at_seconds) + " " + std::to_string(MAX_FRAMES);
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    EXPECT_EQ(status, c.code) << read_text(dir / "err.txt");
    const auto trace = read_trace(dir / "dos.jsonl");
    ASSERT_FALSE(trace.empty()) << read_text(dir / "err.txt");
    EXPECT_EQ(trace.back().at("ev"), "exit");
    EXPECT_EQ(trace.back().at("code"), std::to_string(c.code));
}

// brim's DOSBox-X runner, which the tap runner runs after setting the tap up, and the folder its
// emulator is installed in.
fs::path dosbox_x_folder() {
    const char* dir = std::getenv("BRIM_DOSBOX_X_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path(BRIM_SOURCE_DIR) / "tools/dos/dosbox-x";
}

// A runner folder as BRIM_DOSBOX_X_DIR names one: brim's run.mjs, once the emulator it starts has
// been told to press and release `key` at once `at_seconds` later.
void write_tap_runner(const fs::path& folder, int key, double at_seconds) {
    fs::create_directories(folder);
    fs::create_directory_symlink(fs::absolute(dosbox_x_folder() / "node_modules"), folder / "node_modules");
    const std::string real = fs::absolute(dosbox_x_folder() / "run.mjs").string();
    std::ofstream(folder / "run.mjs") << "import { createRequire } from \"node:module\";\n"
                                      << "const real = \"" << real << "\";\n"
                                      << "createRequire(real)(\"emulators\");\n"
                                      << "const emulators = globalThis.emulators;\n"
                                      << "const start = emulators.dosboxXNode.bind(emulators);\n"
                                      << "emulators.dosboxXNode = async (...args) => {\n"
                                      << "    const ci = await start(...args);\n"
                                      << "    setTimeout(() => {\n"
                                      << "        ci.sendKeyEvent(" << key << ", true);\n"
                                      << "        ci.sendKeyEvent(" << key << ", false);\n"
                                      << "    }, " << static_cast<int>(at_seconds * 1000) << ");\n"
                                      << "    return ci;\n"
                                      << "};\n"
                                      << "await import(real);\n";
}

// Puts BRIM_DOSBOX_X_DIR back as it was.
struct RunnerFolderSet {
    std::string before;
    bool had;
    explicit RunnerFolderSet(const fs::path& folder) : had(std::getenv("BRIM_DOSBOX_X_DIR") != nullptr) {
        if (had) before = std::getenv("BRIM_DOSBOX_X_DIR");
        setenv("BRIM_DOSBOX_X_DIR", folder.c_str(), 1);
    }
    ~RunnerFolderSet() {
        if (had) setenv("BRIM_DOSBOX_X_DIR", before.c_str(), 1);
        else unsetenv("BRIM_DOSBOX_X_DIR");
    }
};

TEST_P(DosKeyTap, ATapShorterThanAFrameReachesTheProgramOnDosboxX) {
    SKIP_UNLESS(!dosbox_x_runner().empty(), "DOSBox-X (node and tools/dos/dosbox-x)");
    const TapCase& c = GetParam();
    ScratchDir dir;
    write_tap_runner(dir / "runner", c.emulator_key, c.at_seconds);
    const RunnerFolderSet runner(dir / "runner");
    DosRun run;
    run.host = dos_build_dir() / "HOST.COM";
    run.child = dos_build_dir() / c.com;
    run.archive = sample_archive_path();
    run.emulator = Emulator::DosboxX;
    run.settings.trace = true;
    run.settings.max_frames = MAX_FRAMES;
    const DosRunResult r = run_dos_program(run);
    ASSERT_EQ(r.host.end, HostResult::End::Exited) << r.host.detail << r.dosbox_log;
    EXPECT_EQ(r.host.code, c.code) << "at frame " << r.host.frame;
}

INSTANTIATE_TEST_SUITE_P(Keys, DosKeyTap, ::testing::ValuesIn(CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
