// Before the menu: the palettes, the intro animation, a pause, and the title picture faded in from
// a dark brown. While the intro plays only entries 148..255 are lit; the title picture's own
// entries 1..146 wait in the dark brown until it is on every page.
#include "display/pacing.h"
#include "display/page_transfers.h"
#include "display/pages.h"
#include "display/palette.h"
#include "hostlink/archive_read.h"
#include "hostlink/input_state.h"
#include "sprites/sprite_sheet.h"
#include "titlemenu/menu_blocks.h"
#include "titlemenu/menu_state.h"

namespace {

constexpr uint16_t INTRO_LIT_FIRST = 148;
constexpr uint16_t INTRO_LIT_COUNT = 108;
constexpr uint16_t TITLE_FIRST = 1;
constexpr uint16_t TITLE_COUNT = 146;
constexpr uint8_t DARK_BROWN[3] = {27, 11, 7};  // 8-bit form; the DAC shows 6, 2, 1
constexpr int16_t INTRO_X = 178;
constexpr int16_t INTRO_Y = 40;
constexpr uint16_t INTRO_FRAME_RETRACES = 8;
constexpr uint16_t PAUSE_RETRACES = 70;
constexpr uint16_t TITLE_FADE_FRAMES_PER_STEP = 2;

}  // namespace

void title_palettes_prepare() {
    const FarPtr palette = lent_block_address(main_palette, PALETTE_BYTES);
    archive_read(MENU_PALETTE, PALETTE_BYTES, palette);
    lent_block_refresh(main_palette, PALETTE_BYTES);
    palette_to_dac(main_palette);
    dac_load_synced(INTRO_LIT_FIRST, INTRO_LIT_COUNT, main_palette);

    for (uint16_t i = 0; i < PALETTE_BYTES; ++i) source_palette[i] = DARK_BROWN[i % 3];
    palette_to_dac(source_palette);
    dac_load_synced(TITLE_FIRST, TITLE_COUNT, source_palette);
    palette_to_8bit(source_palette);  // 24, 8, 4: where the title's fade starts
}

bool title_intro_play() {
    // A reading pass first, with nothing drawn and no key tested: it brings the frames into the
    // host's reach before they are timed.
    for (uint16_t i = 0; i < INTRO_FRAMES; ++i)
        archive_read(intro_frame_offsets[i], SPRITE_PIXEL_BLOCK_BYTES, sprite_sheet.pixels);
    for (uint16_t i = 0; i < INTRO_FRAMES; ++i) {
        archive_read(intro_frame_offsets[i], SPRITE_PIXEL_BLOCK_BYTES, sprite_sheet.pixels);
        sprite_draw(i, INTRO_X, INTRO_Y);
        page_flip_in_display();
        frames_wait(INTRO_FRAME_RETRACES);
        if (key_down(SCAN_ESC)) {
            palette_fade_out_dac();
            return true;
        }
    }
    palette_to_8bit(main_palette);
    return false;
}

bool title_picture_show() {
    archive_read(TITLE_PICTURE, TITLE_PICTURE_BYTES, picture_buffer);
    for (uint16_t i = 0; i < PAUSE_RETRACES; ++i) {
        retrace_wait();
        if (key_down(SCAN_ESC)) {
            palette_fade_out();
            return true;
        }
    }
    picture_draw();
    page_copy_from_draw();
    page_flip_in_display();
    fade_to(TITLE_FIRST, TITLE_COUNT, TITLE_FADE_FRAMES_PER_STEP);
    return false;
}
