#include "tools/runner/host_music.h"

#include <stdexcept>

#include "host/music/imf_block.h"
#include "tools/files/module_error.h"

HostMusic::~HostMusic() {
    if (music_) device_->destroy(music_);
}

BrimMusic* HostMusic::player() {
    if (!music_) {
        device_ = &music_device();
        char error[256] = "";
        music_ = device_->create(error, sizeof error);
        if (!music_) throw_module_error(error);
    }
    return music_;
}

bool HostMusic::load(std::span<const uint8_t> block) {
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

void HostMusic::render(double seconds, std::vector<int16_t>& out) {
    if (!heard_) throw std::logic_error("HostMusic::render: the music is not heard in this run");
    BrimMusic* m = player();
    const size_t before = out.size();
    device_->render(
        m, seconds,
        [](void* to, const int16_t* samples, size_t count) {
            auto& into = *static_cast<std::vector<int16_t>*>(to);
            into.insert(into.end(), samples, samples + count);
        },
        &out);
    if (listener_) listener_(std::span<const int16_t>(out).subspan(before));
}

std::optional<std::array<uint8_t, 256>> HostMusic::opl_registers() const {
    if (!music_) return std::nullopt;
    std::array<uint8_t, 256> r{};
    device_->registers(music_, r.data());
    return r;
}
