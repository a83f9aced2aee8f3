// PLACEHOLDER until the VGA model lands: plain memory, no latches.
#include "platform/sim/vga.h"

namespace sim {

Vga::Vga() = default;
uint8_t Vga::read_port(uint16_t) { return 0; }
void Vga::write_port(uint16_t, uint8_t) {}
uint8_t Vga::read_memory(uint16_t offset) { return planes_[0][offset]; }
void Vga::write_memory(uint16_t offset, uint8_t value) { planes_[0][offset] = value; }
void Vga::retrace_start() {}
void Vga::scan_out(Frame&) const {}
std::span<const uint8_t> Vga::plane(int index) const { return planes_[index]; }
std::span<uint8_t> Vga::plane_mut(int index) { return planes_[index]; }
uint8_t Vga::dac_entry(int index, int component) const { return dac_[index * 3 + component]; }
uint16_t Vga::latched_start_address() const { return latched_start_; }
uint8_t Vga::sequencer_reg(uint8_t index) const { return seq_[index]; }
uint8_t Vga::graphics_reg(uint8_t index) const { return gc_[index]; }
uint8_t Vga::crtc_reg(uint8_t index) const { return crtc_[index]; }

}  // namespace sim
