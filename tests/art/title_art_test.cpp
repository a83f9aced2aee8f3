// The title menu's sample art, checked for what the program's way of showing it demands.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "art/titlemenu/menu_palette.h"
#include "art/sample_blocks.h"
#include "art/paint/text_render.h"
#include "tests/art/sample_art.h"
#include "tests/art/title_screen.h"
#include "archive/image_codecs.h"

namespace brim::art::testing {
namespace {

archive::SpriteFrame menu_frame(int n) { return sheet_frame(blocks(), n, blocks().menu_pixels); }
archive::SpriteFrame intro_frame(int n) {
    return sheet_frame(blocks(), n, blocks().intro[static_cast<std::size_t>(n)]);
}

uint16_t pixel_offset(int n) {
    const auto e = blocks().directory.subspan(8 * static_cast<std::size_t>(n), 8);
    return static_cast<uint16_t>(e[0] | e[1] << 8);
}

TEST(MenuPalette, IsInEightBitFormWithBlackWhereTheDacShowsBlack) {
    const auto pal = blocks().palette;
    for (std::size_t i = 0; i < 768; ++i) EXPECT_EQ(pal[i] % 4, 0) << "byte " << i;
    for (const int e : {0, 147}) EXPECT_EQ(pal[3 * e] + pal[3 * e + 1] + pal[3 * e + 2], 0) << "entry " << e;
    EXPECT_GT(pal[3 * 149] + pal[3 * 149 + 1] + pal[3 * 149 + 2], 0) << "the band is a colour of its own";
}

// During the intro the DAC shows only entries 148..255; the rest is brown or black.
TEST(IntroFrames, UseOnlyTheEntriesLitDuringTheIntro) {
    for (int i = 0; i < 20; ++i) {
        const archive::SpriteFrame f = intro_frame(i);
        for (const uint8_t v : f.pixels) {
            ASSERT_TRUE(v >= 148) << "frame " << i << " uses colour " << int(v);
        }
    }
}

// Nothing erases the pages between intro frames: each shown screen must be what the band with
// that one frame on it would be, whatever the frames before left on the same page.
TEST(IntroFrames, EachShownFrameCoversWhatTheFramesBeforeItDrew) {
    const std::vector<Screen> shown = intro_screens(blocks());
    ASSERT_EQ(shown.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        Screen clean(SCREEN_W * SCREEN_H, 0);
        std::fill(clean.begin() + 40 * SCREEN_W, clean.begin() + 152 * SCREEN_W, 149);
        draw_sprite(clean, intro_frame(i), 178, 40);
        EXPECT_EQ(shown[static_cast<std::size_t>(i)], clean) << "frame " << i;
    }
}

TEST(IntroFrames, FillTheBandsHeightAndMeetItInItsColour) {
    for (int i = 0; i < 20; ++i) {
        const archive::SpriteFrame f = intro_frame(i);
        EXPECT_EQ(f.offset_x, 0);
        EXPECT_EQ(f.offset_y, 0);
        EXPECT_EQ(f.width, 128);
        EXPECT_EQ(f.height, 112);
        for (int y = 0; y < f.height; ++y) {
            for (const int x : {0, f.width - 1}) {
                EXPECT_EQ(f.pixels[static_cast<std::size_t>(y * f.width + x)], 149) << "frame " << i << " at " << x << "," << y;
            }
        }
        for (int x = 0; x < f.width; ++x) {
            for (const int y : {0, f.height - 1}) {
                EXPECT_EQ(f.pixels[static_cast<std::size_t>(y * f.width + x)], 149) << "frame " << i << " at " << x << "," << y;
            }
        }
    }
}

// An animation, not a flicker: every frame moves on from the one before, and the last one,
// which stays through the pause, is far from the first.
TEST(IntroFrames, StepFromABeginningToAnEnd) {
    const auto differ = [](const archive::SpriteFrame& a, const archive::SpriteFrame& b) {
        std::size_t n = 0;
        for (std::size_t k = 0; k < a.pixels.size(); ++k) n += a.pixels[k] != b.pixels[k];
        return n;
    };
    for (int i = 1; i < 20; ++i) EXPECT_GE(differ(intro_frame(i - 1), intro_frame(i)), 20u) << "frames " << i - 1 << ", " << i;
    EXPECT_GT(differ(intro_frame(0), intro_frame(19)), 128u * 112u / 4);
}

// The picture is faded in over entries 1..146 while 148..255 still show the intro.
TEST(TitlePicture, UsesOnlyTheEntriesItIsFadedInOver) {
    const auto pixels = blocks().title_picture.first(320 * 112);
    std::set<uint8_t> used(pixels.begin(), pixels.end());
    EXPECT_GE(*used.begin(), 1);
    EXPECT_LE(*used.rbegin(), titlemenu::PICTURE_LAST);
    EXPECT_GT(used.size(), 100u) << "a real picture, not a few flat colours";
}

TEST(TitlePicture, CarriesTheNameInGoldAboveWhereTheButtonsGo) {
    const auto pixels = blocks().title_picture.first(320 * 112);
    int sky = 0, under_buttons = 0;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t v = pixels[static_cast<std::size_t>(y * 320 + x)];
            const bool gold = v >= titlemenu::GOLD.first + 8 && v < titlemenu::GOLD.first + titlemenu::GOLD.count;
            sky += gold && y < 46;
            under_buttons += gold && y >= 145 - 40;
        }
    }
    EXPECT_GT(sky, 2000) << "the name in large letters in the sky";
    EXPECT_EQ(under_buttons, 0);
}

// Every entry's pixels lie inside the block the program reads for it: intro frame i in intro
// block i, frames 20..38 in the menu sprites block.
TEST(TitleSheet, EveryEntryPointsInsideItsBlock) {
    for (int n = 0; n < 39; ++n) {
        const auto e = blocks().directory.subspan(8 * static_cast<std::size_t>(n), 8);
        ASSERT_GT(e[4] * e[5], 0) << "entry " << n;
        EXPECT_LE(pixel_offset(n) + e[4] * e[5], 14336) << "entry " << n;
    }
}

// Over the title picture, in the band, clear of the buttons: where the three animations play.
TEST(MenuSprites, AnimationsPlayOverThePictureAboveTheButtons) {
    struct Run {
        int first, last, x, y;
    };
    for (const Run& r : {Run{20, 24, 27, 57}, Run{26, 28, 132, 59}, Run{29, 35, 195, 41}}) {
        std::set<std::vector<uint8_t>> looks;
        for (int n = r.first; n <= r.last; ++n) {
            const archive::SpriteFrame f = menu_frame(n);
            const int top = r.y + f.offset_y;
            EXPECT_GE(top, 40) << "frame " << n;
            EXPECT_LE(top + f.height, 145) << "frame " << n;
            EXPECT_LE(r.x + f.offset_x + f.width, 320) << "frame " << n;
            EXPECT_GT(std::count_if(f.pixels.begin(), f.pixels.end(), [](uint8_t v) { return v != 0; }), 8) << "frame " << n;
            looks.insert(f.pixels);
        }
        EXPECT_EQ(looks.size(), static_cast<std::size_t>(r.last - r.first + 1)) << "frames " << r.first << ".." << r.last;
    }
}

TEST(MenuSprites, PointerTipIsAnOpaquePixelSixRightAndOneDownFromTheAnchor) {
    const archive::SpriteFrame f = menu_frame(36);
    EXPECT_EQ(f.offset_x, 6);
    EXPECT_EQ(f.offset_y, 1);
    EXPECT_NE(f.pixels.at(0), 0) << "the tip is the arrow's top-left pixel";
}

// Drawn over the pressed button (or the back button) at its top-left: it must frame it and
// leave its label to be seen.
TEST(MenuSprites, HighlightsFrameTheirButtonsAndLeaveTheInsideClear) {
    struct Case {
        int frame, width, height;
    };
    for (const Case& c : {Case{37, 80, 30}, Case{38, 73, 18}}) {
        const archive::SpriteFrame f = menu_frame(c.frame);
        EXPECT_EQ(f.offset_x, 0);
        EXPECT_EQ(f.offset_y, 0);
        ASSERT_EQ(f.width, c.width);
        ASSERT_EQ(f.height, c.height);
        for (int y = 4; y < c.height - 4; ++y) {
            for (int x = 4; x < c.width - 4; ++x) {
                EXPECT_EQ(f.pixels[static_cast<std::size_t>(y * f.width + x)], 0) << c.frame << " at " << x << "," << y;
            }
        }
        EXPECT_NE(f.pixels[static_cast<std::size_t>(c.height / 2 * f.width)], 0) << "its left edge glows";
        EXPECT_NE(f.pixels[static_cast<std::size_t>(f.width / 2)], 0) << "its top edge glows";
    }
}

TEST(Buttons, AreEightyByThirtyWithTheirLabelInBrass) {
    for (const auto& image : blocks().buttons) {
        const archive::ImageSize size = archive::headed_image_header(image);
        EXPECT_EQ(size.width, 80);
        EXPECT_EQ(size.height, 30);
        const std::vector<uint8_t> pixels = archive::headed_image_pixels(image);
        int label = 0;
        for (int y = 6; y < 24; ++y) {
            for (int x = 6; x < 74; ++x) {
                const uint8_t v = pixels[static_cast<std::size_t>(y * 80 + x)];
                label += v >= titlemenu::BRASS.first + 3 && v < titlemenu::BRASS.first + titlemenu::BRASS.count;
            }
        }
        EXPECT_GT(label, 40);
    }
}

// The back button is drawn exactly where its hot spot is (screen 241..313, 129..146).
TEST(InfoScreens, DrawTheBackButtonOnItsHotSpot) {
    for (int which = 1; which <= 2; ++which) {
        const Screen s = info_screen(blocks(), which);
        int x0 = 320, y0 = 200, x1 = -1, y1 = -1;
        for (int y = 0; y < SCREEN_H; ++y) {
            for (int x = 0; x < SCREEN_W; ++x) {
                const uint8_t v = s[static_cast<std::size_t>(y * SCREEN_W + x)];
                if (v < titlemenu::BRASS.first || v >= titlemenu::BRASS.first + titlemenu::BRASS.count) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        EXPECT_EQ(x0, 241) << which;
        EXPECT_EQ(x1, 313) << which;
        EXPECT_EQ(y0, 129) << which;
        EXPECT_EQ(y1, 146) << which;
    }
}

TEST(InfoScreens, AreFullBandImagesWithText) {
    for (const auto& image : blocks().info) {
        const archive::ImageSize size = archive::headed_image_header(image);
        EXPECT_EQ(size.width, 320);
        EXPECT_EQ(size.height, 112);
        const std::vector<uint8_t> pixels = archive::headed_image_pixels(image);
        const auto ink = std::count_if(pixels.begin(), pixels.end(), [](uint8_t v) {
            return v >= titlemenu::PAPER.first && v < titlemenu::PAPER.first + 4;
        });
        EXPECT_GT(ink, 1000) << "lines of dark letters on the parchment";
    }
}

// The texts are German: an umlaut must come out as its own letter, not as the plain vowel.
TEST(TextRender, SetsUmlautsAsTheirOwnLetters) {
    const TextStyle style{Font::TextBold, 12.0, 0.0, true};
    const TextMask with = render_text(style, "Zurück");
    const TextMask without = render_text(style, "Zuruck");
    EXPECT_EQ(with.width, without.width);
    EXPECT_NE(with.coverage, without.coverage);
    EXPECT_EQ(text_width(style, "Zurück"), with.width);
    EXPECT_GT(std::count_if(with.coverage.begin(), with.coverage.end(), [](uint8_t c) { return c > 0 && c < 255; }), 10)
        << "antialiased edges";
}

}  // namespace
}  // namespace brim::art::testing
