/*
 * Draws the title menu's art and packs its sprites into archive blocks. The frame list links the
 * two steps: the intro frames go in first and the menu's after them, so a frame's index is its
 * number in the sheet. Packing relies on that order, giving each of the first INTRO_FRAMES its own
 * block and gathering the rest in one.
 */
#include "art/titlemenu/title_art.h"

#include <stdexcept>
#include <string>

#include "art/titlemenu/intro_frames.h"
#include "art/titlemenu/menu_buttons.h"
#include "art/titlemenu/menu_palette.h"
#include "art/titlemenu/menu_sprites.h"
#include "art/titlemenu/title_picture.h"

namespace brim::art::titlemenu {

namespace {

using archive::SpriteFrame;

// Width and height are stored in a byte each, so a side of 256 would wrap to 0.
SpriteFrame whole_frame(const Canvas& c) {
    SpriteFrame f;
    f.width = static_cast<uint8_t>(c.width());
    f.height = static_cast<uint8_t>(c.height());
    f.pixels.assign(c.pixels().begin(), c.pixels().end());
    return f;
}

// Offsets don't count here, so frames placed differently can still share pixels.
bool same_pixels(const SpriteFrame& a, const SpriteFrame& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

TitleArt make_title_art() {
    TitleArt art;
    art.palette = menu_palette();
    const Canvas backdrop = draw_title_picture();
    art.picture = backdrop;
    // Painted on the copy only, since make_menu_sprites below also needs the backdrop without it.
    paint_pennant(art.picture, 0);
    for (int i = 0; i < INTRO_FRAMES; ++i) art.frames.push_back(whole_frame(draw_intro_frame(i)));
    for (const SpriteFrame& f : make_menu_sprites(backdrop, art.picture, art.palette)) art.frames.push_back(f);
    for (int i = 0; i < 3; ++i) art.buttons.push_back(draw_button(i, art.picture, art.palette));
    for (int which = 1; which <= 2; ++which) art.info_screens.push_back(draw_info_screen(which, art.palette));
    return art;
}

TitleSheetBlocks pack_title_sheet(const std::vector<SpriteFrame>& frames) {
    if (frames.size() != MENU_SPRITES) {
        throw std::invalid_argument("the title sheet has " + std::to_string(frames.size()) + " frames, not " +
                                    std::to_string(MENU_SPRITES));
    }
    TitleSheetBlocks out;
    out.directory.assign(MENU_SPRITE_DIRECTORY_BYTES, 0);
    const auto put_entry = [&](std::size_t n, const std::vector<uint8_t>& record) {
        std::copy(record.begin(), record.begin() + 8, out.directory.begin() + static_cast<std::ptrdiff_t>(8 * n));
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(INTRO_FRAMES); ++i) {
        const archive::SpriteSheetBlocks one = archive::pack_sprite_sheet({&frames[i], 1}, 8, SPRITE_PIXEL_BLOCK_BYTES);
        put_entry(i, one.directory);
        out.intro_blocks.push_back(one.pixels);
    }
    // The menu's frames, each distinct one once.
    std::vector<SpriteFrame> distinct;
    // Maps each menu frame to its pixels in distinct: if frames 20 and 21 match and 22 differs,
    // slot starts 0, 0, 1.
    std::vector<std::size_t> slot;
    for (std::size_t n = MENU_FIRST_FRAME; n < MENU_SPRITES; ++n) {
        std::size_t k = 0;
        while (k < distinct.size() && !same_pixels(distinct[k], frames[n])) ++k;
        if (k == distinct.size()) distinct.push_back(frames[n]);
        slot.push_back(k);
    }
    const archive::SpriteSheetBlocks menu =
        archive::pack_sprite_sheet(distinct, 8 * distinct.size(), SPRITE_PIXEL_BLOCK_BYTES);
    out.menu_block = menu.pixels;
    for (std::size_t n = MENU_FIRST_FRAME; n < MENU_SPRITES; ++n) {
        const SpriteFrame& f = frames[n];
        const uint8_t* shared = menu.directory.data() + 8 * slot[n - MENU_FIRST_FRAME];
        // Only the first two bytes, which locate the pixels in the block, come from the shared
        // record; the offsets must be the frame's own, as the equal frame kept in distinct may
        // have others.
        put_entry(n, {shared[0], shared[1], f.offset_x, f.offset_y, f.width, f.height, f.mirrored_offset_x, 0});
    }
    return out;
}

}  // namespace brim::art::titlemenu
