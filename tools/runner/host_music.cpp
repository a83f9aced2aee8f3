/*
 * Passes the program's music calls and the host's requests for samples to one player behind the
 * device table. Calls that need the player get it from player(), which makes it on first use. Both
 * ways of rendering go through advance(), which moves the shared time rendered_ forward. music_
 * says that a player exists, made_ that the run has reached the point of asking for it, and after
 * a restore the two can differ.
 */
#include "tools/runner/host_music.h"

#include <stdexcept>

#include "host/music/imf_block.h"
#include "tools/files/module_error.h"

namespace {
// A player's state: its piece (at most 64 KB) and the chip (about 20 KB), with room to spare.
constexpr size_t MAX_PLAYER_STATE_BYTES = size_t{1} << 20;
}  // namespace

HostMusic::~HostMusic() {
    if (music_) device_->destroy(music_);
}

BrimMusic* HostMusic::player() {
    if (!music_) {
        device_ = &music_device();
        char error[256] = "";
        music_ = device_->create(error, sizeof error);
        if (!music_) throw_module_error(error);
        // Taken before any piece is loaded, so that visit_state() can later bring this player back
        // to its beginning.
        fresh_ = player_state();
    }
    made_ = true;
    return music_;
}

bool HostMusic::load(std::span<const uint8_t> block) {
    // Answers from the block alone, so an unheard run gets its yes or no without a player being
    // made.
    if (!heard_) return brim::music::imf_commands(block).has_value();
    BrimMusic* m = player();
    return device_->load(m, block.data(), block.size()) != 0;
}

void HostMusic::play() {
    if (!heard_) return;
    BrimMusic* m = player();
    device_->start(m);
}

void HostMusic::stop() {
    if (!heard_) return;
    BrimMusic* m = player();
    device_->stop(m);
}

void HostMusic::advance(double seconds, std::vector<int16_t>& out) {
    if (!heard_) throw std::logic_error("HostMusic: the music is not heard in this run");
    BrimMusic* m = player();
    // The device takes a duration, not a time: with rendered_ at 1.5 and `seconds` at 2.0 it
    // renders 0.5 seconds.
    device_->render(
        m, seconds - rendered_,
        [](void* to, const int16_t* samples, size_t count) {
            auto& into = *static_cast<std::vector<int16_t>*>(to);
            into.insert(into.end(), samples, samples + count);
        },
        &out);
    // An earlier time must not pull rendered_ back, or the next call would render the same stretch
    // twice.
    if (seconds > rendered_) rendered_ = seconds;
}

void HostMusic::render_until(double seconds, std::vector<int16_t>& out) {
    const size_t before = out.size();
    advance(seconds, out);
    // `out` may already hold samples from before: if it had 100 and now has 140, the listener gets
    // the last 40.
    if (listener_) listener_(std::span<const int16_t>(out).subspan(before));
}

void HostMusic::skip_until(double seconds) {
    advance(seconds, skipped_);
    skipped_.clear();
}

std::optional<std::array<uint8_t, 256>> HostMusic::opl_registers() const {
    if (!made_) return std::nullopt;
    std::array<uint8_t, 256> r{};
    device_->registers(music_, r.data());
    return r;
}

std::vector<uint8_t> HostMusic::player_state() {
    std::vector<uint8_t> state;
    char error[256] = "";
    const int saved = device_->save(
        music_,
        [](void* to, const uint8_t* bytes, size_t count) {
            auto& into = *static_cast<std::vector<uint8_t>*>(to);
            into.assign(bytes, bytes + count);
        },
        &state, error, sizeof error);
    if (!saved) throw_module_error(error);
    return state;
}

void HostMusic::restore_player(const std::vector<uint8_t>& state) {
    char error[256] = "";
    if (!device_->restore(music_, state.data(), state.size(), error, sizeof error)) throw_module_error(error);
}

void HostMusic::visit_state(sim::StateIo& io) {
    bool made = made_;
    double rendered = rendered_;
    std::vector<uint8_t> state;
    // The player's bytes are fetched before the first field is written, so a failed save throws
    // with `io` still untouched by this method.
    if (!io.loading() && made_) state = player_state();
    io.flag(made);
    io.value(rendered);
    if (made) io.vector(state, MAX_PLAYER_STATE_BYTES);
    if (!io.loading()) return;
    // The player is restored before made_ and rendered_ are assigned, so a state that is refused
    // leaves both as they were.
    if (made) {
        if (!music_) throw std::runtime_error("a music state of a player this run never made");
        restore_player(state);
    } else if (music_) {
        // The state dates from before the first music call, but the player cannot be unmade; it
        // gets its first state back instead.
        restore_player(fresh_);
    }
    made_ = made;
    rendered_ = rendered;
}
