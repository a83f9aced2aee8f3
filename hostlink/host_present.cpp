#include "hostlink/host_services.h"

int16_t host_present() {
    const FarPtr entry = dos_get_vector(3);
    // Every start position is tried in turn, even inside a partial match: a handler may hold the
    // first characters of the signature right before the whole of it.
    for (uint16_t start = 0; start < 256; ++start) {
        const FarPtr at = far_add(entry, start);
        uint16_t i = 0;
        while (HOST_SIGNATURE[i] != 0 && far_read8(far_add(at, i)) == static_cast<uint8_t>(HOST_SIGNATURE[i])) ++i;
        if (HOST_SIGNATURE[i] == 0) return -1;
    }
    return 0;
}
