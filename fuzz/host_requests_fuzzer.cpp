// The host's request handling: register sets, 16 bytes each, through the service core of the
// simulated host against the bounds-checked machine. A request the host refuses is a machine
// fault; anything else (a crash, a sanitizer report, a write the machine did not check) is a bug.
//
// The program's callbacks are one far procedure of the fuzzer's, registered in the host's table
// as a program registers its own, whose results the input chooses: so the host's writes to the
// addresses a callback gives (the 16-byte player state, the 3,600-byte music copy) are fuzzed too.
// The input's first byte says how many 32-bit results follow (1 to 16), given out in turn.
#include <stdint.h>

#include <cstring>
#include <numeric>

#include "host/sim/player_music.h"
#include "host/sim/sim_host.h"
#include "platform/sim/fault.h"
#include "platform/sim/machine.h"

namespace {

uint32_t g_results[16];
size_t g_result_count = 0;
size_t g_next_result = 0;

uint32_t fuzzed_callback() { return g_results[g_next_result++ % g_result_count]; }

void put16(sim::Machine& machine, FarPtr at, uint16_t v) { machine.memory.write16(sim::linear(at), v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    g_result_count = data[0] % 16 + 1;
    if (size < 1 + 4 * g_result_count) return 0;
    std::memcpy(g_results, data + 1, 4 * g_result_count);
    g_next_result = 0;
    data += 1 + 4 * g_result_count;
    size -= 1 + 4 * g_result_count;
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
    // As a program's registration does: its DS, then the block request and the no-op callback.
    const FarPtr callback = machine.far_proc_address(&fuzzed_callback);
    put16(machine, far_add(sim::HOST_CALLBACK_TABLE, 2), sim::PROGRAM_SEGMENT);
    for (uint16_t slot : {uint16_t{4}, uint16_t{8}}) {
        put16(machine, far_add(sim::HOST_CALLBACK_TABLE, slot), callback.off);
        put16(machine, far_add(sim::HOST_CALLBACK_TABLE, static_cast<uint16_t>(slot + 2)), callback.seg);
    }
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
