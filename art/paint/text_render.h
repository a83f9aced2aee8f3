// Lines of text through FreeType, as coverage masks (0 = paper, 255 = ink) that the art then
// shades into its palette ramps: antialiased letters in 256 colours.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "art/paint/font_files.h"

namespace brim::art {

struct TextMask {
    int width = 0;
    int height = 0;
    int baseline = 0;  // row of the baseline
    std::vector<uint8_t> coverage;  // row by row

    uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[static_cast<std::size_t>(y * width + x)];
    }
};

struct TextStyle {
    Font font = Font::Text;
    double size = 10.0;     // pixels per em
    double tracking = 0.0;  // extra pixels between letters
    bool hinted = true;     // snap stems to pixels: crisp at small sizes
};

// The UTF-8 line set in one row, the mask as wide as its ink and advances and as high as the
// font's ascender to descender. Throws std::runtime_error naming the font file if FreeType cannot
// open it or the font lacks a letter of the text.
TextMask render_text(const TextStyle& style, std::string_view utf8);

// The width render_text's mask would have.
int text_width(const TextStyle& style, std::string_view utf8);

}  // namespace brim::art
