// The window's own keys, on SDL's dummy drivers: F12 writes the shown frame as PROGRAM-FRAME.png
// into the captures folder and does not reach the program; and the frame it shows is the beam's.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "platform/sim/raster_clock.h"
#include "tests/e2e/png_reader.h"
#include "tools/window/sim_window.h"

namespace {

namespace fs = std::filesystem;

// A window on SDL's dummy drivers, working in a folder of its own (F12 writes below it); the
// folder stays until the test has looked at it.
struct WindowFolder {
    WindowFolder() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char tmpl[] = "/tmp/brim-window-XXXXXX";
        dir = mkdtemp(tmpl);
        fs::current_path(dir);
    }
    ~WindowFolder() {
        leave();
        fs::remove_all(dir);
    }
    void leave() { fs::current_path(before); }
    fs::path before = fs::current_path();
    fs::path dir;
};

// F12 pressed, for the window to take at its next frame.
bool press_f12() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    return SDL_PushEvent(&e) == 1;
}

std::string files_in(const fs::path& dir) {
    std::string names;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir, ec)) names += f.path().filename().string() + " ";
    return names;
}

// F12 at frame 0, taken when that frame has been drawn (at the first retrace); the window's folder
// option as given. Returns what brim said.
std::string f12_at_frame_0(const std::string& captures, int picture_scale = 0) {
    sim::Machine machine;
    sim::MachineScope scope(machine);
    machine.vga.set_unchained_mode();
    sim::SimHostOptions options;
    options.archive.resize(16);
    sim::SimHost host(machine, std::move(options));
    FrontEndSetup setup{machine, &host, nullptr, "animscene"};
    setup.window.captures = captures;
    setup.window.picture_scale = static_cast<uint8_t>(picture_scale);
    LiveFrontEnd window(open_window, setup);
    EXPECT_TRUE(press_f12()) << SDL_GetError();
    ::testing::internal::CaptureStderr();
    machine.clock.advance_to(sim::RasterClock::retrace_start_time(1) + 1);
    EXPECT_EQ(machine.memory.read8(sim::linear(sim::HOST_KEY_TABLE) + 0x58), 0) << "F12 reached the KeyTable";
    return ::testing::internal::GetCapturedStderr();
}

TEST(WindowKeys, F12WritesTheShownFrameIntoTheCapturesFolder) {
    WindowFolder folder;
    EXPECT_EQ(f12_at_frame_0(""), "brim: frame 0 written to captures/animscene-0.png\n");
    EXPECT_TRUE(fs::exists(folder.dir / "captures/animscene-0.png")) << files_in(folder.dir / "captures");
    // A picture already there stays; the next is numbered on.
    EXPECT_EQ(f12_at_frame_0(""), "brim: frame 0 written to captures/animscene-0-2.png\n");
    EXPECT_EQ(files_in(folder.dir / "captures").size(), std::string("animscene-0.png animscene-0-2.png ").size());
}

TEST(WindowKeys, F12WritesIntoTheFolderGivenMakingItAndItsParents) {
    WindowFolder folder;
    EXPECT_EQ(f12_at_frame_0("shots/of/today"), "brim: frame 0 written to shots/of/today/animscene-0.png\n");
    EXPECT_TRUE(fs::exists(folder.dir / "shots/of/today/animscene-0.png"));
}

TEST(WindowKeys, F12TakesThePictureScale) {
    WindowFolder folder;
    EXPECT_EQ(f12_at_frame_0("", 2), "brim: frame 0 written to captures/animscene-0.png\n");
    const RgbImage shot = read_png((folder.dir / "captures/animscene-0.png").string());
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
}

// A folder that cannot be made is said in one line and the run goes on.
TEST(WindowKeys, F12IntoAFileSaysSoAndTheRunGoesOn) {
    WindowFolder folder;
    std::ofstream(folder.dir / "taken") << "a file, not a folder\n";
    EXPECT_EQ(f12_at_frame_0("taken"), "brim: taken: is a file, not a folder\n");
}

// A DAC change in the middle of the display shows in the window from the row the beam begins
// next, as a monitor shows it, and the screenshot of that frame has both colours.
TEST(WindowFrames, ADacWriteDuringTheDisplayShowsFromTheNextRow) {
    WindowFolder folder;
    const fs::path& dir = folder.dir;
    const auto dac = [](uint8_t r, uint8_t g, uint8_t b) {
        port_out8(0x3C8, 1);
        port_out8(0x3C9, r);
        port_out8(0x3C9, g);
        port_out8(0x3C9, b);
    };
    {
        sim::Machine machine;
        sim::MachineScope scope(machine);
        machine.vga.set_unchained_mode();
        for (int p = 0; p < 4; ++p)
            for (size_t a = 0; a < 16000; ++a) machine.vga.plane_mut(p)[a] = 1;
        dac(10, 20, 30);
        LiveFrontEnd window(open_window, FrontEndSetup{machine, nullptr, nullptr, "animscene"});
        // Row 100 is lines 200 and 201 of frame 1's display, which begins a whole frame after time 0.
        const uint64_t row_100 = sim::RasterTiming::DOTS_PER_FRAME + 200u * sim::RasterTiming::DOTS_PER_LINE;
        machine.clock.advance_to(row_100 - 40);
        dac(40, 50, 60);
        ASSERT_TRUE(press_f12()) << SDL_GetError();
        ::testing::internal::CaptureStderr();
        machine.clock.advance_to(sim::RasterClock::retrace_start_time(2) + 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "brim: frame 1 written to captures/animscene-1.png\n");
    }
    folder.leave();
    const RgbImage shot = read_png((dir / "captures/animscene-1.png").string());
    ASSERT_EQ(shot.height, 200);
    EXPECT_EQ(std::vector<uint8_t>(shot.at(17, 99), shot.at(17, 99) + 3), (std::vector<uint8_t>{40, 81, 121}));
    EXPECT_EQ(std::vector<uint8_t>(shot.at(17, 100), shot.at(17, 100) + 3), (std::vector<uint8_t>{162, 203, 243}));
}

}  // namespace
