/*
 * Answers from fixed tables how a block is to be unpacked: the sheet it belongs to, its picture
 * size and the palette for its colours. Lookups go by block name or directory entry number, and
 * the pointers and spans returned refer to static tables, so they stay valid and nobody frees
 * them.
 */
#include "archive/unpacked_layout.h"

#include <array>
#include <cstring>

namespace brim::archive {

namespace {

// The names must equal those in ARCHIVE_BLOCKS, or sheet_of finds no sheet for the block. The
// entry ranges must not overlap, since part_of_entry returns the first part that fits.
constexpr SheetPart MENU_PARTS[] = {
    {"intro_frame_00", 0, 1},       {"intro_frame_01", 1, 1},  {"intro_frame_02", 2, 1},  {"intro_frame_03", 3, 1},
    {"intro_frame_04", 4, 1},       {"intro_frame_05", 5, 1},  {"intro_frame_06", 6, 1},  {"intro_frame_07", 7, 1},
    {"intro_frame_08", 8, 1},       {"intro_frame_09", 9, 1},  {"intro_frame_10", 10, 1}, {"intro_frame_11", 11, 1},
    {"intro_frame_12", 12, 1},      {"intro_frame_13", 13, 1}, {"intro_frame_14", 14, 1}, {"intro_frame_15", 15, 1},
    {"intro_frame_16", 16, 1},      {"intro_frame_17", 17, 1}, {"intro_frame_18", 18, 1}, {"intro_frame_19", 19, 1},
    {"menu_sprite_pixels", 20, 19},
};

constexpr SheetPart SCENE_PARTS[] = {
    {"scene_sprite_pixels", 0, SCENE_SPRITE_COUNT},
};

constexpr SheetDescription SHEETS[] = {
    {"menu_sprites", "menu_sprite_directory", MENU_PARTS},
    {"scene_sprites", "scene_sprite_directory", SCENE_PARTS},
};

// Header plus one byte a pixel: 35844 bytes here and 2404 for a button.
constexpr uint32_t FULL_BAND_IMAGE_LENGTH = 4 + 320 * 112;
constexpr uint32_t BUTTON_IMAGE_LENGTH = 4 + 80 * 30;

constexpr std::array<uint8_t, 768> make_grey_ramp() {
    std::array<uint8_t, 768> ramp{};
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        // Three bytes in a row share one value: bytes 381 to 383 are all 127, which is entry 127.
        ramp[i] = static_cast<uint8_t>(i / 3);
    }
    return ramp;
}

constexpr std::array<uint8_t, 768> GREY_RAMP = make_grey_ramp();

}  // namespace

std::span<const SheetDescription> sprite_sheets() { return SHEETS; }

const SheetDescription* sheet_of(const char* block_name) {
    for (const SheetDescription& sheet : SHEETS) {
        if (std::strcmp(sheet.directory_block, block_name) == 0) {
            return &sheet;
        }
        for (const SheetPart& part : sheet.parts) {
            if (std::strcmp(part.pixel_block, block_name) == 0) {
                return &sheet;
            }
        }
    }
    return nullptr;
}

const SheetPart* part_of_entry(const SheetDescription& sheet, std::size_t entry) {
    for (const SheetPart& part : sheet.parts) {
        // The range is half open: the menu's last part starts at 20 and has 19 entries, so entry
        // 38 is in it and 39 belongs to no part.
        if (entry >= part.first_entry && entry < std::size_t{part.first_entry} + part.entry_count) {
            return &part;
        }
    }
    return nullptr;
}

ImageSize image_size(const ArchiveBlock& block) {
    switch (block.format) {
        case BlockFormat::Picture:
        case BlockFormat::PictureBlock: return {320, 112};
        case BlockFormat::HeadedImage:
            // The block description carries no picture size, so the length tells the two kinds
            // apart. A headed image of another length gives {0, 0}.
            if (block.length == FULL_BAND_IMAGE_LENGTH) return {320, 112};
            if (block.length == BUTTON_IMAGE_LENGTH) return {80, 30};
            return {};
        default: return {};
    }
}

PaletteSource palette_source(const ArchiveBlock& block) {
    // Only the program decides; the format is not looked at, so even a music block gets an answer.
    return block.program == Program::Animscene ? PaletteSource::ScenePicture : PaletteSource::MenuPalette;
}

std::span<const uint8_t, 768> grey_ramp() { return GREY_RAMP; }

}  // namespace brim::archive
