// The scene's page flip, which writes the start address as soon as a retrace in progress has ended.
#include "display/pages.h"
#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

class SceneFlip : public DisplayFixture {
protected:
    SceneFlip() {
        host_crtc(0x0000, 0x28);
        video_enter();
        writes.clear();
    }
};

struct FlipCase {
    const char* name;
    uint64_t call_at;
    uint64_t writes_from, writes_before;
    uint64_t returns_at_retrace;
};

const FlipCase SCENE_FLIP_CASES[] = {
    {"during_retrace", retrace_start(5) + LINE, retrace_end(5), retrace_start(6), 6},
    {"during_active_display", display_start(5) + 100 * LINE + 20, display_start(5) + 100 * LINE,
     display_start(5) + 101 * LINE, 6},
    // Late in a frame (a slow pass): written at once, still in time for the coming retrace.
    {"in_the_bottom_border", display_start(5) + 405 * LINE, display_start(5) + 405 * LINE,
     display_start(5) + 406 * LINE, 6},
};

class SceneFlipTiming : public SceneFlip, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SceneFlipTiming, WritesTheStartAddressOutsideTheRetraceAndReturnsAtTheNextOne) {
    const FlipCase& c = GetParam();
    m.clock.advance_to(c.call_at);
    page_flip_after_retrace();
    const auto crtc = crtc_writes();
    ASSERT_EQ(crtc.size(), 2u);
    EXPECT_EQ(crtc[0].index, 0x0C);
    EXPECT_EQ(crtc[1].index, 0x0D);
    for (const auto& w : crtc) {
        EXPECT_GE(w.time, c.writes_from);
        EXPECT_LT(w.time, c.writes_before);
        EXPECT_EQ(status_seen_before(w.time) & 0x08, 0) << "written straight after seeing a retrace";
    }
    EXPECT_EQ(m.frame(), c.returns_at_retrace);
    EXPECT_EQ(m.clock.now(), retrace_start_seen(c.returns_at_retrace));
    EXPECT_EQ(m.vga.latched_start_address(), 16400);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFlipTiming, ::testing::ValuesIn(SCENE_FLIP_CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(SceneFlip, FirstFlipShows16400AndTwoFlipsRestoreThePages) {
    page_flip_after_retrace();
    EXPECT_EQ(m.vga.crtc_reg(0x0C), 0x40);
    EXPECT_EQ(m.vga.crtc_reg(0x0D), 0x10);
    EXPECT_EQ(page_set.display_page, 16400);
    EXPECT_EQ(page_set.draw_page, 0);
    EXPECT_EQ(draw_page_mirror, 0);
    page_flip_after_retrace();
    EXPECT_EQ(page_set.display_page, 0);
    EXPECT_EQ(page_set.draw_page, 16400);
    EXPECT_EQ(draw_page_mirror, 16400);
    EXPECT_EQ(page_set.background_page, 32800);
    EXPECT_EQ(m.vga.latched_start_address(), 0);
}

TEST_F(SceneFlip, BackToBackFlipsShowOnePagePerFrame) {
    // The scene draws in no time between flips: each flip then starts inside the retrace the last
    // one returned at, and every frame shows the page flipped to just before it.
    for (uint64_t i = 0; i < 6; ++i) {
        const uint64_t before = m.frame();
        page_flip_after_retrace();
        EXPECT_EQ(m.frame(), before + 1);
        EXPECT_EQ(m.vga.latched_start_address(), page_set.display_page);
    }
}

}  // namespace
}  // namespace display_test
