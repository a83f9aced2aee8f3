/*
 * Checks, for a table of strings, exactly what print_message leaves in the simulated machine's
 * output.
 */
#include <gtest/gtest.h>

#include "hostlink/program_frame.h"
#include "platform/sim/machine.h"

namespace {

struct MessageCase {
    const char* text;
    const char* output;
};

class PrintMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PrintMessage, AddsACarriageReturnAfterEveryLineFeedOnly) {
    sim::Machine m;
    sim::MachineScope scope(m);
    print_message(GetParam().text);
    EXPECT_EQ(m.output(), GetParam().output);
}

// Two line feeds in a row each get their own carriage return, and one already in the text passes
// through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, PrintMessage,
                         ::testing::Values(MessageCase{"", ""}, MessageCase{"abc", "abc"},
                                           MessageCase{"a\nb\n", "a\n\rb\n\r"}, MessageCase{"\n\n", "\n\r\n\r"},
                                           MessageCase{"x\ry", "x\ry"}));

}  // namespace
