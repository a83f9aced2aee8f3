// Every block of the data archive that the two programs read: where it lies, how long it is and
// what it holds. The places and lengths are the programs' own (titlemenu/menu_blocks.h,
// animscene/scene_blocks.h); the names are ours, for the builder, for error messages and for the
// files of an unpacked archive.
#pragma once

#include <cstdint>
#include <span>

#include "animscene/scene_blocks.h"
#include "display/palette_size.h"
#include "titlemenu/menu_blocks.h"

namespace brim::archive {

enum class BlockFormat : uint8_t {
    Palette,          // 768 bytes, 8-bit form (each value 4 x the DAC value)
    Picture,          // 320 x 112 pixels row by row; bytes past 35840 unused
    PictureBlock,     // 320 x 112 pixels row by row, then a Palette
    HeadedImage,      // width, height (16-bit each), then four plane blocks
    SpriteDirectory,  // SpriteEntry records of 8 bytes
    SpritePixels,     // column-major sprite pixels, colour 0 transparent
    Music,            // an OPL2 piece (host/imf_format.h)
};

enum class Program : uint8_t { Titlemenu, Animscene };

struct ArchiveBlock {
    const char* name;
    uint32_t offset;
    uint32_t length;
    BlockFormat format;
    Program program;
    uint8_t index;  // which of a numbered set (intro frame, button); 0 otherwise

    constexpr uint32_t end() const { return offset + length; }
};

// Lengths that several places need.
constexpr uint32_t PICTURE_BLOCK_LENGTH = SCENE_PICTURE_BYTES;
constexpr uint32_t SCENE_SPRITE_PIXELS_LENGTH = SCENE_SPRITE_PIXEL_BYTES;
constexpr uint32_t SCENE_SPRITE_COUNT = SCENE_SPRITES;
constexpr uint32_t MUSIC_LENGTH = SCENE_MUSIC_BYTES;

// In order of offset, each where the program that reads it looks for it.
inline constexpr ArchiveBlock ARCHIVE_BLOCKS[] = {
    {"scene_music", SCENE_MUSIC, SCENE_MUSIC_BYTES, BlockFormat::Music, Program::Animscene, 0},
    {"menu_sprite_directory", MENU_SPRITE_DIRECTORY, MENU_SPRITE_DIRECTORY_BYTES, BlockFormat::SpriteDirectory, Program::Titlemenu, 0},
    {"scene_sprite_directory", SCENE_SPRITE_DIRECTORY, SCENE_SPRITE_DIRECTORY_BYTES, BlockFormat::SpriteDirectory, Program::Animscene, 0},
    {"menu_palette", MENU_PALETTE, PALETTE_BYTES, BlockFormat::Palette, Program::Titlemenu, 0},
    {"title_picture", TITLE_PICTURE, TITLE_PICTURE_BYTES, BlockFormat::Picture, Program::Titlemenu, 0},
    {"scene_picture", SCENE_PICTURE, SCENE_PICTURE_BYTES, BlockFormat::PictureBlock, Program::Animscene, 0},
    {"intro_frame_00", intro_frame_offsets[0], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 0},
    {"intro_frame_01", intro_frame_offsets[1], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 1},
    {"intro_frame_02", intro_frame_offsets[2], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 2},
    {"intro_frame_03", intro_frame_offsets[3], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 3},
    {"intro_frame_04", intro_frame_offsets[4], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 4},
    {"intro_frame_05", intro_frame_offsets[5], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 5},
    {"intro_frame_06", intro_frame_offsets[6], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 6},
    {"intro_frame_07", intro_frame_offsets[7], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 7},
    {"intro_frame_08", intro_frame_offsets[8], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 8},
    {"intro_frame_09", intro_frame_offsets[9], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 9},
    {"intro_frame_10", intro_frame_offsets[10], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 10},
    {"intro_frame_11", intro_frame_offsets[11], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 11},
    {"intro_frame_12", intro_frame_offsets[12], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 12},
    {"intro_frame_13", intro_frame_offsets[13], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 13},
    {"intro_frame_14", intro_frame_offsets[14], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 14},
    {"intro_frame_15", intro_frame_offsets[15], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 15},
    {"intro_frame_16", intro_frame_offsets[16], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 16},
    {"intro_frame_17", intro_frame_offsets[17], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 17},
    {"intro_frame_18", intro_frame_offsets[18], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 18},
    {"intro_frame_19", intro_frame_offsets[19], SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 19},
    {"scene_sprite_pixels", SCENE_SPRITE_PIXELS, SCENE_SPRITE_PIXEL_BYTES, BlockFormat::SpritePixels, Program::Animscene, 0},
    {"menu_sprite_pixels", MENU_SPRITE_PIXELS, SPRITE_PIXEL_BLOCK_BYTES, BlockFormat::SpritePixels, Program::Titlemenu, 0},
    {"info_image_2", INFO_IMAGE_2, INFO_IMAGE_BYTES, BlockFormat::HeadedImage, Program::Titlemenu, 2},
    {"info_image_1", INFO_IMAGE_1, INFO_IMAGE_BYTES, BlockFormat::HeadedImage, Program::Titlemenu, 1},
    {"button_image_2", button_image_offsets[2], BUTTON_IMAGE_BYTES, BlockFormat::HeadedImage, Program::Titlemenu, 2},
    {"button_image_0", button_image_offsets[0], BUTTON_IMAGE_BYTES, BlockFormat::HeadedImage, Program::Titlemenu, 0},
    {"button_image_1", button_image_offsets[1], BUTTON_IMAGE_BYTES, BlockFormat::HeadedImage, Program::Titlemenu, 1},
};

inline constexpr std::span<const ArchiveBlock> archive_blocks() { return ARCHIVE_BLOCKS; }

// The block of that name, or nullptr.
const ArchiveBlock* find_block(std::span<const ArchiveBlock> layout, const char* name);

}  // namespace brim::archive
