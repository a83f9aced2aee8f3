// Frames as the beam shows them: a small program on the seam changes the DAC or the start address
// at a known dot of the raster, and the rows above and below show what a monitor would.
#include "platform/sim/shown_frames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

using T = sim::RasterTiming;
constexpr uint64_t LINE = T::DOTS_PER_LINE;
// Frame 1's display begins one whole frame after time zero; its retrace 412 lines before that.
constexpr uint64_t DISPLAY_1 = T::DOTS_PER_FRAME;

struct SeamRun {
    SeamRun() {
        machine->vga.set_unchained_mode();
        for (int p = 0; p < 4; ++p)
            for (int a = 0; a < 16000; ++a) machine->vga.plane_mut(p)[static_cast<size_t>(a)] = 1;  // colour 1
        dac(1, 10, 20, 30);
    }
    // A DAC entry through the seam, as display/dac.cpp writes it.
    void dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
        port_out8(0x3C8, index);
        port_out8(0x3C9, r);
        port_out8(0x3C9, g);
        port_out8(0x3C9, b);
    }

    std::unique_ptr<sim::Machine> machine = std::make_unique<sim::Machine>();
    sim::MachineScope scope{*machine};
    std::vector<sim::Frame> frames;
    sim::ShownFrames shown{*machine, [](uint64_t) { return true; },
                               [this](const sim::Frame& f, double) { frames.push_back(f); }};
};

uint8_t red_of_row(const sim::Frame& f, int y) {
    return f.palette_of_row(y)[f.pixels[static_cast<size_t>(y) * 320 + 17] * 3u];
}

struct Change {
    const char* when;
    uint64_t dot;
    int first_new_row;  // 200: none in frame 1, all of frame 2
};

std::string change_name(const ::testing::TestParamInfo<Change>& param_info) {
    std::string name;
    for (const char* p = param_info.param.when; *p != 0; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

class capture_beam : public ::testing::TestWithParam<Change> {};

// Row y is lines 2y and 2y + 1 and shows the DAC as it stands when line 2y begins.
TEST_P(capture_beam, ADacWriteShowsFromTheNextRowTheBeamBegins) {
    const Change c = GetParam();
    SeamRun run;
    run.machine->clock.advance_to(c.dot);
    run.dac(1, 50, 0, 0);
    run.machine->clock.advance_to(sim::RasterClock::retrace_start_time(3));

    ASSERT_GE(run.frames.size(), 3u);
    const sim::Frame& f1 = run.frames[1];
    EXPECT_EQ(f1.number, 1u);
    for (int y = 0; y < 200; ++y)
        ASSERT_EQ(red_of_row(f1, y), y < c.first_new_row ? 10 << 2 : 50 << 2 | 50 >> 4) << "row " << y;
    EXPECT_EQ(f1.one_palette(), c.first_new_row == 0 || c.first_new_row == 200);
    const sim::Frame& f2 = run.frames[2];
    EXPECT_TRUE(f2.one_palette());
    EXPECT_EQ(red_of_row(f2, 0), 50 << 2 | 50 >> 4);
}

INSTANTIATE_TEST_SUITE_P(
    Dots, capture_beam,
    ::testing::Values(Change{"in the retrace before", DISPLAY_1 - 30 * LINE, 0},
                      Change{"at the display's first dot", DISPLAY_1, 0},
                      Change{"one dot into the display", DISPLAY_1 + 1, 1},
                      Change{"in line 99's horizontal blanking", DISPLAY_1 + 99 * LINE + 700, 50},
                      Change{"at the start of line 100", DISPLAY_1 + 100 * LINE, 50},
                      Change{"at the start of line 101, row 50's second", DISPLAY_1 + 101 * LINE, 51},
                      Change{"in the last row", DISPLAY_1 + 398 * LINE + 5, 200},
                      Change{"in the bottom border", DISPLAY_1 + 405 * LINE, 200}),
    change_name);

// A fade writes the whole DAC at once; a raster bar sets one entry on many rows and back.
TEST(capture_beam_bands, ABarOfRowsBetweenTwoWritesAndTheSameValueAgainMakesNoBand) {
    SeamRun run;
    run.machine->clock.advance_to(DISPLAY_1 + 60 * LINE);
    run.dac(1, 10, 20, 30);  // what it holds: no band
    run.machine->clock.advance_to(DISPLAY_1 + 120 * LINE);
    run.dac(1, 63, 63, 0);
    run.machine->clock.advance_to(DISPLAY_1 + 140 * LINE);
    run.dac(1, 10, 20, 30);
    run.machine->clock.advance_to(sim::RasterClock::retrace_start_time(2));

    ASSERT_EQ(run.frames.size(), 2u);
    const sim::Frame& f = run.frames[1];
    ASSERT_EQ(f.bands.size(), 2u);
    EXPECT_EQ(f.bands[0].first_row, 60);
    EXPECT_EQ(f.bands[1].first_row, 70);
    EXPECT_EQ(f.bands[1].palette, f.palette);
    EXPECT_EQ(red_of_row(f, 59), 40);
    EXPECT_EQ(red_of_row(f, 60), 255);
    EXPECT_EQ(red_of_row(f, 69), 255);
    EXPECT_EQ(red_of_row(f, 70), 40);
}

// The PEL mask, too, is read as the beam passes: the rows after the change look the planes'
// byte up through the new mask.
TEST(capture_beam_bands, APelMaskChangeShowsFromItsRow) {
    SeamRun run;
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 16000; ++a) run.machine->vga.plane_mut(p)[static_cast<size_t>(a)] = 0xF1;
    run.dac(0xF1, 63, 0, 0);
    run.machine->clock.advance_to(DISPLAY_1 + 200 * LINE);
    port_out8(0x3C6, 0x0F);  // 0xF1 shows entry 1
    run.machine->clock.advance_to(sim::RasterClock::retrace_start_time(3));

    ASSERT_GE(run.frames.size(), 3u);
    EXPECT_EQ(red_of_row(run.frames[1], 99), 255);
    EXPECT_EQ(red_of_row(run.frames[1], 100), 40);
    // A frame of one mask keeps the masked pixels, as scan_out gives them.
    EXPECT_TRUE(run.frames[2].one_palette());
    EXPECT_EQ(run.frames[2].pixels[0], 0x01);
}

// The run ends during a display: the rest of the screen shows the DAC as the program left it.
TEST(capture_beam_bands, AFlushAfterTheProgramEndsKeepsTheRowsAlreadyDrawn) {
    SeamRun run;
    run.machine->clock.advance_to(DISPLAY_1 + 100 * LINE);
    run.dac(1, 0, 0, 0);
    run.shown.flush();
    ASSERT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(red_of_row(run.frames[1], 49), 40);
    EXPECT_EQ(red_of_row(run.frames[1], 50), 0);
}

// A still picture is scanned once; whatever reaches the planes or the registers afterwards, by
// the seam or directly, shows from the next frame.
struct StillChange {
    const char* name;
    void (*change)(SeamRun& run);
    uint8_t top_left;  // what frame 4's first pixel shows
};

class capture_still : public ::testing::TestWithParam<StillChange> {};

TEST_P(capture_still, AChangeAfterAStillStretchShowsInTheNextFrame) {
    SeamRun run;
    run.machine->clock.advance_to(sim::RasterClock::retrace_start_time(4));
    GetParam().change(run);
    run.machine->clock.advance_to(sim::RasterClock::retrace_start_time(5));
    ASSERT_EQ(run.frames.size(), 5u);
    for (size_t f = 1; f < 4; ++f) EXPECT_EQ(run.frames[f].pixels[0], 1) << "frame " << f;
    EXPECT_EQ(run.frames[4].pixels[0], GetParam().top_left);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, capture_still,
    ::testing::Values(StillChange{"VramWrite", [](SeamRun&) { vga_write8(0, 9); }, 9},
                      StillChange{"PlaneWrittenDirectly",
                                  [](SeamRun& r) {
                                      for (int p = 0; p < 4; ++p) r.machine->vga.plane_mut(p)[0] = 7;
                                  },
                                  7},
                      StillChange{"ModeSet", [](SeamRun& r) { r.machine->vga.set_unchained_mode(); }, 0},
                      StillChange{"PelMask", [](SeamRun&) { port_out8(0x3C6, 0xFE); }, 0}),
    [](const ::testing::TestParamInfo<StillChange>& param_info) { return std::string(param_info.param.name); });

// IBM's VGA loads the start address when the retrace begins, DOSBox when the display does: a
// write between the two shows one frame later on the first than on the second. A write during
// the display never splits a frame on either.
struct Latch {
    const char* name;
    sim::Vga::StartLatch latch;
    uint64_t dot;
    uint64_t first_frame;  // the first frame that shows the new start
};

std::string latch_name(const ::testing::TestParamInfo<Latch>& param_info) { return param_info.param.name; }

class capture_start_latch : public ::testing::TestWithParam<Latch> {};

TEST_P(capture_start_latch, TheNewStartShowsFromItsFrame) {
    const Latch c = GetParam();
    SeamRun run;
    run.machine->vga.set_start_latch(c.latch);
    for (int p = 0; p < 4; ++p) run.machine->vga.plane_mut(p)[0x4000] = 2;  // the top-left at 0x4000
    run.machine->clock.advance_to(c.dot);
    port_out16(0x3D4, 0x400C);
    port_out16(0x3D4, 0x000D);
    run.machine->clock.advance_to(sim::RasterClock::retrace_start_time(4));
    ASSERT_GE(run.frames.size(), 4u);
    for (size_t f = 1; f < 4; ++f)
        EXPECT_EQ(run.frames[f].pixels[0], f >= c.first_frame ? 2 : 1) << "frame " << f;
}

constexpr uint64_t RETRACE_2 = DISPLAY_1 + T::RETRACE_START_LINE * LINE;

INSTANTIATE_TEST_SUITE_P(
    Latches, capture_start_latch,
    ::testing::Values(Latch{"RetraceDuringDisplay", sim::Vga::StartLatch::RetraceStart, DISPLAY_1 + 100 * LINE, 2},
                      Latch{"RetraceInRetrace", sim::Vga::StartLatch::RetraceStart, RETRACE_2 + 10, 3},
                      Latch{"DisplayDuringDisplay", sim::Vga::StartLatch::DisplayStart, DISPLAY_1 + 100 * LINE, 2},
                      Latch{"DisplayInRetrace", sim::Vga::StartLatch::DisplayStart, RETRACE_2 + 10, 2}),
    latch_name);

}  // namespace
