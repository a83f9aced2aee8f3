// The window's own keys, on SDL's dummy drivers: F12 writes the shown frame as brim-FRAME.png in
// the working directory and does not reach the program.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sim/raster_clock.h"
#include "tools/window/sim_window.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowKeys, F12WritesTheShownFrameBesideTheWorkingDirectory) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char tmpl[] = "/tmp/brim-window-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    {
        sim::Machine machine;
        sim::MachineScope scope(machine);
        machine.vga.set_unchained_mode();
        sim::SimHostOptions options;
        options.archive.resize(16);
        sim::SimHost host(machine, std::move(options));
        SimWindow window(machine, &host, nullptr, "animscene", false);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_F12;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // The window takes its events as each frame is shown: frame 1, after the first retrace.
        ::testing::internal::CaptureStderr();
        machine.clock.advance_to(sim::RasterTiming::DOTS_PER_FRAME + 1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "brim: frame 1 written to brim-1.png\n");
        EXPECT_EQ(machine.memory.read8(sim::linear(sim::HOST_KEY_TABLE) + 0x58), 0) << "F12 reached the KeyTable";
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(dir / "brim-1.png")) << "files: " << [&] {
        std::string names;
        for (const auto& f : fs::directory_iterator(dir)) names += f.path().filename().string() + " ";
        return names;
    }();
    fs::remove_all(dir);
}

}  // namespace
