/*
 * Checks the page handling on the simulated adapter: taking it over, flipping, clearing the draw
 * page and giving it back. The Pages fixture plants known host CRTC values, enters, and empties
 * the write log, so a test sees just the port writes of its own calls. Each flip swaps the display
 * and draw pages between 0 and 16400 while the background page stays at 32800. The timing tests
 * place the simulated clock at a chosen beam position before the call and compare the logged write
 * times with the raster.
 */
#include "display/pages.h"

#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

class Pages : public DisplayFixture {
protected:
    // The host's start address and row offset must be set before video_enter, which saves them in
    // saved_crtc for video_leave to put back.
    Pages() {
        host_crtc(0x1234, 0x28);
        video_enter();
        writes.clear();
    }
    uint16_t start_registers() const {
        return static_cast<uint16_t>(m.vga.crtc_reg(0x0C) << 8 | m.vga.crtc_reg(0x0D));
    }
};

TEST_F(DisplayFixture, VideoEnterTakesTheAdapterOverWithoutTouchingItsMemoryOrStartAddress) {
    host_crtc(0x1234, 0x28);
    fill_pattern();
    const Vram before = vram();
    m.clock.advance_to(display_start(2) + 30 * LINE);
    video_enter();

    EXPECT_EQ(saved_crtc.start, 0x1234);
    EXPECT_EQ(saved_crtc.offset, 0x28);
    EXPECT_EQ(page_set.display_page, 0);
    // A page is 82 bytes by 200 rows, 16400 in each plane, so the pages start at 0, 16400 and
    // 32800. The offset register counts in words: 0x29 is 41, which gives the 82 bytes.
    EXPECT_EQ(page_set.draw_page, 16400);
    EXPECT_EQ(draw_page_mirror, 16400);
    EXPECT_EQ(page_set.background_page, 32800);
    EXPECT_EQ(row_width, 82);
    EXPECT_EQ(m.vga.crtc_reg(0x13), 0x29);
    // The start address is still the host's 0x1234: page_set already names page 0 as displayed,
    // but the registers change with the first flip.
    EXPECT_EQ(m.vga.crtc_reg(0x0C), 0x12);
    EXPECT_EQ(m.vga.crtc_reg(0x0D), 0x34);
    EXPECT_EQ(m.vga.sequencer_reg(0x02), 0x0F);
    EXPECT_EQ(m.vga.read_port(0x3C4), 0x02);  // the blits write only the data port
    EXPECT_EQ(first_difference(vram(), before), "");

    // The DAC went black at the start of the next retrace, before the row width changed.
    const auto dac = dac_transfers();
    ASSERT_EQ(dac.size(), 1u);
    EXPECT_EQ(dac[0].first, 0);
    EXPECT_EQ(dac[0].bytes, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(dac[0].time, retrace_start_seen(3));
    const auto crtc = crtc_writes();
    ASSERT_FALSE(crtc.empty());
    EXPECT_GE(crtc.back().time, dac[0].time);
}

// 16400 is 0x4010, hence 0x40 in the high register and 0x10 in the low one.
TEST_F(Pages, FirstFlipProgramsStartAddress16400AndMakesPage0TheDrawPage) {
    page_flip_in_display();
    EXPECT_EQ(m.vga.crtc_reg(0x0C), 0x40);
    EXPECT_EQ(m.vga.crtc_reg(0x0D), 0x10);
    EXPECT_EQ(page_set.display_page, 16400);
    EXPECT_EQ(page_set.draw_page, 0);
    EXPECT_EQ(draw_page_mirror, 0);
    EXPECT_EQ(page_set.background_page, 32800);
    EXPECT_EQ(m.vga.latched_start_address(), 16400);  // on screen from the retrace it returned at
}

TEST_F(Pages, FlipsAlternatePagesAndWriteTheHighByteFirst) {
    const uint16_t shown[] = {16400, 0, 16400, 0};
    for (uint16_t s : shown) {
        // Emptied on each pass, so the count of two below belongs to this flip alone.
        writes.clear();
        page_flip_in_display();
        EXPECT_EQ(page_set.display_page, s);
        EXPECT_EQ(page_set.draw_page, 16400 - s);
        EXPECT_EQ(draw_page_mirror, 16400 - s);
        EXPECT_EQ(page_set.background_page, 32800);
        EXPECT_EQ(m.vga.latched_start_address(), s);
        const auto crtc = crtc_writes();
        ASSERT_EQ(crtc.size(), 2u);
        EXPECT_EQ(crtc[0].index, 0x0C);
        EXPECT_EQ(crtc[0].value, s >> 8);
        EXPECT_EQ(crtc[1].index, 0x0D);
        EXPECT_EQ(crtc[1].value, s & 0xFF);
    }
}

// The write window is half open: a write at writes_from passes, one at writes_before fails.
struct FlipCase {
    const char* name;
    uint64_t call_at;
    uint64_t writes_from, writes_before;  // where the start address may be written
    uint64_t returns_at_retrace;
};

// The title menu's flip writes only once the display has resumed after a blanking interval
// outside the retrace, and returns at the next retrace start after the write.
const FlipCase MENU_FLIP_CASES[] = {
    {"during_retrace", retrace_start(5) + LINE, display_start(5), retrace_start(6), 6},
    {"during_active_display", display_start(5) + 100 * LINE + 20, display_start(5) + 101 * LINE,
     display_start(5) + 102 * LINE, 6},
    {"in_the_bottom_border", display_start(5) + 405 * LINE, display_start(6), retrace_start(7), 7},
};

class MenuFlip : public Pages, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(MenuFlip, WritesTheStartAddressDuringActiveDisplayAndReturnsAtTheNextRetrace) {
    const FlipCase& c = GetParam();
    m.clock.advance_to(c.call_at);
    page_flip_in_display();
    const auto crtc = crtc_writes();
    ASSERT_EQ(crtc.size(), 2u);
    for (const auto& w : crtc) {
        EXPECT_GE(w.time, c.writes_from) << c.name;
        EXPECT_LT(w.time, c.writes_before) << c.name;
        EXPECT_EQ(status_seen_before(w.time), 0) << "not written straight after seeing active display";
    }
    EXPECT_EQ(m.frame(), c.returns_at_retrace);
    EXPECT_EQ(m.clock.now(), retrace_start_seen(c.returns_at_retrace));
    EXPECT_EQ(m.vga.latched_start_address(), 16400);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuFlip, ::testing::ValuesIn(MENU_FLIP_CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Pages, DrawPageClearBlanksTheWholeDrawPageAndNothingElse) {
    // Two passes, because the flip at the end of the loop moves the draw page from 16400 to 0.
    for (int flips = 0; flips < 2; ++flips) {
        fill_pattern(static_cast<uint8_t>(flips));
        Vram want = vram();
        const uint16_t draw = page_set.draw_page;
        for (int p = 0; p < 4; ++p)
            for (uint16_t i = 0; i < 16400; ++i) want[at(p, static_cast<uint16_t>(draw + i))] = 0;
        draw_page_clear();
        EXPECT_EQ(first_difference(vram(), want), "") << "draw page " << draw;
        expect_register_state();
        page_flip_in_display();
    }
}

TEST_F(Pages, VideoLeaveRestoresRowWidthThenStartAddressThenClearsAllMemory) {
    // Three flips leave 16400 on display, so putting back 0x1234 is a real change of the start
    // address.
    page_flip_in_display();
    page_flip_in_display();
    page_flip_in_display();
    fill_pattern();
    uint8_t dac_before[768];
    for (int i = 0; i < 768; ++i) dac_before[i] = m.vga.dac_entry(i / 3, i % 3);
    // At every CRTC write the memory must still hold what was drawn.
    bool cleared_too_early = false;
    // Looks at the last byte of plane 3 on each CRTC data write. A zero there would mean that the
    // clearing ran first and the host's screen had not been restored yet.
    on_write = [&](uint16_t port, uint8_t) {
        if (port == 0x3D5 && m.vga.plane(3)[0xFFFF] == 0) cleared_too_early = true;
    };
    m.clock.advance_to(retrace_start(m.frame() + 1) + 10);  // inside a retrace
    // Read after the clock has moved, so it names the retrace in progress, whose end is the
    // earliest time allowed for the CRTC writes.
    const uint64_t retrace = m.frame();
    writes.clear();
    video_leave();

    const auto crtc = crtc_writes();
    ASSERT_EQ(crtc.size(), 3u);
    EXPECT_EQ(crtc[0].index, 0x13);
    EXPECT_EQ(crtc[0].value, 0x28);
    EXPECT_EQ(crtc[1].index, 0x0C);
    EXPECT_EQ(crtc[1].value, 0x12);
    EXPECT_EQ(crtc[2].index, 0x0D);
    EXPECT_EQ(crtc[2].value, 0x34);
    for (const auto& w : crtc) EXPECT_GE(w.time, retrace_end(retrace));
    EXPECT_FALSE(cleared_too_early);
    EXPECT_EQ(first_difference(vram(), Vram(4 * 65536, 0)), "");
    for (int i = 0; i < 768; ++i) EXPECT_EQ(m.vga.dac_entry(i / 3, i % 3), dac_before[i]) << "DAC byte " << i;
    EXPECT_EQ(m.vga.sequencer_reg(0x02), 0x0F);
}

}  // namespace
}  // namespace display_test
