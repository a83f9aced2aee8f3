// The title menu's art as the program shows it: runs of `brim run titlemenu` on the sample
// archive, whose frames must be exactly what the blocks composed by hand give, through the DAC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/sample_blocks.h"
#include "tests/art/sample_art.h"
#include "tests/art/title_screen.h"
#include "tests/e2e/menu_run.h"
#include "tests/e2e/png_reader.h"
#include "archive/archive_layout.h"

namespace brim::art::testing {
namespace {

// The frame of the last open of the block at `offset`.
int last_open(const MenuRun& run, uint32_t offset) {
    int frame = -1;
    for (const auto& e : run.trace) {
        if (e.at("ev") != "request" || e.at("ax") != "0x0012") continue;
        if ((std::stoul(e.at("es"), nullptr, 16) << 16 | std::stoul(e.at("dx"), nullptr, 16)) == offset) {
            frame = std::stoi(e.at("frame"));
        }
    }
    return frame;
}

// How many pixels of the recorded frame differ from the screen seen through the palette, the
// DAC widening each 6-bit value as the recorder does; pixels inside `skip` are not compared.
struct Rect {
    int x0, y0, x1, y1;
};
int differing(const RgbImage& shot, const Screen& screen, Rect skip = {0, 0, 0, 0}) {
    int n = 0;
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int x = 0; x < SCREEN_W; ++x) {
            if (x >= skip.x0 && x < skip.x1 && y >= skip.y0 && y < skip.y1) continue;
            const uint8_t v = screen[static_cast<std::size_t>(y * SCREEN_W + x)];
            for (int k = 0; k < 3; ++k) {
                const int dac = blocks().palette[3 * std::size_t{v} + static_cast<std::size_t>(k)] >> 2;
                if (shot.at(x, y)[k] != (dac << 2 | dac >> 4)) {
                    if (n < 3) ADD_FAILURE() << "the frame differs at " << x << "," << y;
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

// Into the menu, open the first information screen with a click on button 1, then Esc back
// and Esc again to end.
Script visit_info_screen() {
    Script s;
    s.at(pass_frame(275), over_button(1)).at(pass_frame(276), over_button(1, true)).at(pass_frame(278), over_button(1));
    s.at(pass_frame(420), "key esc down").at(pass_frame(422), "key esc up");
    s.at(pass_frame(560), "key esc down").at(pass_frame(562), "key esc up");
    return s;
}

TEST(TitleMenuRun, ShowsTheIntroTheMenuAndTheInformationScreenAsTheBlocksCompose) {
    const std::string script = visit_info_screen().text;
    const MenuRun first = run_menu(script);
    ASSERT_EQ(first.result.status, 1) << first.result.err;
    const int info_open = last_open(first, archive::find_block(archive::archive_blocks(), "info_image_1")->offset);
    ASSERT_GT(info_open, 0);
    std::vector<int> intro_shown;
    for (const int i : {0, 9, 19}) {
        // Read, drawn and flipped at once; on screen for the 8 retraces after.
        intro_shown.push_back(last_open(first, intro_frame_offsets[i]) + 4);
    }
    const int menu_shown = pass_frame(264);  // buttons revealed, the pointer not yet shown
    const int info_shown = info_open + 40;   // the page drawn and faded in

    ScratchDir dir;
    std::string pngs;
    const auto png = [&](int frame) { return (dir / ("f" + std::to_string(frame) + ".png")).string(); };
    for (const int f : intro_shown) pngs += " --png " + std::to_string(f) + "=" + png(f);
    pngs += " --png " + std::to_string(menu_shown) + "=" + png(menu_shown);
    pngs += " --png " + std::to_string(info_shown) + "=" + png(info_shown);
    const MenuRun second = run_menu(script, pngs);
    ASSERT_EQ(second.result.status, 1) << second.result.err;

    const std::vector<Screen> intro = intro_screens(blocks());
    const int intro_index[] = {0, 9, 19};
    for (std::size_t k = 0; k < intro_shown.size(); ++k) {
        const RgbImage shot = read_png(png(intro_shown[k]));
        ASSERT_FALSE(shot.rgb.empty()) << intro_shown[k];
        // Entries 1..146 are dark brown during the intro; the intro frames never use them.
        EXPECT_EQ(differing(shot, intro[static_cast<std::size_t>(intro_index[k])]), 0) << "intro frame " << intro_index[k];
    }
    Screen menu = title_screen(blocks());
    draw_buttons(menu, blocks());
    EXPECT_EQ(differing(read_png(png(menu_shown)), menu), 0) << "the menu";
    // The pointer stays where the click left it, its tip over button 1; the rest is the image.
    const Rect pointer{185, 160, 185 + 11, 160 + 17};
    EXPECT_EQ(differing(read_png(png(info_shown)), info_screen(blocks(), 1), pointer), 0) << "information screen 1";
}

// The art is made anew by every process that needs the archive: another process must make the
// same bytes (no uninitialised memory, nothing that depends on addresses or the clock).
TEST(SampleArchiveBuild, AnotherProcessWritesTheSameBytes) {
    ScratchDir dir;
    const BrimResult r = run_brim("archive build " + (dir / "a.dat").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = read_text(dir / "a.dat");
    ASSERT_EQ(written.size(), sample().size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), sample().begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
}

}  // namespace
}  // namespace brim::art::testing
