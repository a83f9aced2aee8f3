// The sprite blits and the frame composer on DOSBox's adapter and on the simulated one: the same
// planes at every checkpoint, byte for byte; and DOSBox's direct draws against the blits' rules,
// worked out here from the sheet's shapes alone.
#include <gtest/gtest.h>

#include "tests/dos/dos_test_support.h"
#include "tests/dos/probe_runs.h"
#include "tests/dos/programs/vga_probe.h"
#include "tests/dos/programs/sprite_probe.h"

namespace {

constexpr uint16_t P0 = 0, P1 = 16400;
constexpr uint16_t SIM_SEGMENT = 0x5000;

const ProbeResult& on_dosbox() {
    static const ProbeResult r = probe_on_dosbox("SPRPROB.COM");
    return r;
}

uint8_t pixel_of(uint16_t frame, int c, int r) {
    return sprite_probe_pixel(frame, static_cast<uint16_t>(c), static_cast<uint16_t>(r));
}

bool on_screen(int x, int y) { return x >= 0 && x < 320 && y >= 0 && y < 200; }

// Every opaque pixel on the screen, if the anchor is inside the accept window.
void unscaled(Planes& p, uint16_t frame, int x, int y) {
    if (x <= -48 || x >= 320 || y <= -48) return;
    const SpriteProbeShape& s = sprite_probe_shapes[frame];
    for (int c = 0; c < s.width; ++c)
        for (int r = 0; r < s.height; ++r) {
            const int sx = x + s.offset_x + c, sy = y + s.offset_y + r;
            if (on_screen(sx, sy) && pixel_of(frame, c, r) != 0) page_pixel(p, P1, sx, sy) = pixel_of(frame, c, r);
        }
}

// Destination column c shows source column c * Sx / 256 (from the right when mirrored), destination
// row r below the first drawn one source row skip + r * Sy / 256; rows and columns off the screen
// are not drawn.
void scaled(Planes& p, uint16_t frame, int x, int y, int scale_x, int scale_y, bool mirrored) {
    const SpriteProbeShape& s = sprite_probe_shapes[frame];
    const int w2 = s.width * scale_x >> 8, h2 = s.height * scale_y >> 8;
    if (w2 == 0 || h2 == 0) return;
    const int left = x + ((mirrored ? s.mirrored_offset_x : s.offset_x) * scale_x >> 8);
    const int top = y + (s.offset_y * scale_y >> 8);
    const int step_x = 256 * s.width / w2, step_y = 256 * s.height / h2;
    const int first_row = top < 0 ? 0 : top;
    const int skip = top < 0 ? -top * 256 / scale_y : 0;
    for (int c = 0; c < w2; ++c) {
        const int source_column = c * step_x / 256;
        const int sc = mirrored ? s.width - 1 - source_column : source_column;
        for (int row = first_row; row < top + h2 && row < 200; ++row) {
            const int sr = skip + (row - first_row) * step_y / 256;
            if (on_screen(left + c, row) && pixel_of(frame, sc, sr) != 0) page_pixel(p, P1, left + c, row) = pixel_of(frame, sc, sr);
        }
    }
}

// The direct draws of the scenario, over the fill of the draw page (16400).
Planes expected_direct_draws() {
    Planes e = filled_planes(SPRITE_PROBE_SEED);
    unscaled(e, PROBE_FAR, -47, 20);
    unscaled(e, PROBE_FAR, -48, 40);
    unscaled(e, PROBE_SQUARE, -3, 60);
    unscaled(e, PROBE_SQUARE, 30, -5);
    unscaled(e, PROBE_SQUARE, 319, 80);
    unscaled(e, PROBE_NUDGED, 319, 100);
    unscaled(e, PROBE_SQUARE, 60, 199);
    unscaled(e, PROBE_SQUARE, 80, 190);
    unscaled(e, PROBE_HOLES, 100, 20);
    unscaled(e, PROBE_EMPTY, 120, 20);
    unscaled(e, PROBE_WIDE, 250, 120);
    unscaled(e, PROBE_WIDE, -20, 130);
    unscaled(e, PROBE_SQUARE, 150, -48);
    unscaled(e, PROBE_HOLES, 200, 197);
    scaled(e, PROBE_SQUARE, 140, 40, 128, 128, false);
    scaled(e, PROBE_SQUARE, 160, 40, 256, 256, false);
    scaled(e, PROBE_TINY, 180, 40, 512, 512, false);
    scaled(e, PROBE_SQUARE, 200, 40, 512, 256, false);
    scaled(e, PROBE_HOLES, 140, 70, 256, 256, true);
    scaled(e, PROBE_HOLES, 170, 70, 200, 300, true);
    scaled(e, PROBE_SQUARE, 200, -3, 256, 256, false);
    scaled(e, PROBE_SQUARE, -5, 150, 256, 256, false);
    scaled(e, PROBE_SQUARE, 315, 160, 512, 512, false);
    scaled(e, PROBE_SQUARE, 50, 195, 512, 512, false);
    scaled(e, PROBE_SQUARE, 220, 70, 25, 256, false);
    scaled(e, PROBE_HOLES, 250, 70, 512, 512, true);
    return e;
}

TEST(SpriteProbe, DosboxAndTheSimulatedAdapterAgreeAtEveryCheckpoint) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult& dos = on_dosbox();
    const ProbeResult sim =
        probe_on_simulator([](ProbeReadings& r, const ProbeCheckpoint& c) { sprite_probe_run(SIM_SEGMENT, r, c); });
    ASSERT_EQ(dos.problem, "");
    ASSERT_EQ(sim.problem, "");
    ASSERT_EQ(dos.checkpoints.size(), SPRITE_PROBE_CHECKPOINTS);
    ASSERT_EQ(sim.checkpoints.size(), SPRITE_PROBE_CHECKPOINTS);
    for (size_t i = 0; i < SPRITE_PROBE_CHECKPOINTS; ++i)
        EXPECT_EQ(planes_difference(dos.checkpoints[i], sim.checkpoints[i]), "") << "checkpoint " << i + 1;
    EXPECT_EQ(dos.readings, sim.readings);
}

TEST(SpriteProbe, DosboxShowsTheClippedScaledAndMirroredDraws) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult& dos = on_dosbox();
    ASSERT_EQ(dos.problem, "");
    ASSERT_EQ(dos.checkpoints.size(), SPRITE_PROBE_CHECKPOINTS);
    EXPECT_EQ(planes_difference(dos.checkpoints[0], expected_direct_draws()), "") << "(\"simulator\" is the expectation)";
    // Every draw leaves Map Mask 0x0F, Bit Mask 0xFF and write mode 0, each composed frame too.
    std::vector<uint8_t> regs;
    for (uint16_t i = 0; i < 2 + SPRITE_PROBE_FRAMES; ++i) regs.insert(regs.end(), {0xFF, 0x40, 0x0F});
    EXPECT_EQ(dos.readings, regs);
}

// The composer on the two video pages that take turns: frames 0, 2, ... are composed on page 0,
// frames 1, 3, ... on page 16400, over a background that all three pages got from 16400.
TEST(SpriteProbe, DosboxShowsTheComposedMenuFrames) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult& dos = on_dosbox();
    ASSERT_EQ(dos.problem, "");
    ASSERT_EQ(dos.checkpoints.size(), SPRITE_PROBE_CHECKPOINTS);
    auto background = [](int x, int y) {
        return probe_fill_byte(x & 3, static_cast<uint32_t>(P1 + 82 * y + (x >> 2)), SPRITE_PROBE_BACKGROUND_SEED);
    };
    const uint8_t pointer_tip = pixel_of(PROBE_POINTER, 0, 0);

    // After frame 4: the pointer rests at (150, 150) on both pages, over button 1.
    const Planes& middle = dos.checkpoints[1];
    EXPECT_EQ(page_pixel(middle, P0, 150, 150), pointer_tip);
    EXPECT_EQ(page_pixel(middle, P1, 150, 150), pointer_tip);
    EXPECT_EQ(page_pixel(middle, P0, 151, 151), pixel_of(PROBE_BUTTON, 6, 6));  // beside the tip
    EXPECT_EQ(page_pixel(middle, P0, 10, 10), background(10, 10));  // where it started, restored

    // At the end: frame 9 hid button 1 on page 16400; page 0 still shows it from frame 8.
    const Planes& end = dos.checkpoints[2];
    EXPECT_EQ(page_pixel(end, P1, 150, 150), background(150, 150));
    EXPECT_EQ(page_pixel(end, P0, 150, 150), pixel_of(PROBE_BUTTON, 5, 5));
    EXPECT_EQ(page_pixel(end, P1, 102, 62), pointer_tip);            // frame 9's pointer
    EXPECT_EQ(page_pixel(end, P0, 5, 5), pointer_tip);               // frame 8's
    EXPECT_EQ(page_pixel(end, P1, 316, 196), background(316, 196));  // frame 7's, restored on its page
    EXPECT_EQ(page_pixel(end, P0, 316, 196), background(316, 196));
}

}  // namespace
