#include "art/sample_blocks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/music/sample_tune.h"
#include "tools/archive/archive_builder.h"
#include "art/scene_art.h"

namespace brim::art {

namespace {

using archive::ArchiveBlock;
using archive::ArchiveError;

// The three scene blocks come from one piece of artwork; it is made once per process.
const scene::SceneArt& scene_art() {
    static const scene::SceneArt art = scene::make_scene_art();
    return art;
}

void copy_into(std::span<uint8_t> out, std::span<const uint8_t> bytes, const ArchiveBlock& block) {
    if (bytes.size() > out.size()) {
        throw ArchiveError(std::string(block.name) + ": " + std::to_string(bytes.size()) + " bytes do not fit in " +
                           std::to_string(out.size()));
    }
    std::copy(bytes.begin(), bytes.end(), out.begin());
}

void scene_picture(const ArchiveBlock& block, std::span<uint8_t> out) {
    const scene::SceneArt& art = scene_art();
    copy_into(out, art.picture.pixels(), block);
    copy_into(out.subspan(art.picture.pixels().size()), art.palette, block);
}

archive::SpriteSheetBlocks scene_sheet() {
    const scene::SceneArt& art = scene_art();
    return archive::pack_sprite_sheet(art.frames, 8 * archive::SCENE_SPRITE_COUNT, archive::SCENE_SPRITE_PIXELS_LENGTH);
}

void scene_sprite_directory(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, scene_sheet().directory, block);
}

void scene_sprite_pixels(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, scene_sheet().pixels, block);
}

void scene_music(const ArchiveBlock& block, std::span<uint8_t> out) {
    copy_into(out, music::sample_tune_block(block.length), block);
}

struct NamedGenerator {
    const char* block_name;
    BlockGenerator generate;
};

constexpr NamedGenerator GENERATORS[] = {
    {"scene_music", scene_music},
    {"scene_picture", scene_picture},
    {"scene_sprite_directory", scene_sprite_directory},
    {"scene_sprite_pixels", scene_sprite_pixels},
};

}  // namespace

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
        names.push_back(g.block_name);
    }
    return names;
}

std::vector<uint8_t> build_sample_archive_image() {
    return archive::build_archive_image(archive::archive_blocks(), [](const ArchiveBlock& block, std::span<uint8_t> out) {
        if (const BlockGenerator generate = sample_generator(block.name)) {
            generate(block, out);
        }
    });
}

}  // namespace brim::art
