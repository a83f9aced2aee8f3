// The music device on the host's music player.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <new>
#include <vector>

#include "host/music/music_player.h"
#include "platform/sim/state_io.h"
#include "tools/files/module_error.h"
#include "tools/runner/music_device.h"

struct BrimMusic {
    brim::music::MusicPlayer player;
    std::vector<int16_t> samples;  // kept between calls: a render is one frame's worth
};

namespace {

// Catches everything, a failed allocation included, because no exception may cross the C table;
// the caller sees nullptr and finds the reason in `error`.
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

// The samples passed to `take` lie in the player's own buffer, which the next render clears and
// fills again, so `take` has to copy what it wants to keep.
void render(BrimMusic* m, double seconds, BrimMusicTake take, void* to) {
    m->samples.clear();
    m->player.render(seconds, m->samples);
    take(to, m->samples.data(), m->samples.size());
}

void registers(BrimMusic* m, uint8_t* out) {
    const uint8_t* r = m->player.opl_registers();
    std::copy(r, r + 256, out);
}

std::vector<uint8_t> state_of(brim::music::MusicPlayer& player) {
    sim::StateWriter w;
    player.visit_state(w);
    // `bytes` is a member of `w`, not a local variable itself, so without the move the return
    // would copy the whole state.
    return std::move(w.bytes);
}

void put_state(brim::music::MusicPlayer& player, const uint8_t* state, size_t size) {
    sim::StateReader r({state, size});
    player.visit_state(r);
    // By now the fields have gone into the player, so a throw here leaves it changed; restore()
    // relies on its earlier copy to undo that.
    if (!r.at_end()) throw std::runtime_error("a music state goes on past its last field");
}

int save(BrimMusic* m, BrimMusicTakeBytes take, void* to, char* error, size_t error_size) {
    try {
        const std::vector<uint8_t> state = state_of(m->player);
        take(to, state.data(), state.size());
        return 1;
    } catch (...) {
        put_module_error(error, error_size, "the music player's state: ");
        return 0;
    }
}

// Copies the present state before touching the player, since a broken state may fail after some
// fields are already read in. If the copy itself fails, nothing has changed yet and the call just
// reports it.
int restore(BrimMusic* m, const uint8_t* state, size_t size, char* error, size_t error_size) {
    std::vector<uint8_t> before;
    try {
        before = state_of(m->player);
    } catch (...) {
        put_module_error(error, error_size, "the music player's state: ");
        return 0;
    }
    try {
        put_state(m->player, state, size);
        return 1;
    } catch (...) {
        put_module_error(error, error_size, "the music player's state: ");
    }
    // The player's own state a moment ago goes back as it came; if even that fails the player
    // cannot be trusted to play on.
    try {
        put_state(m->player, before.data(), before.size());
    } catch (...) {
        std::abort();
    }
    return 0;
}

// Filled by position, so the order here must follow the fields of BrimMusicDevice.
constexpr BrimMusicDevice ADPLUG_DEVICE{BRIM_MUSIC_DEVICE_VERSION, create, destroy, load, start, stop, render,
                                        registers, save, restore};

}  // namespace

// C linkage and default visibility keep the plain name brim_music_device findable when the module
// is loaded at run time.
extern "C" __attribute__((visibility("default"))) const BrimMusicDevice* brim_music_device(uint32_t version) {
    return version == BRIM_MUSIC_DEVICE_VERSION ? &ADPLUG_DEVICE : nullptr;
}
