// Every block of the data archive that the two programs read: where it lies, how long it is and
// what it holds. The programs name blocks by ArchiveOffset only; the names here are ours, for the
// builder, for error messages and for the files of an unpacked archive.
#pragma once

#include <cstdint>
#include <span>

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
constexpr uint32_t PICTURE_BLOCK_LENGTH = 36608;
constexpr uint32_t SCENE_SPRITE_PIXELS_LENGTH = 37967;
constexpr uint32_t SCENE_SPRITE_COUNT = 17;
constexpr uint32_t MUSIC_LENGTH = 3589;

constexpr uint32_t intro_frame_offset(uint32_t i) { return 0x287464 + 14356 * i; }

// In order of offset.
inline constexpr ArchiveBlock ARCHIVE_BLOCKS[] = {
    {"scene_music", 0x15FD11, MUSIC_LENGTH, BlockFormat::Music, Program::Animscene, 0},
    {"menu_sprite_directory", 0x261686, 312, BlockFormat::SpriteDirectory, Program::Titlemenu, 0},
    {"scene_sprite_directory", 0x2617C8, 8 * SCENE_SPRITE_COUNT, BlockFormat::SpriteDirectory, Program::Animscene, 0},
    {"menu_palette", 0x268AB0, 768, BlockFormat::Palette, Program::Titlemenu, 0},
    {"title_picture", 0x275900, 35844, BlockFormat::Picture, Program::Titlemenu, 0},
    {"scene_picture", 0x27E532, PICTURE_BLOCK_LENGTH, BlockFormat::PictureBlock, Program::Animscene, 0},
    {"intro_frame_00", intro_frame_offset(0), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 0},
    {"intro_frame_01", intro_frame_offset(1), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 1},
    {"intro_frame_02", intro_frame_offset(2), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 2},
    {"intro_frame_03", intro_frame_offset(3), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 3},
    {"intro_frame_04", intro_frame_offset(4), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 4},
    {"intro_frame_05", intro_frame_offset(5), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 5},
    {"intro_frame_06", intro_frame_offset(6), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 6},
    {"intro_frame_07", intro_frame_offset(7), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 7},
    {"intro_frame_08", intro_frame_offset(8), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 8},
    {"intro_frame_09", intro_frame_offset(9), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 9},
    {"intro_frame_10", intro_frame_offset(10), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 10},
    {"intro_frame_11", intro_frame_offset(11), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 11},
    {"intro_frame_12", intro_frame_offset(12), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 12},
    {"intro_frame_13", intro_frame_offset(13), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 13},
    {"intro_frame_14", intro_frame_offset(14), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 14},
    {"intro_frame_15", intro_frame_offset(15), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 15},
    {"intro_frame_16", intro_frame_offset(16), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 16},
    {"intro_frame_17", intro_frame_offset(17), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 17},
    {"intro_frame_18", intro_frame_offset(18), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 18},
    {"intro_frame_19", intro_frame_offset(19), 14336, BlockFormat::SpritePixels, Program::Titlemenu, 19},
    {"scene_sprite_pixels", 0x2CD5F4, SCENE_SPRITE_PIXELS_LENGTH, BlockFormat::SpritePixels, Program::Animscene, 0},
    {"menu_sprite_pixels", 0x2F6F4C, 14336, BlockFormat::SpritePixels, Program::Titlemenu, 0},
    {"info_image_2", 0x5E0FB2, 35844, BlockFormat::HeadedImage, Program::Titlemenu, 2},
    {"info_image_1", 0x5E9BE8, 35844, BlockFormat::HeadedImage, Program::Titlemenu, 1},
    {"button_image_2", 0x61BD02, 2404, BlockFormat::HeadedImage, Program::Titlemenu, 2},
    {"button_image_0", 0x61C670, 2404, BlockFormat::HeadedImage, Program::Titlemenu, 0},
    {"button_image_1", 0x61CFDE, 2404, BlockFormat::HeadedImage, Program::Titlemenu, 1},
};

inline constexpr std::span<const ArchiveBlock> archive_blocks() { return ARCHIVE_BLOCKS; }

// The block of that name, or nullptr.
const ArchiveBlock* find_block(std::span<const ArchiveBlock> layout, const char* name);

}  // namespace brim::archive
