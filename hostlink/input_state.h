// Keyboard and mouse state, both owned by the host: the KeyTable is read byte by byte through its
// far address, the mouse is polled with one request.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_ENTER = 0x1C;

struct MouseState {
    int16_t x;
    int16_t y;
    int16_t left;  // 1 while the left button is down
};

extern FarPtr key_table;
extern MouseState mouse_state;

void key_table_fetch();
bool key_down(uint8_t scan_code);
void mouse_poll();
