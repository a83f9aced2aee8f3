// A fake host for the host link's tests: records every request as the program passed it and answers
// with what the test queued.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "hostlink/host_contract.h"
#include "platform/sim/machine.h"

struct RecordingHost : sim::Int3Service {
    std::vector<Regs> requests;
    std::function<void(Regs&)> answer = [](Regs&) {};
    void serve(Regs& r) override {
        requests.push_back(r);
        answer(r);
    }
};

// A machine with `host` behind INT 3 and the signature at the start of the handler.
struct HostedMachine {
    sim::Machine machine;
    sim::MachineScope scope{machine};
    RecordingHost host;
    static constexpr FarPtr ENTRY{0x2000, 0x0010};

    HostedMachine() {
        std::vector<uint8_t> code(256, 0x90);
        std::memcpy(code.data() + 2, HOST_SIGNATURE, HOST_SIGNATURE_LENGTH);
        machine.memory.write_block(sim::linear(ENTRY), code);
        machine.install_int3(ENTRY, &host);
    }
};
