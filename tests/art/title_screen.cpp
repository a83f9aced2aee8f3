/*
 * Looks up the title menu's blocks by name in the archive's bytes and paints them onto screens of
 * colour numbers. sample_title_blocks runs first, and the screen builders then decode sprites and
 * headed images from its result as they draw. That result holds views, not copies, so the
 * archive's bytes must outlive it. Colours stay palette indices throughout; applying the palette
 * is left to the caller.
 */
#include "tests/art/title_screen.h"

#include <stdexcept>
#include <string>

#include "archive/archive_layout.h"
#include "archive/image_codecs.h"

namespace brim::art::testing {

namespace {

std::span<const uint8_t> block_of(std::span<const uint8_t> archive, const char* name) {
    const archive::ArchiveBlock* b = archive::find_block(archive::archive_blocks(), name);
    if (!b) throw std::logic_error(std::string("no block ") + name);
    return archive.subspan(b->offset, b->length);
}

constexpr int BAND_TOP = 40;
constexpr int BAND_ROWS = 112;

Screen band_screen(uint8_t band) {
    Screen s(SCREEN_W * SCREEN_H, 0);
    std::fill(s.begin() + BAND_TOP * SCREEN_W, s.begin() + (BAND_TOP + BAND_ROWS) * SCREEN_W, band);
    return s;
}

}  // namespace

TitleBlocks sample_title_blocks(std::span<const uint8_t> a) {
    // The order must follow the fields of TitleBlocks: the four spans share one type, so two
    // swapped names would still compile.
    TitleBlocks b{block_of(a, "menu_palette"), block_of(a, "menu_sprite_directory"), block_of(a, "title_picture"),
                  block_of(a, "menu_sprite_pixels"), {}, {}, {}};
    for (const archive::ArchiveBlock& block : archive::archive_blocks()) {
        // A match at position 0 makes this a prefix test. The blocks keep the table's order, and
        // intro_screens uses that position as the sprite frame number.
        if (std::string(block.name).rfind("intro_frame_", 0) == 0) b.intro.push_back(block_of(a, block.name));
    }
    for (const char* name : {"button_image_0", "button_image_1", "button_image_2"}) b.buttons.push_back(block_of(a, name));
    for (const char* name : {"info_image_1", "info_image_2"}) b.info.push_back(block_of(a, name));
    return b;
}

archive::SpriteFrame sheet_frame(const TitleBlocks& b, int frame, std::span<const uint8_t> pixels) {
    // A directory entry is 8 bytes, so frame 20 starts at byte 160. Passing that entry alone makes
    // the wanted frame the first one unpacked.
    return archive::unpack_sprite_sheet(b.directory.subspan(8 * static_cast<std::size_t>(frame), 8), pixels).at(0);
}

void draw_sprite(Screen& s, const archive::SpriteFrame& f, int x, int y) {
    for (int r = 0; r < f.height; ++r) {
        for (int c = 0; c < f.width; ++c) {
            const uint8_t v = f.pixels[static_cast<std::size_t>(r * f.width + c)];
            const int px = x + f.offset_x + c;
            const int py = y + f.offset_y + r;
            // Clipping comes before the index is formed, as column 320 of one row would otherwise
            // land in column 0 of the next.
            if (v != 0 && px >= 0 && py >= 0 && px < SCREEN_W && py < SCREEN_H) {
                s[static_cast<std::size_t>(py * SCREEN_W + px)] = v;
            }
        }
    }
}

std::vector<Screen> intro_screens(const TitleBlocks& b) {
    // Neither page is cleared between frames: frame 3 is drawn over what frame 1 left on page 1,
    // not over frame 2.
    std::vector<Screen> pages = {band_screen(149), band_screen(149)};
    std::vector<Screen> shown;
    for (int i = 0; i < static_cast<int>(b.intro.size()); ++i) {
        Screen& page = pages[static_cast<std::size_t>(i % 2)];
        draw_sprite(page, sheet_frame(b, i, b.intro[static_cast<std::size_t>(i)]), 178, 40);
        shown.push_back(page);
    }
    return shown;
}

Screen title_screen(const TitleBlocks& b) {
    Screen s(SCREEN_W * SCREEN_H, 0);
    std::copy(b.title_picture.begin(), b.title_picture.begin() + SCREEN_W * BAND_ROWS, s.begin() + BAND_TOP * SCREEN_W);
    return s;
}

void draw_headed_image(Screen& s, std::span<const uint8_t> image, int x, int y) {
    const archive::ImageSize size = archive::headed_image_header(image);
    const std::vector<uint8_t> pixels = archive::headed_image_pixels(image);
    for (int r = 0; r < size.height; ++r) {
        for (int c = 0; c < size.width; ++c) {
            // Nothing is clipped here, so the whole image must fit on the screen from (x, y).
            s[static_cast<std::size_t>((y + r) * SCREEN_W + x + c)] = pixels[static_cast<std::size_t>(r * size.width + c)];
        }
    }
}

void draw_buttons(Screen& s, const TitleBlocks& b) {
    for (int i = 0; i < 3; ++i) draw_headed_image(s, b.buttons[static_cast<std::size_t>(i)], 60 + 85 * i, 145);
}

Screen info_screen(const TitleBlocks& b, int which) {
    Screen s(SCREEN_W * SCREEN_H, 0);
    // Screens count from 1 and the vector from 0, so which must be 1 or 2.
    draw_headed_image(s, b.info[static_cast<std::size_t>(which - 1)], 0, BAND_TOP);
    return s;
}

}  // namespace brim::art::testing
