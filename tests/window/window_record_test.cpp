// A run at the window, recorded, plays back headless to the same trace and the same frames. The
// window runs on SDL's dummy drivers in a child process (a program's statics start fresh in each
// run), with SDL events pushed as the frames come: the mouse moves, clicks a menu button, a key.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "host/sim/archive_source.h"
#include "hostlink/program_frame.h"
#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"
#include "tools/capture/png_writer.h"
#include "tools/files/input_file.h"
#include "tools/runner/sample_archive.h"
#include "tools/runner/input_recording.h"
#include "tools/window/sim_window.h"

namespace {

namespace fs = std::filesystem;

// The window opens at 960 x 720 for the 320 x 200 screen.
SDL_Event mouse_event(uint32_t type, int x, int y, uint8_t held) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x * 3;
        e.motion.y = y * 18 / 5 + 1;
        e.motion.state = held != 0 ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.x = x * 3;
        e.button.y = y * 18 / 5 + 1;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

SDL_Event key_event(uint32_t type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// What a person does, by the frame at which it reaches the window. The pointer's tip is 6 right and
// 1 down of its anchor: button 1's middle is (185, 160), button 2's (270, 160).
std::multimap<uint64_t, SDL_Event> person() {
    std::multimap<uint64_t, SDL_Event> events;
    for (int f = 0; f <= 10; ++f)  // a glide onto button 1, several moves a frame
        for (int k = 0; k < 3; ++k) events.emplace(596 + f, mouse_event(SDL_MOUSEMOTION, 160 + 2 * f, 100 + 6 * f, 0));
    events.emplace(615, mouse_event(SDL_MOUSEBUTTONDOWN, 179, 159, 1));
    events.emplace(619, mouse_event(SDL_MOUSEBUTTONUP, 179, 159, 0));
    events.emplace(700, key_event(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));  // leaves the information screen
    events.emplace(703, key_event(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    // A click and a tap quicker than a frame, away from the buttons and with a key the menu does
    // not use: each is held for one frame.
    events.emplace(780, mouse_event(SDL_MOUSEBUTTONDOWN, 264, 100, 1));
    events.emplace(780, mouse_event(SDL_MOUSEBUTTONUP, 264, 100, 0));
    events.emplace(790, mouse_event(SDL_MOUSEMOTION, 264, 159, 0));
    events.emplace(800, key_event(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    events.emplace(800, key_event(SDL_KEYUP, SDL_SCANCODE_SPACE));
    events.emplace(820, key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    return events;
}

const std::vector<uint64_t> SHOTS = {590, 605, 617, 650, 760, 795, 830};

// The run at the window, in this process: its trace, its recording and its frames go to `dir`.
int window_run(const fs::path& dir) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sim::Machine machine;
    sim::MachineScope scope(machine);
    OutputFile trace((dir / "window.jsonl").string(), OutputFile::Kind::Log);
    OutputFile record((dir / "recorded.txt").string(), OutputFile::Kind::Log);
    sim::SimHostOptions options;
    const std::string archive = sample_archive_path();
    options.archive_source = std::make_shared<sim::ArchiveFile>(open_input_file(archive), archive);
    options.trace = [&trace](std::string_view line) { trace.write(std::string(line) + "\n"); };
    sim::SimHost host(machine, std::move(options));
    LiveFrontEnd window(open_window, FrontEndSetup{machine, &host, nullptr, "titlemenu"});
    InputRecording recording(machine, host, record, "titlemenu at the window, in a test");

    const auto events = person();
    machine.add_frame_listener([&](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::RetraceStart) {
            for (auto [it, end] = events.equal_range(frame); it != end; ++it) {
                SDL_Event copy = it->second;
                SDL_PushEvent(&copy);
            }
        } else if (e == sim::RasterClock::Event::ActiveDisplayStart) {
            for (uint64_t shot : SHOTS)
                if (frame == shot) {
                    sim::Frame f;
                    machine.vga.scan_out(f);
                    capture::write_png(f, (dir / ("window_" + std::to_string(shot) + ".png")).string());
                }
        }
    });
    const int code = program_main() & 0xFF;
    host.trace_exit(code);
    return code;
}

std::string text_of(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowRecord, ARecordedMenuRunPlaysBackToTheSameTraceAndFrames) {
    ScratchDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 100;
        try {
            code = window_run(dir.path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "window run: %s\n", e.what());
        }
        std::fflush(nullptr);
        _exit(code);
    }
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << "the window run did not end with Enter";

    const std::string recorded = text_of(dir / "recorded.txt");
    EXPECT_EQ(recorded.rfind("# titlemenu at the window, in a test\n0 mouse 160 100\n", 0), 0u) << recorded;
    // The glide's three moves a frame come out as one line a frame, stamped with the retrace after
    // the frame the window took them in.
    EXPECT_NE(recorded.find("\n598 mouse 162 106\n599 mouse 164 112\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n616 mouse 179 159 left\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n701 key esc down\n704 key esc up\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n781 mouse 264 100 left\n782 mouse 264 100\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\n801 key 0x39 down\n802 key 0x39 up\n"), std::string::npos) << recorded;

    std::string pngs;
    for (uint64_t f : SHOTS) pngs += " --png " + std::to_string(f) + "=" + (dir / ("replay_" + std::to_string(f) + ".png")).string();
    const BrimResult replay = run_brim("run titlemenu --input " + (dir / "recorded.txt").string() + " --trace " +
                                       (dir / "replay.jsonl").string() + pngs);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(text_of(dir / "replay.jsonl"), text_of(dir / "window.jsonl"));
    for (uint64_t f : SHOTS) {
        const RgbImage a = read_png((dir / ("window_" + std::to_string(f) + ".png")).string());
        const RgbImage b = read_png((dir / ("replay_" + std::to_string(f) + ".png")).string());
        ASSERT_FALSE(a.rgb.empty()) << "frame " << f;
        EXPECT_EQ(a.rgb, b.rgb) << "frame " << f;
    }
}

}  // namespace
