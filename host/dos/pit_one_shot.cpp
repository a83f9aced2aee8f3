#include "host/dos/pit_one_shot.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;
constexpr uint8_t ONE_SHOT = 0x30;  // channel 0, low then high byte, mode 0
constexpr uint32_t MIN_COUNT = 40;

uint32_t g_armed_at;  // absolute time of the last arming
uint16_t g_armed_count;

uint16_t pit_counter() {
    port_out8(PIT_COMMAND, 0x00);  // latch channel 0
    const uint8_t low = port_in8(PIT_CHANNEL0);
    const uint8_t high = port_in8(PIT_CHANNEL0);
    return static_cast<uint16_t>(high << 8 | low);
}

void load(uint16_t count) {
    port_out8(PIT_COMMAND, ONE_SHOT);
    port_out8(PIT_CHANNEL0, static_cast<uint8_t>(count));
    port_out8(PIT_CHANNEL0, static_cast<uint8_t>(count >> 8));
}

}  // namespace

void pit_start_clock() {
    load(0xFFFF);
    g_armed_at = 0;
    g_armed_count = 0xFFFF;
}

uint32_t pit_now(bool fired) {
    const uint16_t count = pit_counter();
    const uint32_t into_run = fired ? g_armed_count + uint32_t{static_cast<uint16_t>(0u - count)}
                                    : uint32_t{static_cast<uint16_t>(g_armed_count - count)};
    return g_armed_at + into_run;
}

void pit_arm(uint32_t target, bool fired) {
    const uint32_t t = pit_now(fired);
    const int32_t ahead = pit_since(target, t);
    const uint16_t count = static_cast<uint16_t>(ahead < static_cast<int32_t>(MIN_COUNT) ? MIN_COUNT
                                                 : ahead > 0xFFFF                        ? 0xFFFF
                                                                                         : ahead);
    load(count);
    g_armed_at = t;
    g_armed_count = count;
}
