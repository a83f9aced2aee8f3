// Every operation hands the adapter on as the next one expects it: Map Mask 0x0F with the Sequencer
// index on it, Bit Mask 0xFF, write mode 0 (the host's other Mode bits kept).
#include "display/pacing.h"
#include "display/palette.h"
#include "tests/display/picture_host.h"

namespace display_test {
namespace {

// `run` is a plain function pointer, so an operation that takes arguments is wrapped in a lambda
// without captures.
struct Operation {
    const char* name;
    void (*run)();
};

// The arguments matter little here as long as the operation does its work: the clipped rectangle,
// for example, still has 23 by 7 pixels left on the page.
const Operation OPERATIONS[] = {
    {"video_enter", video_enter},
    {"page_flip_in_display", page_flip_in_display},
    {"page_flip_after_retrace", page_flip_after_retrace},
    {"draw_page_clear", draw_page_clear},
    {"picture_draw", picture_draw},
    {"picture_load", [] { picture_load(PICTURE_OFFSET); }},
    {"image_draw", [] { image_draw(3, 40); }},
    {"band_fill", band_fill},
    {"page_copy_from_display", page_copy_from_display},
    {"page_copy_from_draw", page_copy_from_draw},
    {"page_copy_display_to_draw", page_copy_display_to_draw},
    {"page_copy_draw_to_background", page_copy_draw_to_background},
    {"rect_restore", [] { rect_restore(7, 20, 30, 10); }},
    {"rect_restore_clipped", [] { rect_restore_clipped(-7, -3, 30, 10); }},
    {"palette_fade_in", palette_fade_in},
    {"fade_to", [] { fade_to(1, 146, 1); }},
    {"dac_blank", dac_blank},
    {"frames_wait", [] { frames_wait(2); }},
    {"video_leave", video_leave},
};

class RegisterState : public PictureHost, public ::testing::WithParamInterface<Operation> {
protected:
    // Gives each operation what it may need: an archive for picture_load, a buffer for
    // picture_draw, and a small image header for image_draw. video_enter has already run here, so
    // its own case enters a second time.
    RegisterState() {
        start_host();
        video_enter();
        picture_buffer = sim::HOST_SHARED_AREA;
        m.memory.write16(sim::linear(picture_buffer), 8);  // a HeadedImage of 8 x 2
        m.memory.write16(sim::linear(picture_buffer) + 2, 2);
    }
};

TEST_P(RegisterState, IsWhatTheHostLeftAfterTheOperation) {
    GetParam().run();
    EXPECT_EQ(m.vga.sequencer_reg(0x02), 0x0F);
    // The index must stay on Map Mask, or the next blit's mask byte would go to another Sequencer
    // register.
    EXPECT_EQ(m.vga.read_port(0x3C4), 0x02);
    EXPECT_EQ(m.vga.graphics_reg(0x08), 0xFF);
    // 0x40 is the 256-colour shift bit with read and write mode 0, so a write mode left at 1 would
    // show here.
    EXPECT_EQ(m.vga.graphics_reg(0x05), 0x40);
    EXPECT_TRUE(m.interrupts_enabled());
}

INSTANTIATE_TEST_SUITE_P(Operations, RegisterState, ::testing::ValuesIn(OPERATIONS),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace display_test
