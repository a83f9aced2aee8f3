// STATEDMP.COM FILE: what a program leaves behind in the machine, written to FILE for comparison
// before and after a host run: the interrupt vectors 0 to 0x24 (148 bytes, as in the table), the
// PIC's mask, the read-back status of PIT channel 0 (its mode and access), the highest high byte
// its counter showed over two BIOS ticks (0xFF for the BIOS's divisor of 65536), and the video mode.
// Exit code 0, or 1 when the file could not be written.
#include "platform/dos/dos_api.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t COMMAND_TAIL = 0x80;
constexpr uint16_t VECTOR_BYTES = 0x25 * 4;
constexpr uint32_t SAMPLES_MAX = 400000;  // a PIT that no longer ticks the BIOS does not hang us

uint8_t g_state[VECTOR_BYTES + 4];

uint8_t pit_status() {
    port_out8(0x43, 0xE2);  // read-back: status of channel 0, count not latched
    return port_in8(0x40);
}

uint8_t pit_highest_high_byte() {
    const FarPtr ticks{0x40, 0x6C};
    uint8_t highest = 0;
    uint16_t last = far_read16(ticks);
    int changes = 0;
    for (uint32_t i = 0; i < SAMPLES_MAX && changes < 2; ++i) {
        port_out8(0x43, 0x00);  // latch channel 0
        (void)port_in8(0x40);
        const uint8_t high = port_in8(0x40);
        if (high > highest) highest = high;
        const uint16_t now = far_read16(ticks);
        if (now != last) {
            last = now;
            ++changes;
        }
    }
    return highest;
}

uint8_t video_mode() {
    uint16_t ax = 0x0F00;
    asm volatile("int $0x10" : "+a"(ax) : : "ebx", "cc");
    return static_cast<uint8_t>(ax & 0x7F);
}

}  // namespace

int16_t program_main() {
    char name[64];
    const uint8_t length = far_read8(FarPtr{data_segment(), COMMAND_TAIL});
    uint8_t n = 0;
    for (uint8_t i = 0; i < length && n + 1u < sizeof name; ++i) {
        const char c = static_cast<char>(far_read8(FarPtr{data_segment(), static_cast<uint16_t>(COMMAND_TAIL + 1 + i)}));
        if (c != ' ' && c != '\r') name[n++] = c;
    }
    name[n] = 0;
    if (n == 0) return 1;

    interrupts_off();
    for (uint16_t i = 0; i < VECTOR_BYTES; ++i) g_state[i] = far_read8(FarPtr{0, i});
    g_state[VECTOR_BYTES] = port_in8(0x21);
    g_state[VECTOR_BYTES + 1] = pit_status();
    interrupts_on();
    g_state[VECTOR_BYTES + 2] = pit_highest_high_byte();
    g_state[VECTOR_BYTES + 3] = video_mode();

    const int16_t file = dos::create(name);
    if (file == dos::NO_HANDLE) return 1;
    const FarPtr state{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_state))};
    const bool ok = dos::write(file, state, sizeof g_state) == sizeof g_state;
    dos::close(file);
    return ok ? 0 : 1;
}
