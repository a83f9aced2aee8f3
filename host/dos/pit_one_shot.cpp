#include "host/dos/pit_one_shot.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;
constexpr uint8_t ONE_SHOT = 0x30;  // channel 0, low then high byte, mode 0
constexpr uint8_t BIOS_MODE = 0x36;  // channel 0, low then high byte, mode 3
constexpr uint32_t MIN_COUNT = 40;
constexpr uint16_t LONG_RUN = 0xFFFF;

uint32_t g_armed_at;  // absolute time of the last arming
uint16_t g_armed_count;
bool g_fired;         // the last run has ended
bool g_holds_at_zero; // the counter stops at 0 (pit_one_shot.h)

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

void start_run(uint32_t at, uint16_t count) {
    load(count);
    g_armed_at = at;
    g_armed_count = count;
    g_fired = false;
}

}  // namespace

void pit_start_clock() { start_run(0, LONG_RUN); }

void pit_check_begin() { load(1); }

// A frame after a count of 1, a counter that counts on reads some 17,000 ticks below 0x10000.
void pit_check_end() { g_holds_at_zero = pit_counter() == 0; }

void pit_fired() {
    g_fired = true;
    // The run ended at its terminal count; how long ago, a held counter cannot say.
    if (g_holds_at_zero) start_run(g_armed_at + g_armed_count, LONG_RUN);
}

uint32_t pit_now() {
    const uint16_t count = pit_counter();
    const uint32_t into_run = g_fired ? g_armed_count + uint32_t{static_cast<uint16_t>(0u - count)}
                                      : uint32_t{static_cast<uint16_t>(g_armed_count - count)};
    return g_armed_at + into_run;
}

void pit_arm(uint32_t target) {
    const uint32_t t = pit_now();
    const int32_t ahead = pit_since(target, t);
    start_run(t, static_cast<uint16_t>(ahead < static_cast<int32_t>(MIN_COUNT) ? MIN_COUNT
                                       : ahead > 0xFFFF                        ? 0xFFFF
                                                                               : ahead));
}

void pit_restore_bios_mode() {
    port_out8(PIT_COMMAND, BIOS_MODE);
    port_out8(PIT_CHANNEL0, 0);  // a count of 0 is 65536
    port_out8(PIT_CHANNEL0, 0);
}
