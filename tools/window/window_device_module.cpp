// The window device of brim itself: SDL is loaded with brim-window.so when a window is asked for.
#include <stdexcept>

#include "tools/files/bad_input.h"
#include "tools/files/brim_module.h"
#include "tools/window/window_device.h"

const BrimWindowDevice& window_device() {
    try {
        return module_table<BrimWindowDevice>("brim-window.so", "brim_window_device", BRIM_WINDOW_DEVICE_VERSION);
    } catch (const std::runtime_error& e) {
        throw BadInput("--window", e.what());
    }
}
