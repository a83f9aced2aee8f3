// The music device on the host's music player.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <vector>

#include "host/music/music_player.h"
#include "tools/files/module_error.h"
#include "tools/runner/music_device.h"

struct BrimMusic {
    brim::music::MusicPlayer player;
    std::vector<int16_t> samples;  // kept between calls: a render is one frame's worth
};

namespace {

BrimMusic* create(char* error, size_t error_size) {
    try {
        return new BrimMusic;
    } catch (...) {
        put_module_error(error, error_size, "no music player: ");
        return nullptr;
    }
}

void destroy(BrimMusic* m) { delete m; }

int load(BrimMusic* m, const uint8_t* block, size_t size) { return m->player.load({block, size}) ? 1 : 0; }

void start(BrimMusic* m) { m->player.start(); }

void stop(BrimMusic* m) { m->player.stop(); }

void render(BrimMusic* m, double seconds, BrimMusicTake take, void* to) {
    m->samples.clear();
    m->player.render(seconds, m->samples);
    take(to, m->samples.data(), m->samples.size());
}

void registers(BrimMusic* m, uint8_t* out) {
    const uint8_t* r = m->player.opl_registers();
    std::copy(r, r + 256, out);
}

constexpr BrimMusicDevice ADPLUG_DEVICE{BRIM_MUSIC_DEVICE_VERSION, create, destroy, load, start, stop, render,
                                        registers};

}  // namespace

extern "C" __attribute__((visibility("default"))) const BrimMusicDevice* brim_music_device(uint32_t version) {
    return version == BRIM_MUSIC_DEVICE_VERSION ? &ADPLUG_DEVICE : nullptr;
}
