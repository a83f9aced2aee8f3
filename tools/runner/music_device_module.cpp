// brim's own music device: AdPlug is loaded with brim-music.so when a program first asks for music.
#include <stdexcept>

#include "tools/files/brim_module.h"
#include "tools/runner/music_device.h"

const BrimMusicDevice& music_device() {
    using Entry = const BrimMusicDevice* (*)(uint32_t);
    const auto entry = reinterpret_cast<Entry>(module_symbol("brim-music.so", "brim_music_device"));
    if (const BrimMusicDevice* device = entry(BRIM_MUSIC_DEVICE_VERSION)) return *device;
    throw std::runtime_error("brim-music.so belongs to another version of brim");
}
