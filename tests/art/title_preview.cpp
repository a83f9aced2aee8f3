// Writes PNGs of the title menu's art as a user sees it, three times enlarged: the intro frames,
// the title with its buttons, the three animations over it, and the information screens.
#include <cstdio>
#include <iostream>
#include <string>

#include "art/sample_blocks.h"
#include "tests/art/title_screen.h"
#include "tools/archive/indexed_png.h"

namespace {

using namespace brim::art::testing;

// Screens side by side, `columns` to a row, each cut to the rectangle x, y, w, h.
void write_sheet(const std::string& path, const std::vector<Screen>& screens, int columns, int x, int y, int w, int h,
                 std::span<const uint8_t> palette, int scale) {
    // Rounds up so that a part-filled last row still gets its space: 5 screens in 4 columns give
    // (5 + 3) / 4 = 2 rows.
    const int rows = (static_cast<int>(screens.size()) + columns - 1) / columns;
    // Each cell is two pixels wider and taller than the cut, which leaves a gap of colour 0 to its
    // right and below it.
    const int W = columns * (w + 2);
    const int H = rows * (h + 2);
    std::vector<uint8_t> out(static_cast<std::size_t>(W * H), 0);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const int ox = static_cast<int>(i) % columns * (w + 2);
        const int oy = static_cast<int>(i) / columns * (h + 2);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                out[static_cast<std::size_t>((oy + r) * W + ox + c)] =
                    screens[i][static_cast<std::size_t>((y + r) * SCREEN_W + x + c)];
            }
        }
    }
    brim::archive::write_indexed_png(path, W, H, out, palette, scale);
    std::cout << path << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: title_preview OUTDIR [crop=X,Y,W,H]\n";
        return 2;
    }
    const std::string out = argv[1];
    // The blocks in b are views into these bytes, so image must stay alive and unchanged for as
    // long as b is used.
    const std::vector<uint8_t> image = brim::art::build_sample_archive_image();
    const TitleBlocks b = sample_title_blocks(image);

    write_sheet(out + "/intro.png", intro_screens(b), 5, 178, 40, 128, 112, b.palette, 2);
    write_sheet(out + "/intro_last.png", {intro_screens(b).back()}, 1, 0, 0, 320, 200, b.palette, 3);

    Screen menu = title_screen(b);
    draw_buttons(menu, b);
    // Copied once the buttons are in, so the next two sprites land on top of them while menu stays
    // as it is.
    Screen pressed = menu;
    // (145, 145) is where draw_buttons puts the middle button, 60 + 85 * 1. Frame 36 goes on
    // second, so it covers frame 37 where they overlap.
    draw_sprite(pressed, sheet_frame(b, 37, b.menu_pixels), 145, 145);
    draw_sprite(pressed, sheet_frame(b, 36, b.menu_pixels), 170, 150);
    write_sheet(out + "/title_menu.png", {menu}, 1, 0, 0, 320, 200, b.palette, 3);
    write_sheet(out + "/title_pressed.png", {pressed}, 1, 0, 0, 320, 200, b.palette, 3);
    int crop[4];
    // A crop that is missing or stops short, say after three numbers, skips this sheet without an
    // error.
    if (argc > 2 && std::sscanf(argv[2], "crop=%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3]) == 4) {
        write_sheet(out + "/title_crop.png", {menu, pressed}, 1, crop[0], crop[1], crop[2], crop[3], b.palette, 6);
    }

    // Each animation's frames over the picture, one after another.
    struct Anim {
        const char* name;
        int first, count, x, y;
        int crop[4];
    };
    for (const Anim& a : {Anim{"flare", 20, 5, 27, 57, {10, 70, 60, 40}}, Anim{"pennant", 26, 3, 132, 59, {150, 76, 48, 30}},
                          Anim{"gleam", 29, 7, 195, 41, {180, 42, 110, 40}}}) {
        std::vector<Screen> frames;
        for (int f = a.first; f < a.first + a.count; ++f) {
            // Starts from the bare picture each time: a sprite leaves what lies under its colour
            // 0, so a reused screen would still show parts of the frame before.
            Screen s = title_screen(b);
            draw_sprite(s, sheet_frame(b, f, b.menu_pixels), a.x, a.y);
            frames.push_back(s);
        }
        // Seven frames take two rows of four with the last cell empty; three get one row of
        // exactly three.
        write_sheet(out + "/anim_" + a.name + ".png", frames, a.count > 4 ? 4 : a.count, a.crop[0], a.crop[1], a.crop[2],
                    a.crop[3], b.palette, 4);
    }
    for (int which = 1; which <= 2; ++which) {
        Screen s = info_screen(b, which);
        Screen pressed_back = s;
        // Drawn on a copy so that s remains the upper, unpressed half of the sheet.
        draw_sprite(pressed_back, sheet_frame(b, 38, b.menu_pixels), 241, 129);
        draw_sprite(pressed_back, sheet_frame(b, 36, b.menu_pixels), 270, 134);
        write_sheet(out + "/info_" + std::to_string(which) + ".png", {s, pressed_back}, 1, 0, 0, 320, 200, b.palette, 3);
    }
    return 0;
}
