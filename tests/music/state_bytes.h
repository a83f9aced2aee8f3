// A part's state as bytes and back in this process, through its visit_state list: the round trip
// the music's tests make.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sim/state_io.h"

template <typename Part>
std::vector<uint8_t> saved(Part& part) {
    sim::StateWriter w;
    part.visit_state(w);
    return w.bytes;
}

// Every byte is read: a state longer than what the part reads is a fault of the part's list.
template <typename Part>
void restore(Part& part, const std::vector<uint8_t>& state) {
    sim::StateReader r(state);
    part.visit_state(r);
    EXPECT_TRUE(r.at_end());
}
