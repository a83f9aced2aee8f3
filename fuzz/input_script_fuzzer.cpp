// The input script parser, as `brim run --input` and `brim dos run --input` call it. Whatever it
// accepts keeps its frames within the bound and its events in frame order; whatever it refuses is
// said in one line.
#include <sstream>

#include "host/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const InputScript script = parse_input_script(in, "fuzz.txt");
        uint64_t last = 0;
        for (const InputEvent& e : script.events) {
            if (e.frame > SCRIPT_FRAME_MAX || e.frame < last) __builtin_trap();
            last = e.frame;
        }
    } catch (const InputScriptError& e) {
        if (std::string(e.what()).find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
