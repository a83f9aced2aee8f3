// The window device of brim itself: SDL is loaded with brim-window.so when a window is asked for.
#include <exception>

#include "tools/files/bad_input.h"
#include "tools/files/brim_module.h"
#include "tools/window/window_device.h"

const BrimWindowDevice& window_device() {
    using Entry = const BrimWindowDevice* (*)(uint32_t);
    try {
        const auto entry = reinterpret_cast<Entry>(module_symbol("brim-window.so", "brim_window_device"));
        if (const BrimWindowDevice* device = entry(BRIM_WINDOW_DEVICE_VERSION)) return *device;
        throw BadInput("--window", "brim-window.so belongs to another version of brim");
    } catch (const BadInput&) {
        throw;
    } catch (const std::exception& e) {
        throw BadInput("--window", e.what());
    }
}
