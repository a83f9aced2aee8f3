#include "hostlink/input_state.h"

#include "hostlink/host_services.h"

FarPtr key_table;
MouseState mouse_state;

void key_table_fetch() {
    Regs r{};
    r.ax = SVC_KEY_TABLE;
    r.ds = data_segment();
    host_request(r);
    key_table = FarPtr{r.es, r.dx};
}

// Read anew at every test: the host's keyboard interrupt changes the table at any time.
bool key_down(uint8_t scan_code) { return far_read8(far_add(key_table, scan_code)) != 0; }

void mouse_poll() {
    Regs r{};
    r.ax = SVC_MOUSE;
    r.ds = data_segment();
    host_request(r);
    mouse_state.x = static_cast<int16_t>(r.cx);
    mouse_state.y = static_cast<int16_t>(r.dx);
    mouse_state.left = static_cast<int16_t>(r.bx & 1);  // the right button plays no part
}
