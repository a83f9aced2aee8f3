// What the programs told an inspector through the seam's inspect_note: the last composed frame's
// restores and draws, and the fade under way. Bookkeeping of the simulator, no part of the PC.
#pragma once

#include <stdint.h>

#include <vector>

#include "platform/platform.h"

namespace sim {

struct NotedRect {
    int16_t x, y, w, h;
};

struct InspectorNotes {
    // The last sprite_list_render: its page state, what it restored and what it drew, in order.
    bool composed = false;
    uint16_t page_state = 0;
    std::vector<NotedRect> restored;
    std::vector<int16_t> drawn;
    // The fade under way: its kind (0 none) and the step last put in the DAC.
    uint8_t fade_kind = 0;
    int16_t fade_step = 0;

    void note(InspectNote what, int16_t a, int16_t b, int16_t c, int16_t d) {
        switch (what) {
        case InspectNote::ComposeBegin:
            composed = true;
            page_state = static_cast<uint16_t>(a);
            restored.clear();
            drawn.clear();
            return;
        case InspectNote::ComposeRestore: restored.push_back(NotedRect{a, b, c, d}); return;
        case InspectNote::ComposeDraw: drawn.push_back(a); return;
        case InspectNote::FadeStep:
            fade_kind = static_cast<uint8_t>(a);
            fade_step = b;
            return;
        case InspectNote::FadeEnd: fade_kind = 0; return;
        }
    }
};

}  // namespace sim
