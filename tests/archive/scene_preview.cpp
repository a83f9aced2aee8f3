// Writes what the screen shows at some passes of the sample scene as PNG files, for looking at
// the artwork: scene_preview OUTDIR [crop=X,Y,W,H] [PASS...]. The whole screen is enlarged three
// times; a crop (in screen pixels) six times.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tests/archive/scene_playback.h"
#include "archive/archive_layout.h"
#include "tools/archive/indexed_png.h"
#include "art/sample_blocks.h"

// Plays the scene once from the start and saves the wanted passes on the way. Returns 2 on a
// missing folder or a bad crop.
int main(int argc, char** argv) {
    using namespace brim::archive;
    if (argc < 2) {
        std::cerr << "usage: scene_preview OUTDIR [PASS...]\n";
        return 2;
    }
    std::vector<int> wanted;
    int crop[4] = {0, 0, testing::SCREEN_W, testing::SCREEN_H};
    bool cropped = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("crop=", 0) == 0) {
            // The text after the five characters of "crop=" must yield four numbers;
            // "crop=10,20,30" yields three and is refused.
            cropped = std::sscanf(arg.c_str() + 5, "%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3]) == 4;
            if (!cropped) {
                std::cerr << "scene_preview: bad crop " << arg << '\n';
                return 2;
            }
        } else {
            wanted.push_back(std::stoi(arg));
        }
    }
    if (wanted.empty()) wanted = {1, 60, 100, 150, 250, 300};

    // The spans made by block point into this image, so it has to outlive them.
    const std::vector<uint8_t> image = brim::art::build_sample_archive_image();
    const auto block = [&](const char* name) {
        const ArchiveBlock* b = find_block(archive_blocks(), name);
        return std::span<const uint8_t>(image).subspan(b->offset, b->length);
    };
    testing::ScenePlayback play(block("scene_picture"), block("scene_sprite_directory"), block("scene_sprite_pixels"));
    // Each pass builds on the one before, so playback cannot jump ahead. The wanted passes may
    // come in any order, and one outside 1 to 420 produces no file.
    for (int pass = 1; pass <= 420; ++pass) {
        play.pass();
        for (const int w : wanted) {
            if (w == pass) {
                const std::string path =
                    std::string(argv[1]) + (cropped ? "/crop_pass_" : "/scene_pass_") + std::to_string(pass) + ".png";
                std::vector<uint8_t> pixels;
                // Cuts the crop out row by row: with crop=10,50,4,2 the first pixel is at 50 * 320
                // + 10 = 16010, and eight are collected.
                for (int y = crop[1]; y < crop[1] + crop[3]; ++y) {
                    for (int x = crop[0]; x < crop[0] + crop[2]; ++x) {
                        pixels.push_back(play.shown()[static_cast<std::size_t>(y * testing::SCREEN_W + x)]);
                    }
                }
                write_indexed_png(path, crop[2], crop[3], pixels, play.palette(), cropped ? 6 : 3);
                std::cout << path << '\n';
            }
        }
    }
    return 0;
}
