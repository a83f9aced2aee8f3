// FLIPPROB.COM: the frame pacing probe on DOS, started on its own (not under HOST.COM, whose frame
// clock takes the timer over). It runs the timer's channel 0 as a rate generator of 65536 ticks, the
// BIOS's own 18.2 Hz, so that the counter falls evenly through each tick; the time is the BIOS tick
// count at 0040:006C and the latched counter. Writes FLIP.BIN; exit code 0, or 1 without the file.
#include "display/pages.h"
#include "platform/dos/dos_api.h"
#include "platform/dos/video_mode.h"
#include "platform/platform.h"
#include "tests/dos/programs/pacing_probe.h"

namespace {

constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_COMMAND = 0x43;
constexpr uint16_t PIC_COMMAND = 0x20;
constexpr FarPtr BIOS_TICKS{0x0040, 0x006C};

PacingReadings g_readings;

void pit_channel0_mode(uint8_t command) {
    interrupts_off();
    port_out8(PIT_COMMAND, command);
    port_out8(PIT_CHANNEL0, 0);  // 65536
    port_out8(PIT_CHANNEL0, 0);
    interrupts_on();
}

// The ticks of a tick that has ended but whose interrupt is still waiting (interrupts off, or the
// latch came between the count's end and the interrupt) are not in the BIOS count yet: the timer's
// request bit then says so, and a counter that has just started again tells the two cases apart.
uint32_t pit_now() {
    interrupts_off();
    port_out8(PIT_COMMAND, 0x00);  // latch channel 0
    const uint8_t low = port_in8(PIT_CHANNEL0);
    const uint8_t high = port_in8(PIT_CHANNEL0);
    uint32_t ticks = uint32_t{far_read16(BIOS_TICKS)} | uint32_t{far_read16(far_add(BIOS_TICKS, 2))} << 16;
    port_out8(PIC_COMMAND, 0x0A);  // the next read of the command port gives the request register
    const uint8_t requests = port_in8(PIC_COMMAND);
    interrupts_on();
    const uint16_t into_tick = static_cast<uint16_t>(0u - (uint16_t{high} << 8 | low));
    if ((requests & 0x01) != 0 && into_tick < 0x8000) ++ticks;
    return (ticks << 16) + into_tick;
}

}  // namespace

int16_t program_main() {
    video_enter_unchained();
    pit_channel0_mode(0x34);  // channel 0, low then high byte, mode 2
    video_enter();
    pacing_probe_run(&pit_now, g_readings);
    pit_channel0_mode(0x36);  // back to the BIOS's square wave
    video_restore_text();

    const int16_t file = dos::create("FLIP.BIN");
    if (file == dos::NO_HANDLE) return 1;
    const FarPtr from{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&g_readings))};
    const bool ok = dos::write(file, from, sizeof g_readings) == sizeof g_readings;
    dos::close(file);
    return ok ? 0 : 1;
}
