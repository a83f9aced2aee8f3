// The host's request handling: register sets, 16 bytes each, through the service core of the
// simulated host against the bounds-checked machine. A request the host refuses is a machine
// fault; anything else (a crash, a sanitizer report, a write the machine did not check) is a bug.
#include <stdint.h>

#include <cstring>
#include <numeric>

#include "host/sim/player_music.h"
#include "host/sim/sim_host.h"
#include "platform/sim/fault.h"
#include "platform/sim/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::Machine machine;
    sim::MachineScope scope(machine);
    sim::PlayerMusic player;
    sim::SimHostOptions o;
    o.archive.resize(0x12000);  // more than a segment, so reads cross 64 KB
    std::iota(o.archive.begin(), o.archive.end(), uint8_t{0});
    o.music = &player;
    o.trace = [](std::string_view) {};
    o.fail_open = {0x100};
    sim::SimHost host(machine, std::move(o));
    for (size_t at = 0; at + 16 <= size; at += 16) {
        Regs r{};
        static_assert(sizeof r == 16);
        std::memcpy(&r, data + at, sizeof r);
        try {
            host.serve(r);
        } catch (const sim::MachineFault&) {
        }
    }
    return 0;
}
