#include "art/titlemenu/menu_sprites.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "art/paint/colour_match.h"
#include "art/titlemenu/menu_buttons.h"
#include "art/titlemenu/menu_palette.h"
#include "art/paint/plaque.h"
#include "art/titlemenu/title_layout.h"

namespace brim::art::titlemenu {

namespace {

using archive::SpriteFrame;

// A rectangle of the screen with its pixels row by row; becomes a frame at an anchor.
struct ScreenPatch {
    int x, y, w, h;
    std::vector<uint8_t> pixels;
};

SpriteFrame frame_at(const ScreenPatch& p, Anchor a, const char* what) {
    const int ox = p.x - a.x;
    const int oy = p.y - a.y;
    if (ox < 0 || oy < 0 || ox > 255 || oy > 255 || p.w < 1 || p.h < 1 || p.w > 255 || p.h > 255) {
        throw std::logic_error(std::string(what) + ": its rectangle must lie right of and below its anchor");
    }
    SpriteFrame f;
    f.offset_x = static_cast<uint8_t>(ox);
    f.offset_y = static_cast<uint8_t>(oy);
    f.mirrored_offset_x = f.offset_x;
    f.width = static_cast<uint8_t>(p.w);
    f.height = static_cast<uint8_t>(p.h);
    f.pixels = p.pixels;
    return f;
}

// The smallest patch holding every non-zero pixel of a whole-picture layer (rows of the picture
// band, so the patch's screen row is the picture row + BAND_TOP).
ScreenPatch trimmed(const Canvas& layer) {
    int x0 = layer.width(), y0 = layer.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            if (layer.at(x, y) == 0) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) throw std::logic_error("an animation frame with nothing in it");
    return {x0, y0 + BAND_TOP, x1 - x0 + 1, y1 - y0 + 1, layer.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1)};
}

// The lighthouse's light, pose 0 (a glimmer) to 4 (the beam full in our eyes): the picture
// under it lightened towards the lamp's colour, transparent where the light is too faint.
ScreenPatch flare(const Canvas& picture, const Palette& pal, int pose) {
    const ColourMatcher light(pal, {SKY, SUN, SEA, GLINT, HAZE, GREEN, STONE, WOOD, ROOF, WALL, LAMP, WHITE, GOLD, GLOW});
    const Rgb lamp = {255, 236, 190};
    const double k = (pose + 1) / 5.0;
    Canvas layer(WIDTH, HEIGHT, 0);
    const double cx = LIGHT_X + 0.5;
    const double cy = LIGHT_Y + 0.5;
    for (int y = static_cast<int>(cy) - 14; y <= static_cast<int>(cy) + 14; ++y) {
        for (int x = 27; x <= static_cast<int>(cx) + 14; ++x) {
            const double dx = std::abs(x + 0.5 - cx);
            const double dy = std::abs(y + 0.5 - cy);
            const double d = std::hypot(dx, dy);
            const double halo = 0.9 * k * std::exp(-d / (2.0 + 3.0 * k));
            const double beam = k * k * std::exp(-dy / (0.7 + 0.6 * k)) * std::max(0.0, 1.0 - dx / (4.0 + 10.0 * k));
            const double spike = k * k * 0.8 * std::exp(-dx / 0.7) * std::max(0.0, 1.0 - dy / (3.0 + 8.0 * k));
            const double v = std::min(1.0, halo + beam + spike);
            if (v < 0.1) continue;
            layer.set(x, y, light.nearest(mix(entry_rgb(pal, picture.at(x, y)), lamp, v)));
        }
    }
    return trimmed(layer);
}

// A gleam running over the gold letters from left to right, step 0..6: the letters' gold
// raised where a slanted band crosses them, nothing elsewhere.
ScreenPatch gleam(const Canvas& picture, int step) {
    Canvas layer(WIDTH, HEIGHT, 0);
    const double centre = 198.0 + 15.0 * step;
    for (int y = 0; y < TITLE_BASELINE + 2; ++y) {
        for (int x = 195; x < WIDTH; ++x) {
            const uint8_t e = picture.at(x, y);
            if (e < GOLD.first + 3 || e >= GOLD.first + GOLD.count) continue;  // the letters' gold, not their rim
            const double across = std::abs((x + 0.5 - centre) + 0.5 * (y - TITLE_BASELINE + 16));
            const double strength = std::max(0.0, 1.0 - across / 6.0);
            if (strength <= 0.05) continue;
            const double shade = (e - GOLD.first) / double(GOLD.count - 1);
            layer.set(x, y, ramp_colour(GOLD, shade + 0.8 * strength, x, y));
        }
    }
    return trimmed(layer);
}

ScreenPatch pennant(const Canvas& backdrop, int pose) {
    Canvas c = backdrop;
    paint_pennant(c, pose);
    const int x = static_cast<int>(MAINMAST_X) + 1;
    const int y = MAINMAST_TOP - 4;
    return {x, y + BAND_TOP, 19, 10, c.crop(x, y, 19, 10)};
}

// A white arrow with a black rim, its tip the top-left pixel.
ScreenPatch pointer() {
    static const char* const ROWS[] = {
        "X..........", "XX.........", "XWX........", "XWWX.......", "XWWWX......", "XWWWWX.....",
        "XWWWWWX....", "XWWWWWWX...", "XWWWWWWWX..", "XWWWWWWWWX.", "XWWWWWXXXXX", "XWWXWWX....",
        "XWX.XWWX...", "XX..XWWX...", "X....XWWX..", ".....XWWX..", "......XX...",
    };
    ScreenPatch p{0, 0, 11, 17, {}};
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const char ch = ROWS[y][x];
            // The white is shaded a little towards the right, as if lit from the top left.
            const uint8_t white = static_cast<uint8_t>(x > y / 2 + 1 ? POINTER.first + 2 : POINTER.first + 3);
            p.pixels.push_back(ch == 'X' ? POINTER.first : ch == 'W' ? white : 0);
        }
    }
    return p;
}

// A glow round a plaque's rim, its inside transparent.
ScreenPatch rim_glow(int x, int y, int w, int h) {
    ScreenPatch p{x, y, w, h, {}};
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            uint8_t colour = 0;
            if (plaque_rim(w, h, px, py, 1)) {
                colour = ramp_colour(GLOW, 0.95, px, py);
            } else if (plaque_rim(w, h, px, py, 2)) {
                colour = ramp_colour(GLOW, 0.6, px, py);
            } else if (plaque_rim(w, h, px, py, 3)) {
                colour = ramp_colour(GLOW, 0.15, px, py);
            }
            p.pixels.push_back(colour);
        }
    }
    return p;
}

}  // namespace

Anchor menu_frame_anchor(int frame) {
    if (frame >= 20 && frame <= 25) return {27, 57};
    if (frame >= 26 && frame <= 28) return {132, 59};
    if (frame >= 29 && frame <= 35) return {195, 41};
    if (frame == HIGHLIGHT_FRAME) return {button_left(0), BUTTON_TOP};
    if (frame == BACK_HIGHLIGHT_FRAME) return {BACK_X, BACK_Y + BAND_TOP};
    return {0, 0};  // the pointer: wherever the mouse is
}

void paint_pennant(Canvas& c, int pose) {
    const double x0 = MAINMAST_X + 1.0;
    const double y0 = MAINMAST_TOP + 0.5;
    const double length = 16.0;
    for (int i = 0; i < static_cast<int>(length); ++i) {
        const double u = i / length;
        const double wave = std::sin(u * 5.0 - pose * 2.1) * 1.6 * u;
        const double half = 1.1 * (1.0 - u) + 0.3;
        const double slope = std::cos(u * 5.0 - pose * 2.1);
        for (int y = static_cast<int>(std::floor(y0 + wave - half)); y <= static_cast<int>(y0 + wave + half); ++y) {
            const int x = static_cast<int>(x0) + i;
            c.set(x, y, ramp_colour(ROOF, 0.55 + 0.3 * slope - 0.15 * (y - y0 - wave) / half, x, y));
        }
    }
}

std::array<SpriteFrame, MENU_FRAMES> make_menu_sprites(const Canvas& backdrop, const Canvas& picture,
                                                       const Palette& pal) {
    std::array<SpriteFrame, MENU_FRAMES> frames;
    const auto put = [&](int frame, const ScreenPatch& p, const char* what) {
        frames[static_cast<std::size_t>(frame - MENU_FIRST_FRAME)] = frame_at(p, menu_frame_anchor(frame), what);
    };
    for (int pose = 0; pose < 5; ++pose) put(20 + pose, flare(picture, pal, pose), "the lighthouse's light");
    put(25, flare(picture, pal, 4), "the unused frame");  // the program never shows it; the brightest flare again
    for (int pose = 0; pose < 3; ++pose) put(26 + pose, pennant(backdrop, pose), "the pennant");
    for (int step = 0; step < 7; ++step) put(29 + step, gleam(picture, step), "the gleam");
    frames[POINTER_FRAME - MENU_FIRST_FRAME] = frame_at(pointer(), {-POINTER_TIP_X, -POINTER_TIP_Y}, "the pointer");
    put(HIGHLIGHT_FRAME, rim_glow(button_left(0), BUTTON_TOP, BUTTON_WIDTH, BUTTON_HEIGHT), "the button highlight");
    put(BACK_HIGHLIGHT_FRAME, rim_glow(BACK_X, BACK_Y + BAND_TOP, BACK_WIDTH, BACK_HEIGHT), "the back highlight");
    return frames;
}

}  // namespace brim::art::titlemenu
