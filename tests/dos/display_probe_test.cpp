// The display operations on DOSBox's adapter and on the simulated one: the same planes at every
// checkpoint and the same readings, byte for byte; and DOSBox's result against what the operations
// must produce, worked out here from the generated data alone.
#include <gtest/gtest.h>

#include <functional>

#include "tests/dos/dos_test_support.h"
#include "tests/dos/probe_runs.h"
#include "tests/dos/programs/display_probe.h"

namespace {

constexpr uint16_t P0 = 0, P1 = 16400, P2 = 32800;
constexpr uint16_t SIM_SEGMENT = 0x5000;

const ProbeResult& on_dosbox() {
    static const ProbeResult r = probe_on_dosbox("DISPPROB.COM");
    return r;
}

ProbeResult on_simulator() {
    return probe_on_simulator([](ProbeReadings& r, const ProbeCheckpoint& c) { display_probe_run(SIM_SEGMENT, r, c); });
}

void draw_image(Planes& p, uint16_t page, int x, int y) {
    for (int r = 0; r < DISPLAY_PROBE_IMAGE_HEIGHT; ++r)
        for (int c = 0; c < DISPLAY_PROBE_IMAGE_WIDTH; ++c)
            page_pixel(p, page, x + c, y + r) = display_probe_image_pixel(static_cast<uint16_t>(c), static_cast<uint16_t>(r));
}

// The whole 4-pixel columns a restore copies, after the clipped form's cuts.
void restore(Planes& p, DisplayProbeRect c) {
    if (c.clipped) {
        if (c.width == 0 || c.height == 0) return;
        if (c.y < 0) {
            c.height = static_cast<int16_t>(c.height + c.y);
            c.y = 0;
        }
        if (c.y + c.height > 200) c.height = static_cast<int16_t>(200 - c.y);
        if (c.x < 0) {
            c.width = static_cast<int16_t>(c.width + c.x);
            c.x = 0;
        }
        if (c.x + c.width > 328) c.width = static_cast<int16_t>(328 - c.x);
        if (c.width <= 0 || c.height <= 0) return;
    }
    const int first_byte = c.x >> 2, end_byte = (c.x + c.width + 3) >> 2;
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int b = first_byte; b < end_byte; ++b)
            for (int q = 0; q < 4; ++q) page_pixel(p, P0, b * 4 + q, y) = page_pixel(p, P2, b * 4 + q, y);
}

// The planes each checkpoint must hold. Page roles: video_enter makes 0 the display page, 16400
// the draw page, 32800 the background; the first flip swaps the first two.
std::vector<Planes> expected_checkpoints() {
    Planes e = filled_planes(DISPLAY_PROBE_SEED);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 328; ++x) page_pixel(e, P1, x, y) = y >= 40 && y < 152 ? 0x95 : 0;
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 320; ++x)
            page_pixel(e, P1, x, 40 + y) = display_probe_picture_pixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    draw_image(e, P0, 3, 10);
    draw_image(e, P0, 230, 100);
    std::vector<Planes> out{e};

    copy_page(e, P0, P2);  // page_copy_draw_to_background
    copy_page(e, P1, P0);  // page_copy_display_to_draw
    out.push_back(e);

    draw_image(e, P0, 100, 150);
    copy_page(e, P0, P1);  // page_copy_from_draw
    copy_page(e, P0, P2);
    draw_image(e, P0, 3, 160);
    copy_page(e, P1, P0);  // page_copy_from_display
    copy_page(e, P1, P2);
    out.push_back(e);

    fill_page(e, P0, DISPLAY_PROBE_DRAW_SEED);
    fill_page(e, P2, DISPLAY_PROBE_BACKGROUND_SEED);
    for (const DisplayProbeRect& c : display_probe_rects) restore(e, c);
    out.push_back(e);
    return out;
}

// What the DAC reads back: its state, then byte i of the 768 from `byte(i)`, as 6-bit values, then
// the address register. Reading, the DAC fetches an entry ahead: after all 256 from entry 0 it has
// fetched entry 0 again and its address reads 1.
std::vector<uint8_t> dac_readings(const std::function<uint8_t(int i)>& byte) {
    std::vector<uint8_t> v{0x03};  // the DAC state: reading
    for (int i = 0; i < 768; ++i) v.push_back(byte(i));
    v.push_back(0x01);
    return v;
}

std::vector<uint8_t> expected_readings() {
    const std::vector<uint8_t> regs{0xFF, 0x40, 0x0F};
    std::vector<uint8_t> v{0x00, 0x00, 0x28, 0x29};  // the start and offset found, the offset set
    auto add = [&v](const std::vector<uint8_t>& more) { v.insert(v.end(), more.begin(), more.end()); };
    auto dac = [&](const std::function<uint8_t(int i)>& byte) { add(dac_readings(byte)); };
    add(regs);
    dac([](int) { return uint8_t{0}; });  // dac_blank
    for (int i = 0; i < 3; ++i) add(regs);
    add({0x40, 0x10});  // the first flip shows 16400
    add(regs);
    for (int i = 0; i < 4; ++i) add(regs);
    add(regs);
    // Entries 148..255 as loaded, their bytes cut to 6 bits; then 1..146 faded in; then faded to the
    // target; then 148..255 faded out.
    auto loaded = [](int i) { return i >= 3 * 148 ? static_cast<uint8_t>(display_probe_load_byte(static_cast<uint16_t>(i)) & 0x3F) : uint8_t{0}; };
    auto in_range = [](int i) { return i >= 3 && i < 3 * 147; };
    dac(loaded);
    dac([&](int i) { return in_range(i) ? static_cast<uint8_t>(display_probe_fade_byte(static_cast<uint16_t>(i)) >> 2) : loaded(i); });
    dac([&](int i) { return in_range(i) ? static_cast<uint8_t>(display_probe_target_byte(static_cast<uint16_t>(i)) >> 2) : loaded(i); });
    dac([&](int i) { return in_range(i) ? static_cast<uint8_t>(display_probe_target_byte(static_cast<uint16_t>(i)) >> 2) : uint8_t{0}; });
    add(regs);
    add({0x00, 0x00});  // the second flip shows 0
    add({0x40, 0x10});  // and the third 16400 again
    return v;
}

size_t first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? SIZE_MAX : n;
}

TEST(DisplayProbe, DosboxAndTheSimulatedAdapterAgreeAtEveryCheckpoint) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult& dos = on_dosbox();
    const ProbeResult sim = on_simulator();
    ASSERT_EQ(dos.problem, "");
    ASSERT_EQ(sim.problem, "");
    ASSERT_EQ(dos.checkpoints.size(), DISPLAY_PROBE_CHECKPOINTS);
    ASSERT_EQ(sim.checkpoints.size(), DISPLAY_PROBE_CHECKPOINTS);
    for (size_t i = 0; i < DISPLAY_PROBE_CHECKPOINTS; ++i)
        EXPECT_EQ(planes_difference(dos.checkpoints[i], sim.checkpoints[i]), "") << "checkpoint " << i + 1;
    const size_t d = first_difference(dos.readings, sim.readings);
    EXPECT_EQ(d, SIZE_MAX) << "readings differ first at " << d << " of " << dos.readings.size() << " and "
                           << sim.readings.size();
}

TEST(DisplayProbe, DosboxShowsWhatTheOperationsMustDraw) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult& dos = on_dosbox();
    ASSERT_EQ(dos.problem, "");
    ASSERT_EQ(dos.checkpoints.size(), DISPLAY_PROBE_CHECKPOINTS);
    const std::vector<Planes> want = expected_checkpoints();
    for (size_t i = 0; i < DISPLAY_PROBE_CHECKPOINTS; ++i)
        EXPECT_EQ(planes_difference(dos.checkpoints[i], want[i]), "") << "checkpoint " << i + 1 << " (\"simulator\" is the expectation)";

    // Read past the end of the picture's segment: the source went on in the next 64 KB, not back to
    // the decoy at the segment's start. Byte 0x4000 of the picture is pixel (64, 51).
    EXPECT_EQ(page_pixel(dos.checkpoints[0], P1, 64, 40 + 51), display_probe_picture_pixel(64, 51));
    EXPECT_NE(display_probe_picture_pixel(64, 51), DISPLAY_PROBE_DECOY);
}

TEST(DisplayProbe, DosboxReadsBackTheRegistersAndTheDacAsSet) {
    SKIP_WITHOUT_DOSBOX();
    const ProbeResult& dos = on_dosbox();
    ASSERT_EQ(dos.problem, "");
    const std::vector<uint8_t> want = expected_readings();
    const size_t d = first_difference(dos.readings, want);
    EXPECT_EQ(d, SIZE_MAX) << "reading " << d << " of " << dos.readings.size() << ": DOSBox "
                           << (d < dos.readings.size() ? int(dos.readings[d]) : -1) << ", want "
                           << (d < want.size() ? int(want[d]) : -1);
}

}  // namespace
