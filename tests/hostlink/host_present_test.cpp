#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hostlink/host_services.h"
#include "platform/sim/machine.h"

namespace {

constexpr FarPtr HANDLER{0x2345, 0x0100};

struct SignatureCase {
    const char* name;
    uint16_t at;       // where in the handler the text begins
    std::string text;  // written there, the rest of the window is 0x90
    int16_t expected;
};

class HostPresent : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(HostPresent, FindsTheSignatureOnlyInsideTheWindow) {
    const auto& c = GetParam();
    sim::Machine m;
    sim::MachineScope scope(m);
    std::vector<uint8_t> code(600, 0x90);
    std::memcpy(code.data() + c.at, c.text.data(), c.text.size());
    m.memory.write_block(sim::linear(HANDLER), code);
    m.set_vector(3, HANDLER);
    EXPECT_EQ(host_present(), c.expected);
}

const std::string SIG = "KRANOVELT 1.1";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostPresent,
    ::testing::Values(SignatureCase{"at_start", 0, SIG, -1}, SignatureCase{"at_255", 255, SIG, -1},
                      SignatureCase{"at_256", 256, SIG, 0},
                      SignatureCase{"partial_then_whole", 40, SIG.substr(0, 12) + SIG, -1},
                      SignatureCase{"partial_only", 40, SIG.substr(0, 12), 0},
                      SignatureCase{"repeated_first_letter", 7, "KK" + SIG, -1},
                      SignatureCase{"no_nul_after", 100, SIG + "XYZ", -1},
                      SignatureCase{"one_letter_wrong", 100, "KRANOVELT 1.2", 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(HostPresentPlainIret, GivesZeroAndCallsNothing) {
    sim::Machine m;  // every vector points at the BIOS's plain IRET
    sim::MachineScope scope(m);
    EXPECT_EQ(host_present(), 0);
    EXPECT_EQ(m.output(), "");
}

TEST(HostPresentSegment, SearchWrapsInsideTheHandlersSegment) {
    // A handler at offset 0xFFF0: the window runs on at offset 0 of the same segment.
    sim::Machine m;
    sim::MachineScope scope(m);
    const FarPtr entry{0x3000, 0xFFF0};
    m.memory.write_block(sim::linear({0x3000, 0x0005}), std::vector<uint8_t>(SIG.begin(), SIG.end()));
    m.set_vector(3, entry);
    EXPECT_EQ(host_present(), -1);
}

}  // namespace
