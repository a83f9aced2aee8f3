/*
 * Generates the contents of the archive's blocks from the sample art and tune, and builds a whole
 * archive image from them. build_sample_archive_image hands over a callback that looks a block up
 * by name in GENERATORS and lets the generator it finds fill the block's bytes. The artwork is
 * made on first use and kept in function-local statics, and the generators write through
 * copy_into, which checks the size. Generators shared by several blocks tell them apart by
 * block.index.
 */
#include "art/sample_blocks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "archive/archive_builder.h"
#include "archive/image_codecs.h"
#include "art/animscene/sample_tune.h"
#include "art/animscene/scene_art.h"
#include "art/titlemenu/title_art.h"

namespace brim::art {

namespace {

using archive::ArchiveBlock;
using archive::ArchiveError;

// The three scene blocks come from one piece of artwork; it is made once per process.
const animscene::SceneArt& scene_art() {
    // Initialised once even if several threads call; if make_scene_art throws, the next call tries
    // again.
    static const animscene::SceneArt art = animscene::make_scene_art();
    return art;
}

// Input shorter than the block is accepted, and the rest of out keeps what it held.
void copy_into(std::span<uint8_t> out, std::span<const uint8_t> bytes, const ArchiveBlock& block) {
    if (bytes.size() > out.size()) {
        throw ArchiveError(std::string(block.name) + ": " + std::to_string(bytes.size()) + " bytes do not fit in " +
                           std::to_string(out.size()));
    }
    std::copy(bytes.begin(), bytes.end(), out.begin());
}

void scene_picture(const ArchiveBlock& block, std::span<uint8_t> out) {
    const animscene::SceneArt& art = scene_art();
    copy_into(out, art.picture.pixels(), block);
    // The palette follows the pixels directly. The pixels have to be copied first: that call
    // throws if they do not fit, so the subspan never starts past the end of out.
    copy_into(out.subspan(art.picture.pixels().size()), art.palette, block);
}

// Packs anew on each call and returns by value; the callers' temporary lives until copy_into has
// returned, so the bytes it reads stay valid.
archive::SpriteSheetBlocks scene_sheet() {
    const animscene::SceneArt& art = scene_art();
    return archive::pack_sprite_sheet(art.frames, 8 * archive::SCENE_SPRITE_COUNT, archive::SCENE_SPRITE_PIXELS_LENGTH);
}

void scene_sprite_directory(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, scene_sheet().directory, block);
}

void scene_sprite_pixels(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, scene_sheet().pixels, block);
}

void scene_music(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, animscene::sample_tune_block(block.length), block);
}

// The title menu's blocks come from one piece of artwork too.
const titlemenu::TitleArt& title_art() {
    static const titlemenu::TitleArt art = titlemenu::make_title_art();
    return art;
}

void menu_palette(const ArchiveBlock& block, std::span<uint8_t> out) { copy_into(out, title_art().palette, block); }

void title_picture(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, title_art().picture.pixels(), block);
}

// One packing serves 22 blocks: the directory, the 20 intro frames and the menu pixels.
const titlemenu::TitleSheetBlocks& title_sheet() {
    static const titlemenu::TitleSheetBlocks sheet = titlemenu::pack_title_sheet(title_art().frames);
    return sheet;
}

void menu_sprite_directory(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, title_sheet().directory, block);
}

// Intro frame i's block holds the pixels of sprite frame i.
void intro_frame(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, title_sheet().intro_blocks.at(block.index), block);
}

void menu_sprite_pixels(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, title_sheet().menu_block, block);
}

void headed_image(const ArchiveBlock& block, std::span<uint8_t> out, const Canvas& c) {
    copy_into(out, archive::headed_image_block(c.width(), c.height(), c.pixels()), block);
}

void button_image(const ArchiveBlock& block, std::span<uint8_t> out) {
    headed_image(block, out, title_art().buttons.at(block.index));
}

// Info image 1 belongs to button 1, info image 2 to button 2.
void info_image(const ArchiveBlock& block, std::span<uint8_t> out) {
    // Info images count from 1, so block index 1 takes element 0; buttons and intro frames use
    // their index as it is.
    headed_image(block, out, title_art().info_screens.at(block.index - 1u));
}

struct NamedGenerator {
    const char* block_name;
    BlockGenerator generate;
};

// The names have to match the archive's block names exactly, and a name listed twice would use its
// first entry. A new block needs an entry here, or it gets no sample content.
constexpr NamedGenerator GENERATORS[] = {
    {"menu_palette", menu_palette},
    {"title_picture", title_picture},
    {"menu_sprite_directory", menu_sprite_directory},
    {"menu_sprite_pixels", menu_sprite_pixels},
    {"intro_frame_00", intro_frame}, {"intro_frame_01", intro_frame}, {"intro_frame_02", intro_frame},
    {"intro_frame_03", intro_frame}, {"intro_frame_04", intro_frame}, {"intro_frame_05", intro_frame},
    {"intro_frame_06", intro_frame}, {"intro_frame_07", intro_frame}, {"intro_frame_08", intro_frame},
    {"intro_frame_09", intro_frame}, {"intro_frame_10", intro_frame}, {"intro_frame_11", intro_frame},
    {"intro_frame_12", intro_frame}, {"intro_frame_13", intro_frame}, {"intro_frame_14", intro_frame},
    {"intro_frame_15", intro_frame}, {"intro_frame_16", intro_frame}, {"intro_frame_17", intro_frame},
    {"intro_frame_18", intro_frame}, {"intro_frame_19", intro_frame},
    {"button_image_0", button_image}, {"button_image_1", button_image}, {"button_image_2", button_image},
    {"info_image_1", info_image}, {"info_image_2", info_image},
    {"scene_music", scene_music},
    {"scene_picture", scene_picture},
    {"scene_sprite_directory", scene_sprite_directory},
    {"scene_sprite_pixels", scene_sprite_pixels},
};

}  // namespace

// Returns null for a name that is not in the table; block_name itself must not be null, as strcmp
// reads it.
BlockGenerator sample_generator(const char* block_name) {
    for (const NamedGenerator& g : GENERATORS) {
        if (std::strcmp(g.block_name, block_name) == 0) {
            return g.generate;
        }
    }
    return nullptr;
}

std::vector<const char*> sample_generator_names() {
    std::vector<const char*> names;
    for (const NamedGenerator& g : GENERATORS) {
        // The pointers go to string literals, so they stay valid for the whole run.
        names.push_back(g.block_name);
    }
    return names;
}

std::vector<uint8_t> build_sample_archive_image() {
    return archive::build_archive_image(archive::archive_blocks(), [](const ArchiveBlock& block, std::span<uint8_t> out) {
        // A block without a generator is no error: its bytes stay as the builder passed them.
        if (const BlockGenerator generate = sample_generator(block.name)) {
            generate(block, out);
        }
    });
}

}  // namespace brim::art
