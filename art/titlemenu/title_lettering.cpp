// The game's name in the sky: a bold serif set through FreeType at four times the size and
// brought down, so the letters' edges, their dark rim and their shadow are all antialiased;
// the gold is a metal gradient, brightest on the letters' upper edges, and the outer edge of the
// rim is dithered into the sky.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/titlemenu/menu_palette.h"
#include "art/paint/text_render.h"
#include "art/titlemenu/title_layout.h"
#include "art/titlemenu/title_picture.h"

namespace brim::art::titlemenu {

namespace {

constexpr int SCALE = 4;
constexpr double TITLE_SIZE = 43.0;
constexpr double RIM = 1.6;  // pixels of dark rim around the gold

constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

double threshold(int x, int y) { return (BAYER[y & 3][x & 3] + 0.5) / 16.0; }

struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> v;
    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return v[static_cast<std::size_t>(y * width + x)];
    }
};

// The large mask grown by `radius` large pixels: the rim's shape.
Field grow(const TextMask& m, int radius) {
    Field f{m.width, m.height, std::vector<float>(static_cast<std::size_t>(m.width * m.height), 0.0f)};
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            const uint8_t here = m.at(x, y);
            if (here == 0) continue;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy > radius * radius) continue;
                    const int px = x + dx;
                    const int py = y + dy;
                    if (px < 0 || py < 0 || px >= m.width || py >= m.height) continue;
                    float& d = f.v[static_cast<std::size_t>(py * m.width + px)];
                    d = std::max(d, here / 255.0f);
                }
            }
        }
    }
    return f;
}

Field plain(const TextMask& m) {
    Field f{m.width, m.height, {}};
    for (const uint8_t c : m.coverage) f.v.push_back(c / 255.0f);
    return f;
}

// The mean of each SCALE x SCALE square.
Field shrink(const Field& big) {
    Field f{(big.width + SCALE - 1) / SCALE, (big.height + SCALE - 1) / SCALE, {}};
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            float sum = 0;
            for (int dy = 0; dy < SCALE; ++dy) {
                for (int dx = 0; dx < SCALE; ++dx) sum += big.at(x * SCALE + dx, y * SCALE + dy);
            }
            f.v.push_back(sum / (SCALE * SCALE));
        }
    }
    return f;
}

}  // namespace

void paint_lettering(Canvas& c) {
    const TextStyle style{Font::Title, TITLE_SIZE * SCALE, 0.6 * SCALE, false};
    const TextMask big = render_text(style, "Brimmelstan");
    const Field fill = shrink(plain(big));
    const Field rim = shrink(grow(big, static_cast<int>(RIM * SCALE)));
    const int left = static_cast<int>(std::lround(TITLE_CENTRE_X - fill.width / 2.0));
    const int top = TITLE_BASELINE - big.baseline / SCALE;
    // Rows of the letters' ink, for the metal's gradient.
    int ink_top = fill.height;
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            if (fill.at(x, y) > 0.5f) {
                ink_top = std::min(ink_top, y);
            }
        }
    }
    const double cap = TITLE_BASELINE - top - ink_top;  // from the tallest letter's top to the baseline
    for (int y = -2; y < fill.height + 3; ++y) {
        for (int x = -2; x < fill.width + 3; ++x) {
            const int px = left + x;
            const int py = top + y;
            const double t = threshold(px, py);
            const double f = fill.at(x, y);
            const double r = rim.at(x, y);
            const double shadow = rim.at(x - 2, y - 2);
            if (r <= t) {
                if (shadow > t) c.set(px, py, ramp_colour(INK, 0.6, px, py));  // the shadow on the sky
                continue;
            }
            // Metal: bright along the top, a dark band below the middle, warm again at the foot.
            const double v = std::clamp((py - (TITLE_BASELINE - cap)) / cap, 0.0, 1.0);
            double metal = v < 0.45 ? 0.95 - 0.55 * v : v < 0.6 ? 0.62 - 0.5 * (v - 0.45) : 0.58 + 0.5 * (v - 0.6);
            // Edges facing up catch the light, edges facing down fall into shade.
            const double slope = fill.at(x, y - 1) - fill.at(x, y + 1);
            metal += -0.35 * slope;
            const double shade = 0.08 + (metal - 0.08) * std::clamp(f * 1.25, 0.0, 1.0);
            c.set(px, py, ramp_colour(GOLD, shade, px, py));
        }
    }
}

}  // namespace brim::art::titlemenu
