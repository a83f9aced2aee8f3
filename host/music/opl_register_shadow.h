// The chip the player plays on, with a copy of every register as last written beside it: what an
// inspector shows of the voices sounding. Every call goes on to the emulator as it came, so the
// samples are the emulator's own.
#pragma once

#include <adplug/opl.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/sim/state_io.h"

namespace brim::music {

class OplRegisterShadow final : public Copl {
public:
    explicit OplRegisterShadow(std::unique_ptr<Copl> chip) : chip_(std::move(chip)) {}

    void write(int reg, int val) override {
        registers_[static_cast<size_t>((currChip & 1) << 8 | (reg & 0xFF))] = static_cast<uint8_t>(val);
        chip_->write(reg, val);
    }
    void setchip(int n) override {
        Copl::setchip(n);
        chip_->setchip(n);
    }
    int getchip() override { return chip_->getchip(); }
    void init() override {
        registers_.fill(0);
        chip_->init();
    }
    void update(short* buf, int samples) override { chip_->update(buf, samples); }

    // Chip 0's 256 registers (an OPL2 piece plays on that one).
    const uint8_t* registers() const { return registers_.data(); }

    // The copy and the chip selected; the chip behind keeps its own state.
    void visit_state(sim::StateIo& io) {
        io.array(registers_);
        io.value(currChip);
        io.value(currType);
    }

private:
    std::unique_ptr<Copl> chip_;
    std::array<uint8_t, 512> registers_{};
};

}  // namespace brim::music
