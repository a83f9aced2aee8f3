/*
 * Checks the loading of the DAC, the conversions between 8-bit and 6-bit palette bytes, and the
 * fades. The fixture fills main_palette, work_palette and source_palette, which the fades share,
 * with recognisable values. A test then runs one operation and reads the logged DAC transfers for
 * their time, first entry and bytes. A fade makes 33 transfers, steps 0 to 32, so both end states
 * are written as well as the 31 between them.
 */
#include "display/palette.h"

#include <algorithm>
#include <cstring>

#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

class Palette : public DisplayFixture {
protected:
    Palette() {
        // Every byte value, each in several places, 255 included.
        for (int i = 0; i < 768; ++i) main_palette[i] = static_cast<uint8_t>(i * 5 + i / 256);
        // A full 255 in the first byte gives the fades a value with known steps: 63 in DAC form,
        // and 1 one step away from black.
        main_palette[0] = 255;
        // 0xEE marks the work palette, so a fade over a range can be shown to leave the bytes
        // outside it alone.
        std::memset(work_palette, 0xEE, sizeof work_palette);
        std::memset(source_palette, 0, sizeof source_palette);
    }
    // The DAC's 768 bytes as they stand.
    std::vector<uint8_t> dac() const {
        std::vector<uint8_t> v(768);
        for (int i = 0; i < 768; ++i) v[static_cast<size_t>(i)] = m.vga.dac_entry(i / 3, i % 3);
        return v;
    }
    // The index is written once, as the DAC moves on to the next entry after three data bytes.
    void set_dac(uint8_t value) {
        m.vga.write_port(0x3C8, 0);
        for (int i = 0; i < 768; ++i) m.vga.write_port(0x3C9, value);
    }
    // The range from..to counts bytes, not entries, and leaves out `to`. A shift of 2 turns 8-bit
    // values into the DAC's six bits.
    static std::vector<uint8_t> shifted(const uint8_t* p, int from, int to, int shift) {
        std::vector<uint8_t> v;
        for (int i = from; i < to; ++i) v.push_back(static_cast<uint8_t>(p[i] >> shift));
        return v;
    }
};

// Entry 148 starts at byte 444, and 108 entries are 324 bytes, which end exactly at 768. The
// pointer passed is the start of the whole palette, so the bytes sent must come from pal + 444.
TEST_F(Palette, DacLoadOfEntries148To255TouchesNothingElse) {
    set_dac(0x2A);
    uint8_t pal[768];
    for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>(i % 61);
    dac_load(148, 108, pal);

    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].first, 148);
    EXPECT_EQ(t[0].bytes, std::vector<uint8_t>(pal + 444, pal + 768));
    const auto d = dac();
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 444), std::vector<uint8_t>(444, 0x2A));
    EXPECT_EQ(std::vector<uint8_t>(d.begin() + 444, d.end()), std::vector<uint8_t>(pal + 444, pal + 768));
}

TEST_F(Palette, DacLoadSyncedWritesAtTheStartOfTheNextRetrace) {
    // Already inside retrace 4. The load must not use what is left of it but wait for the start of
    // retrace 5.
    m.clock.advance_to(retrace_start(4) + 3);
    uint8_t pal[768] = {};
    dac_load_synced(1, 146, pal);
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].time, retrace_start_seen(5));
    EXPECT_EQ(t[0].first, 1);
    EXPECT_EQ(t[0].bytes.size(), 438u);
}

TEST_F(Palette, DacBlankWaitsForARetraceAndBlacksOutEveryEntry) {
    // Starts from full white, so that an entry left out would show up as not black.
    set_dac(0x3F);
    m.clock.advance_to(retrace_start(4) + 3);  // inside a retrace: the next one is waited for
    dac_blank();
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].time, retrace_start_seen(5));
    EXPECT_EQ(t[0].first, 0);
    EXPECT_EQ(dac(), std::vector<uint8_t>(768, 0));
}

// `transfers` is the number of separate DAC loads that the operation makes. It serves both as the
// expected log size and as the expected number of times interrupts are switched off.
struct DacOperation {
    const char* name;
    void (*run)();
    size_t transfers;
};

const DacOperation DAC_OPERATIONS[] = {
    {"dac_load", [] { dac_load(0, 256, main_palette); }, 1},
    {"dac_load_synced", [] { dac_load_synced(148, 108, main_palette); }, 1},
    {"dac_blank", [] { dac_blank(); }, 1},
    {"palette_fade_in", [] { palette_fade_in(); }, 33},
    {"palette_fade_out", [] { palette_fade_out(); }, 33},
    {"palette_fade_out_dac", [] { palette_fade_out_dac(); }, 33},
    {"fade_to", [] { fade_to(1, 146, 2); }, 33},
};

class DacInterrupts : public Palette, public ::testing::WithParamInterface<DacOperation> {};

TEST_P(DacInterrupts, AreOffForEachWholeTransferAndOnWhileWaiting) {
    bool off_at_a_retrace = false;
    // Called at the raster's frame events, which pass while an operation waits. Interrupts found
    // off there would mean that the wait itself sits inside the protected section.
    m.add_frame_listener([&](RasterClock::Event, uint64_t) { off_at_a_retrace |= !m.interrupts_enabled(); });
    const uint32_t cli_before = m.cli_count();
    GetParam().run();
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), GetParam().transfers);
    for (const auto& x : t) EXPECT_TRUE(x.interrupts_off);
    // One cli for each transfer: the steps of a fade do not share one long stretch with interrupts
    // off.
    EXPECT_EQ(m.cli_count() - cli_before, GetParam().transfers);
    EXPECT_TRUE(m.interrupts_enabled());
    EXPECT_FALSE(off_at_a_retrace);
}

INSTANTIATE_TEST_SUITE_P(Operations, DacInterrupts, ::testing::ValuesIn(DAC_OPERATIONS),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Palette, ConversionsRunOverAllBytesAndKeepOnlyEightBits) {
    uint8_t p[768];
    for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(i);
    palette_to_dac(p);
    for (int i = 0; i < 768; ++i) EXPECT_EQ(p[i], (i & 0xFF) >> 2) << i;

    uint8_t q[768];
    for (int i = 0; i < 768; ++i) q[i] = static_cast<uint8_t>(i);
    // 65 does not fit the DAC's six bits. The conversion shifts without clamping, so the top bit
    // is lost.
    q[767] = 65;
    palette_to_8bit(q);
    EXPECT_EQ(q[767], 4);  // 260 in eight bits
    EXPECT_EQ(q[63], 252);
    for (int i = 0; i < 767; ++i) EXPECT_EQ(q[i], static_cast<uint8_t>(i << 2)) << i;
}

TEST_F(Palette, FadeInGoesFromBlackToTheDacFormOneStepPerRetrace) {
    // In the display of frame 3, so step 0 falls on retrace 4 and step 32 on retrace 36.
    m.clock.advance_to(display_start(3) + 10 * LINE);
    palette_fade_in();
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    for (size_t s = 0; s < t.size(); ++s) {
        EXPECT_EQ(t[s].time, retrace_start_seen(4 + s)) << "step " << s;
        EXPECT_EQ(t[s].first, 0);
        ASSERT_EQ(t[s].bytes.size(), 768u);
    }
    EXPECT_EQ(t[0].bytes, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(t[1].bytes[0], 1);  // 255 at level 4
    EXPECT_EQ(t[32].bytes, shifted(main_palette, 0, 768, 2));
    EXPECT_EQ(t[32].bytes[0], 63);
    // No byte may get darker from one step to the next, which the two end states alone would not
    // show.
    for (size_t s = 1; s < t.size(); ++s)
        for (size_t i = 0; i < 768; ++i) ASSERT_LE(t[s - 1].bytes[i], t[s].bytes[i]) << "step " << s;
    EXPECT_EQ(dac(), shifted(main_palette, 0, 768, 2));
}

TEST_F(Palette, FadeOutGoesFromTheDacFormToBlack) {
    palette_fade_out();
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    EXPECT_EQ(t[0].bytes, shifted(main_palette, 0, 768, 2));
    EXPECT_EQ(t[31].bytes[0], 1);  // 255 at level 4
    EXPECT_EQ(t[32].bytes, std::vector<uint8_t>(768, 0));
    // Consecutive frame numbers: one step per retrace, with none skipped.
    for (size_t s = 1; s < t.size(); ++s) EXPECT_EQ(t[s].frame, t[s - 1].frame + 1);
}

TEST_F(Palette, FadeOutFromDacFormStartsFromThatForm) {
    // Values 0 to 63, as they stand after palette_to_dac. The fade first widens them to 8 bits in
    // place, so 63 becomes 252 and the first step shifts it back to 63.
    for (int i = 0; i < 768; ++i) main_palette[i] = static_cast<uint8_t>(i % 64);
    const std::vector<uint8_t> dac_form(main_palette, main_palette + 768);
    palette_fade_out_dac();
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    EXPECT_EQ(t[0].bytes, dac_form);
    EXPECT_EQ(t[32].bytes, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(main_palette[63], 252);  // left in 8-bit form
}

TEST_F(Palette, FadeOfARangeLeavesTheRestOfTheWorkPalette) {
    // Entries 10 to 14 are bytes 30 to 44.
    fade_in(10, 5, main_palette);
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    EXPECT_EQ(t[32].first, 10);
    EXPECT_EQ(t[32].bytes, shifted(main_palette, 30, 45, 2));
    for (int i = 0; i < 768; ++i)
        if (i < 30 || i >= 45) {
            EXPECT_EQ(work_palette[i], 0xEE) << i;
        }
}

// `written` is the DAC byte expected at `step`: (source + ((target - source) * step >> 5)) >> 2.
// From 0 to 255 at step 16 that is 4080 >> 5 = 127, and 127 >> 2 = 31.
struct FadeToCase {
    uint8_t source, target;
    int step;
    uint8_t written;
};

class FadeTo : public Palette, public ::testing::WithParamInterface<FadeToCase> {};

// The shift must round down for negative products. From 8 to 4 at step 1, -4 >> 5 is -1 and the
// result 1; a division that rounds towards zero would keep 8 and write 2.
TEST_P(FadeTo, StepValuesFloorNegativeProducts) {
    const FadeToCase& c = GetParam();
    std::memset(source_palette, c.source, sizeof source_palette);
    std::memset(main_palette, c.target, sizeof main_palette);
    fade_to(0, 256, 1);
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    EXPECT_EQ(t[static_cast<size_t>(c.step)].bytes, std::vector<uint8_t>(768, c.written));
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeTo,
                         ::testing::Values(FadeToCase{8, 4, 1, 1},  // (8 + (-4 >> 5)) >> 2 = 7 >> 2
                                           FadeToCase{8, 4, 32, 1}, FadeToCase{8, 4, 0, 2},
                                           FadeToCase{255, 0, 0, 63},
                                           FadeToCase{255, 0, 1, 61},  // (255 - 8) >> 2
                                           FadeToCase{255, 0, 32, 0}, FadeToCase{0, 255, 16, 31},
                                           FadeToCase{0, 255, 32, 63}, FadeToCase{4, 8, 1, 1}),
                         [](const auto& tp) {
                             // Source, target and step together keep the names unique, which
                             // GoogleTest requires of the cases in a suite.
                             const auto& c = tp.param;
                             return "from" + std::to_string(c.source) + "to" + std::to_string(c.target) +
                                    "step" + std::to_string(c.step);
                         });

TEST_F(Palette, FadeToWaitsItsFramesBeforeEveryStepAndWritesOnlyItsRange) {
    // 255 is odd, so no byte equals its counterpart and each one has to move during the fade.
    for (int i = 0; i < 768; ++i) source_palette[i] = static_cast<uint8_t>(255 - main_palette[i]);
    m.clock.advance_to(display_start(3) + 10 * LINE);
    fade_to(1, 146, 2);
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    for (size_t s = 0; s < t.size(); ++s) {
        // The wait comes before the first step too: from display 3, step 0 lands on retrace 5 and
        // step 32 on retrace 69.
        EXPECT_EQ(t[s].time, retrace_start_seen(3 + 2 * (s + 1))) << "step " << s;
        EXPECT_EQ(t[s].first, 1);
    }
    // Entries 1 to 146 are bytes 3 to 440.
    EXPECT_EQ(t[0].bytes, shifted(source_palette, 3, 441, 2));
    EXPECT_EQ(t[32].bytes, shifted(main_palette, 3, 441, 2));
    for (int i = 0; i < 768; ++i)
        if (i < 3 || i >= 441) {
            EXPECT_EQ(work_palette[i], 0xEE) << i;
        }
}

// Equal palettes are no reason to stop early: the fade keeps its full length, so its duration does
// not depend on the colours.
TEST_F(Palette, FadeToBetweenEqualPalettesWritesTheSameValues33Times) {
    std::memcpy(source_palette, main_palette, sizeof main_palette);
    fade_to(0, 256, 1);
    const auto t = dac_transfers();
    ASSERT_EQ(t.size(), 33u);
    for (const auto& x : t) EXPECT_EQ(x.bytes, shifted(main_palette, 0, 768, 2));
}

}  // namespace
}  // namespace display_test
