// AdPlug's Nuked OPL3 emulator with its chip held here rather than behind AdPlug's own CNemuopl,
// whose chip is out of reach: so that a player's state can be kept and put back. Each call is
// CNemuopl's, one for one, so the samples are the same to the bit.
#pragma once

#include <adplug/opl.h>

extern "C" {
#include <adplug/nukedopl.h>
}

namespace sim {
class StateIo;
}

namespace brim::music {

class NukedOpl final : public Copl {
public:
    explicit NukedOpl(int rate);
    // The chip points into itself: a copy would point into the original.
    NukedOpl(const NukedOpl&) = delete;
    NukedOpl& operator=(const NukedOpl&) = delete;

    void write(int reg, int val) override;
    void init() override;
    void update(short* buf, int samples) override;

    // The chip as it stands, its bytes whole. Loading takes only a state this same object saved
    // (std::runtime_error otherwise): every pointer in the chip points into the chip itself (its
    // slots, its channels, its zero modulator), so its bytes put back here make the same chip, and
    // put into another object they would point into this one.
    void visit_state(sim::StateIo& io);

private:
    opl3_chip chip_;
    int rate_;
};

}  // namespace brim::music
