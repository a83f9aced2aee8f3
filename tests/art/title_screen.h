// A model of what the title menu shows of the sample archive, composed from the archive's blocks
// alone: the intro frames drawn into two pages that take turns over the band, the title picture
// with the buttons and sprites over it, and the information screens. Tests and the preview look
// at the art through it, as a user would see it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/sprite_sheet_blocks.h"

namespace brim::art::testing {

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 200;
using Screen = std::vector<uint8_t>;  // 320 x 200 colour numbers, row by row

// The sample archive's title menu blocks.
struct TitleBlocks {
    std::span<const uint8_t> palette, directory, title_picture, menu_pixels;
    std::vector<std::span<const uint8_t>> intro, buttons, info;
};
TitleBlocks sample_title_blocks(std::span<const uint8_t> archive);

// Sprite frame `frame` with its pixels from `pixels` (the block the program would have read).
archive::SpriteFrame sheet_frame(const TitleBlocks& b, int frame, std::span<const uint8_t> pixels);

// The screen shown after each intro frame: pages black with the band in colour 149, frame i
// drawn at (178, 40) into page i % 2, and that page shown.
std::vector<Screen> intro_screens(const TitleBlocks& b);

// The screen with the band's rows holding the title picture.
Screen title_screen(const TitleBlocks& b);
// A HeadedImage drawn opaque at (x, y).
void draw_headed_image(Screen& s, std::span<const uint8_t> image, int x, int y);
// The three buttons at their places.
void draw_buttons(Screen& s, const TitleBlocks& b);
// A sprite frame at an anchor, colour 0 transparent, clipped to the screen.
void draw_sprite(Screen& s, const archive::SpriteFrame& f, int x, int y);

// Information screen 1 or 2 as shown: the page cleared, the image at (0, 40).
Screen info_screen(const TitleBlocks& b, int which);

}  // namespace brim::art::testing
