// An RGB picture to draw an inspection sheet on: filled boxes, outlines and short lines of text in
// a 5 x 7 font of our own (lower case, digits and the few signs the sheet uses).
#pragma once

#include <stdint.h>

#include <string_view>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

class SheetCanvas {
public:
    static constexpr int GLYPH_ADVANCE = 6;
    static constexpr int LINE_HEIGHT = 10;

    SheetCanvas(int width, int height, Rgb background);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgb() const { return rgb_; }

    void pixel(int x, int y, Rgb c);
    void fill(int x, int y, int w, int h, Rgb c);
    // The rectangle's border, one pixel wide, clipped to the box (clip_x, clip_y, clip_w, clip_h).
    void outline(int x, int y, int w, int h, Rgb c, int clip_x, int clip_y, int clip_w, int clip_h);
    // Upper case is drawn as lower case; a sign the font lacks as '?'.
    void text(int x, int y, std::string_view s, Rgb c);

private:
    int width_, height_;
    std::vector<uint8_t> rgb_;
};
