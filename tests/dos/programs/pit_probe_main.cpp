// PITPROBE.COM: whether PIT channel 0 in mode 0 (interrupt on terminal count) goes on counting past
// 0, as an 8253/8254 does (it wraps to 0xFFFF and counts down from there), which HOST.COM's frame
// clock reads its time from. With interrupts off it loads a count of PIT_PROBE_COUNT at a vertical
// retrace start and latches the counter at once and then at each of the next three retrace starts
// (a frame, about 17,000 ticks, apart, timed by the display, not the PIT), and writes the four
// readings to PIT.BIN, low byte first. On a PIT that counts on, each reading is about a frame's
// ticks below the one before, modulo 65536.
// Exit code 0, or 1 when the file could not be written.
#include "platform/dos/dos_api.h"
#include "platform/platform.h"
#include "tests/dos/programs/pit_probe.h"
#include "platform/vga_ports.h"

namespace {

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;

uint16_t g_readings[PIT_PROBE_READINGS];

uint16_t counter() {
    port_out8(PIT_COMMAND, 0x00);  // latch channel 0
    const uint8_t low = port_in8(PIT_CHANNEL0);
    const uint8_t high = port_in8(PIT_CHANNEL0);
    return static_cast<uint16_t>(high << 8 | low);
}

void next_retrace_start() {
    while (port_in8(INPUT_STATUS_1) & STATUS_RETRACE) {
    }
    while (!(port_in8(INPUT_STATUS_1) & STATUS_RETRACE)) {
    }
}

}  // namespace

int16_t program_main() {
    interrupts_off();
    next_retrace_start();
    port_out8(PIT_COMMAND, 0x30);  // channel 0, low then high byte, mode 0
    port_out8(PIT_CHANNEL0, static_cast<uint8_t>(PIT_PROBE_COUNT));
    port_out8(PIT_CHANNEL0, static_cast<uint8_t>(PIT_PROBE_COUNT >> 8));
    g_readings[0] = counter();
    for (uint16_t i = 1; i < PIT_PROBE_READINGS; ++i) {
        next_retrace_start();
        g_readings[i] = counter();
    }
    // Back to the BIOS's square wave of 65536 ticks; the terminal count's interrupt, still pending,
    // gives the BIOS one early tick.
    port_out8(PIT_COMMAND, 0x36);
    port_out8(PIT_CHANNEL0, 0);
    port_out8(PIT_CHANNEL0, 0);
    interrupts_on();

    const int16_t file = dos::create("PIT.BIN");
    if (file == dos::NO_HANDLE) return 1;
    const uint16_t bytes = sizeof g_readings;
    const uint16_t wrote =
        dos::write(file, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_readings))}, bytes);
    dos::close(file);
    return wrote == bytes ? 0 : 1;
}
