/*
 * Builds a sprite sheet from formulas in memory the caller provides, then exercises the blits in
 * two stages. Single draws, unscaled and scaled, come first and try the clipping edges; after them
 * a small menu scene is rendered through a sprite list, one page flip per frame. Register readings
 * go into the caller's buffer along the way, and the planes are handed over after the single
 * draws, in the middle of the scene and at its end. The sheet is global, so it has to be in place
 * before the first draw.
 */
#include "tests/dos/programs/sprite_probe.h"

#include "display/page_transfers.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_scaled.h"
#include "sprites/sprite_sheet.h"
#include "tests/dos/programs/vga_probe.h"

// Width, height, x offset, y offset and the x offset for mirrored draws. The x offset of 44 brings
// an anchor at -47 to column -3, so the clipping of the anchor and that of the pixels can be told
// apart.
const SpriteProbeShape sprite_probe_shapes[PROBE_FRAME_COUNT] = {
    {10, 10, 0, 0, 3}, {12, 9, 3, 2, 5}, {3, 3, 0, 0, 0},   {0, 5, 0, 0, 0},    {130, 4, 0, 0, 0},
    {8, 6, 44, 0, 0},  {4, 4, 1, 0, 0},  {40, 16, 0, 0, 0}, {48, 22, 0, 0, 0}, {9, 13, 0, 0, 0},
};

// Colour 0 is the transparent one, so the frames meant to be solid stay clear of it: PROBE_SQUARE
// runs from 1 to 1 + 9 * 16 + 9 = 154.
uint8_t sprite_probe_pixel(uint16_t frame, uint16_t c, uint16_t r) {
    switch (frame) {
    case PROBE_SQUARE: return static_cast<uint8_t>(1 + c * 16 + r);
    case PROBE_HOLES: return static_cast<uint8_t>((c + r) % 3 == 0 ? 0 : 0x40 + c * 9 + r);
    case PROBE_TINY: return static_cast<uint8_t>(0xC0 + c * 3 + r);
    case PROBE_WIDE: return static_cast<uint8_t>((c + r * 7) % 255 + 1);
    case PROBE_FAR: return static_cast<uint8_t>(0xD0 + c * 6 + r);
    case PROBE_NUDGED: return 0xFE;
    case PROBE_BUTTON: return static_cast<uint8_t>(0x50 + c / 4 + r);
    // A ring two pixels thick on a 48 by 22 frame; the inside is transparent and lets the button
    // behind show through.
    case PROBE_HIGHLIGHT: return static_cast<uint8_t>(c < 2 || c >= 46 || r < 2 || r >= 20 ? 0xA0 + (c + r) % 8 : 0);
    // A triangle that widens downwards: row 0 has column 0 only, and row 12 reaches column 12 * 2
    // / 3 = 8, the last of the nine. Its left and slanted edges differ in colour from the inside.
    case PROBE_POINTER: return static_cast<uint8_t>(c > r * 2 / 3 ? 0 : c == 0 || c == r * 2 / 3 ? 0x0F : 0xF0);
    default: return 0;
    }
}

namespace {

// Writes one directory entry per frame, starting with the offset of its pixels, and packs the
// pixels of all frames one after another. A frame with no columns takes no space, so its entry and
// the next one hold the same offset.
void make_sheet(uint16_t segment) {
    const FarPtr directory{segment, SPRITE_PROBE_DIRECTORY_OFFSET};
    const FarPtr pixels{static_cast<uint16_t>(segment + SPRITE_PROBE_PIXEL_SEGMENT), SPRITE_PROBE_PIXEL_OFFSET};
    uint16_t next = 0;
    for (uint16_t f = 0; f < PROBE_FRAME_COUNT; ++f) {
        const SpriteProbeShape& s = sprite_probe_shapes[f];
        const FarPtr e = far_add(directory, static_cast<uint16_t>(f * SPRITE_ENTRY_BYTES));
        far_write16(e, next);
        far_write8(far_add(e, 2), s.offset_x);
        far_write8(far_add(e, 3), s.offset_y);
        far_write8(far_add(e, 4), s.width);
        far_write8(far_add(e, 5), s.height);
        far_write8(far_add(e, 6), s.mirrored_offset_x);
        far_write8(far_add(e, 7), 0xA5);
        // Pixels are stored column by column. PROBE_HOLES starts at 100, after the 10 by 10
        // square, and is 9 high, so its column 2, row 3 is at 100 + 2 * 9 + 3 = 121.
        for (uint16_t c = 0; c < s.width; ++c)
            for (uint16_t r = 0; r < s.height; ++r)
                far_write8(far_add(pixels, static_cast<uint16_t>(next + c * s.height + r)), sprite_probe_pixel(f, c, r));
        next = static_cast<uint16_t>(next + s.width * s.height);
    }
    sprite_sheet = SpriteSheet{directory, pixels, PROBE_FRAME_COUNT};
}

struct Draw {
    uint16_t frame;
    int16_t x, y;
};

// The clipping cases of the unscaled blit, each in a place of its own.
constexpr Draw DRAWS[] = {
    {PROBE_FAR, -47, 20},      // anchor accepted: columns 3..7 at 0..4
    {PROBE_FAR, -48, 40},      // anchor refused, though the offset would bring it on screen
    {PROBE_SQUARE, -3, 60},    // columns 3..9 at 0..6
    {PROBE_SQUARE, 30, -5},    // rows 5..9 at 0..4
    {PROBE_SQUARE, 319, 80},   // the first column only, at 319
    {PROBE_NUDGED, 319, 100},  // nothing: its left column would be 320
    {PROBE_SQUARE, 60, 199},   // one row
    {PROBE_SQUARE, 80, 190},   // whole, down to row 199
    {PROBE_HOLES, 100, 20},    // transparent pixels leave the fill
    {PROBE_EMPTY, 120, 20},    // nothing
    {PROBE_WIDE, 250, 120},    // 70 of 130 columns
    {PROBE_WIDE, -20, 130},    // from column 20 on
    {PROBE_SQUARE, 150, -48},  // anchor refused
    {PROBE_HOLES, 200, 197},   // top 199: one row
};

// Scaled and mirrored draws: halved, natural, doubled, unequal scales, a size that rounds to 0, and
// the cuts at the top, bottom and either side.
constexpr ScaledDraw SCALED[] = {
    {PROBE_SQUARE, 140, 40, 128, 128, 0}, {PROBE_SQUARE, 160, 40, 256, 256, 0}, {PROBE_TINY, 180, 40, 512, 512, 0},
    {PROBE_SQUARE, 200, 40, 512, 256, 0}, {PROBE_HOLES, 140, 70, 256, 256, 1},  {PROBE_HOLES, 170, 70, 200, 300, 1},
    {PROBE_SQUARE, 200, -3, 256, 256, 0}, {PROBE_SQUARE, -5, 150, 256, 256, 0}, {PROBE_SQUARE, 315, 160, 512, 512, 0},
    {PROBE_SQUARE, 50, 195, 512, 512, 0}, {PROBE_SQUARE, 220, 70, 25, 256, 0},  {PROBE_HOLES, 250, 70, 512, 512, 1},
};

void direct_draws(ProbeReadings& r) {
    for (const Draw& d : DRAWS) sprite_draw(d.frame, d.x, d.y);
    probe_record_registers(r);
    for (const ScaledDraw& s : SCALED) {
        ScaledDraw d = s;  // the blit moves x and y
        sprite_draw_scaled(d);
    }
    probe_record_registers(r);
}

// The menu's objects: three buttons at the back, four highlights in front of them, the pointer in
// front of all.
SpriteList g_list;

// Positions in g_list, which follow from the order in which composed_frames adds the objects:
// buttons 0 to 2, the pointer 3, highlights 4 to 7. A change to that order must be made here too.
enum : int16_t { BUTTON_0 = 0, POINTER = 3, HIGHLIGHT_0 = 4 };

struct Placement {
    int16_t x, y;
};

constexpr Placement BUTTONS[3] = {{60, 145}, {145, 145}, {230, 145}};
// The first three surround their buttons, 4 pixels out at the sides and 3 above and below; the
// fourth stands alone.
constexpr Placement HIGHLIGHTS[4] = {{56, 142}, {141, 142}, {226, 142}, {100, 60}};
// The pointer rests from frame 3 to frame 4, and frame_changes does nothing at 4, so that frame
// repeats an unchanged scene. At (316, 196) only 4 columns and 4 rows of it are on the screen.
constexpr Placement POINTER_PATH[SPRITE_PROBE_FRAMES] = {
    {10, 10}, {70, 150}, {90, 148}, {150, 150}, {150, 150}, {236, 146}, {300, 190}, {316, 196}, {5, 5}, {102, 62},
};

// A smaller depth is nearer the front: pointer 0, highlights 1, buttons 2. Fields not set here
// stay zero.
void add(int16_t frame, Placement at, int16_t depth, uint8_t visible) {
    SpriteObject o{};
    o.frame = frame;
    o.x = at.x;
    o.y = at.y;
    o.depth = depth;
    o.scale = SPRITE_UNSCALED;
    sprite_add(g_list, o, visible);
}

// What changes besides the pointer, frame by frame.
void frame_changes(uint16_t f) {
    // Runs after the pointer is placed and before the render, so a change shows in the frame of
    // its number. At 3 and 8 one highlight goes and another comes within the same frame.
    switch (f) {
    case 1: sprite_set_state(g_list, HIGHLIGHT_0, SPRITE_SHOW); break;
    case 3:
        sprite_set_state(g_list, HIGHLIGHT_0, SPRITE_HIDE);
        sprite_set_state(g_list, HIGHLIGHT_0 + 1, SPRITE_SHOW);
        break;
    case 5: sprite_set_frame(g_list, HIGHLIGHT_0 + 3, PROBE_HOLES, 0); break;
    case 6: sprite_place(g_list, HIGHLIGHT_0 + 3, 110, 64, 1, SPRITE_UNSCALED); break;
    case 8:
        sprite_set_state(g_list, HIGHLIGHT_0 + 1, SPRITE_HIDE);
        sprite_set_state(g_list, HIGHLIGHT_0 + 2, SPRITE_SHOW);
        break;
    case 9: sprite_set_frame(g_list, BUTTON_0 + 1, -1, 0); break;
    default: break;
    }
}

void composed_frames(ProbeReadings& r, const ProbeCheckpoint& checkpoint) {
    // The end is computed in 32 bits, so a page that ends at the top of the 64 KB would not wrap
    // to 0.
    probe_fill_planes(page_set.draw_page, uint32_t{page_set.draw_page} + PAGE_BYTES, SPRITE_PROBE_BACKGROUND_SEED);
    page_copy_from_draw();
    page_flip_in_display();
    // Set after the opening flip and toggled before each later one, so frame 0 is rendered with
    // parity 0, frame 1 with 1, and so on in turn.
    page_parity = 0;

    sprite_list_clear(g_list);
    sprite_list_set_view(g_list, 0, 0, 320, 200);
    for (int16_t b = 0; b < 3; ++b) add(PROBE_BUTTON, BUTTONS[b], 2, 1);
    add(PROBE_POINTER, POINTER_PATH[0], 0, 1);
    // Only the fourth highlight is visible from the start; the others wait for frame_changes.
    for (int16_t h = 0; h < 4; ++h) add(PROBE_HIGHLIGHT, HIGHLIGHTS[h], 1, h == 3 ? 1 : 0);

    for (uint16_t f = 0; f < SPRITE_PROBE_FRAMES; ++f) {
        sprite_place(g_list, POINTER, POINTER_PATH[f].x, POINTER_PATH[f].y, 0, SPRITE_UNSCALED);
        frame_changes(f);
        sprite_list_render(g_list);
        page_parity = (page_parity + 1) & 1;
        page_flip_in_display();
        probe_record_registers(r);
        // Taken after the flip, with the unchanged frame 4 already handed to the display.
        if (f == 4) probe_checkpoint(checkpoint);
    }
    probe_checkpoint(checkpoint);
}

}  // namespace

void sprite_probe_run(uint16_t segment, ProbeReadings& r, const ProbeCheckpoint& checkpoint) {
    r.count = 0;
    r.overflowed = 0;
    // Covers all 64 KB of each plane, not just the pages, so that a stray write can show in the
    // checkpoints. The planes are filled one by one at every address, so the adapter must already
    // be in the unchained mode when this is called.
    probe_fill_planes(0, 0x10000, SPRITE_PROBE_SEED);
    video_enter();
    make_sheet(segment);
    direct_draws(r);
    probe_checkpoint(checkpoint);
    composed_frames(r, checkpoint);
}
