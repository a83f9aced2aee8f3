// The window device linked into the program (the tests): SDL is this process's own.
#include "tools/window/window_device.h"

const BrimWindowDevice& window_device() { return *brim_window_device(BRIM_WINDOW_DEVICE_VERSION); }
