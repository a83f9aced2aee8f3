#include "host/dos/machine_restore.h"

#include "host/dos/pit_one_shot.h"
#include "platform/dos/interrupt_guard.h"

namespace {

constexpr uint16_t PIC_MASK = 0x21;

uint8_t bios_video_mode() {
    uint16_t ax = 0x0F00;
    asm volatile("int $0x10" : "+a"(ax) : : "ebx", "cc");
    return static_cast<uint8_t>(ax & 0x7F);
}

FarPtr vector_slot(uint8_t number) { return FarPtr{0, static_cast<uint16_t>(number * 4)}; }

}  // namespace

void machine_state_save(MachineState& s) {
    InterruptsHeld held;
    for (uint8_t i = 0; i < HOST_HOOKED_COUNT; ++i) {
        const FarPtr slot = vector_slot(HOST_HOOKED_VECTORS[i]);
        s.vectors[i] = FarPtr{far_read16(far_add(slot, 2)), far_read16(slot)};
    }
    s.pic_mask = port_in8(PIC_MASK);
    s.video_mode = bios_video_mode();
}

void machine_state_restore(const MachineState& s) {
    {
        // Written straight into the table with the timer held off, so no interrupt finds a vector
        // half written, and no DOS call can turn interrupts on between the two words.
        InterruptsHeld held;
        pit_restore_bios_mode();
        for (uint8_t i = 0; i < HOST_HOOKED_COUNT; ++i) {
            const FarPtr slot = vector_slot(HOST_HOOKED_VECTORS[i]);
            far_write16(slot, s.vectors[i].off);
            far_write16(far_add(slot, 2), s.vectors[i].seg);
        }
        port_out8(PIC_MASK, s.pic_mask);
    }
    if (bios_video_mode() != s.video_mode) {
        uint16_t ax = s.video_mode;
        asm volatile("int $0x10" : "+a"(ax) : : "cc", "memory");
    }
}
