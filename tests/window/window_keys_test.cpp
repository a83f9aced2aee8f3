// The window's own keys, on SDL's dummy drivers: F12 writes the shown frame as brim-FRAME.png in
// the working directory and does not reach the program; and the frame it shows is the beam's.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "platform/sim/raster_clock.h"
#include "tests/e2e/png_reader.h"
#include "tools/window/sim_window.h"

namespace {

namespace fs = std::filesystem;

// A window on SDL's dummy drivers, working in a folder of its own (F12 writes there); the folder
// stays until the test has looked at it.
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

TEST(WindowKeys, F12WritesTheShownFrameBesideTheWorkingDirectory) {
    WindowFolder folder;
    const fs::path& dir = folder.dir;
    {
        sim::Machine machine;
        sim::MachineScope scope(machine);
        machine.vga.set_unchained_mode();
        sim::SimHostOptions options;
        options.archive.resize(16);
        sim::SimHost host(machine, std::move(options));
        LiveFrontEnd window(open_window, FrontEndSetup{machine, &host, nullptr, "animscene"});
        ASSERT_TRUE(press_f12()) << SDL_GetError();
        // The window takes its events as each frame has been drawn: frame 0, at the first retrace.
        ::testing::internal::CaptureStderr();
        machine.clock.advance_to(sim::RasterClock::retrace_start_time(1) + 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "brim: frame 0 written to brim-0.png\n");
        EXPECT_EQ(machine.memory.read8(sim::linear(sim::HOST_KEY_TABLE) + 0x58), 0) << "F12 reached the KeyTable";
    }
    folder.leave();
    EXPECT_TRUE(fs::exists(dir / "brim-0.png")) << "files: " << [&] {
        std::string names;
        for (const auto& f : fs::directory_iterator(dir)) names += f.path().filename().string() + " ";
        return names;
    }();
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
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "brim: frame 1 written to brim-1.png\n");
    }
    folder.leave();
    const RgbImage shot = read_png((dir / "brim-1.png").string());
    ASSERT_EQ(shot.height, 200);
    EXPECT_EQ(std::vector<uint8_t>(shot.at(17, 99), shot.at(17, 99) + 3), (std::vector<uint8_t>{40, 81, 121}));
    EXPECT_EQ(std::vector<uint8_t>(shot.at(17, 100), shot.at(17, 100) + 3), (std::vector<uint8_t>{162, 203, 243}));
}

}  // namespace
