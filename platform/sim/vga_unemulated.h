// Register state that the model keeps, so a program reads back what it wrote, but does not act
// on: chain-4 and odd/even addressing, the shift modes, word and double-word addressing, line
// compare, other timings, screen-off, the Attribute Controller. A card would show something else
// than the model's unchained 256-colour picture, so a value that leaves that mode's is refused as
// a machine fault, at the write that makes it.
#pragma once

#include <stdint.h>

namespace sim::vga {

enum class Block : uint8_t { Sequencer, Graphics, Crtc, Attribute };

// Throws MachineFault when `stored`, the value register `index` of `block` holds after a write
// through `port`, differs from the unchained 256-colour mode in a field the model does not emulate.
void refuse_unemulated(Block block, uint8_t index, uint8_t stored, uint16_t port);

// Throws MachineFault for an Attribute Controller index that turns the screen off.
void refuse_attribute_index(uint8_t index, uint16_t port);

}  // namespace sim::vga
