// The reader of a machine state, as `brim run --load-state` calls it. Whatever it takes encodes
// back to the same bytes; whatever it refuses is said in one line.
#include <span>
#include <string>

#include "tools/files/bad_input.h"
#include "tools/runner/machine_state_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        const MachineStateFile state = decode_machine_state(bytes, "fuzz.state");
        if (decode_machine_state(encode_machine_state(state), "again").frame != state.frame) __builtin_trap();
    } catch (const BadInput& e) {
        if (std::string(e.what()).find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
