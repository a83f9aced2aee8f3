// The runner's side of the files it exchanges with HOST.COM: the input events and the result line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tools/dos/host_files.h"

namespace {

// Each event becomes 12 bytes: the frame as a little-endian 32-bit number, the kind (0 key, 1
// mouse), the scan code, the down flag, the buttons, then x and y as 16-bit words. Fields that
// belong to the other kind stay 0.
TEST(HostInputEvents, KeyAndMouseRecordsInFrameOrder) {
    InputScript script;
    InputEvent key;
    // Above 0xFFFF with three different low bytes, so a frame cut to 16 bits or written in the
    // wrong byte order shows up: 0x00012345 must come out as 45 23 01 00.
    key.frame = 0x00012345;
    key.kind = InputEvent::Kind::Key;
    key.scan_code = 0x1C;
    key.down = true;
    InputEvent mouse;
    mouse.frame = 70000;
    mouse.kind = InputEvent::Kind::Mouse;
    // x needs more than one byte: 319 is 0x013F, stored as 3F 01.
    mouse.x = 319;
    mouse.y = 199;
    mouse.buttons = 3;
    script.events = {key, mouse};

    const std::vector<uint8_t> expected{
        0x45, 0x23, 0x01, 0x00, 0, 0x1C, 1, 0, 0, 0, 0, 0,               // key 0x1C down at 0x12345
        0x70, 0x11, 0x01, 0x00, 1, 0, 0, 3, 0x3F, 0x01, 0xC7, 0x00,      // mouse 319,199 both buttons
    };
    EXPECT_EQ(host_input_events(script), expected);
}

// The limit itself is still accepted and one event more throws, so a script that is too long is
// refused as a whole, not cut short.
TEST(HostInputEvents, MoreEventsThanTheHostHoldsAreRefused) {
    InputScript script;
    script.events.resize(HOST_INPUT_EVENTS_MAX);
    EXPECT_NO_THROW(host_input_events(script));
    script.events.resize(HOST_INPUT_EVENTS_MAX + 1);
    EXPECT_THROW(host_input_events(script), std::invalid_argument);
}

// A recording holds the input file's records: what the host wrote comes back as the same script,
// a record cut short by a stopped run is left out, and a LOST record is said.
TEST(HostRecording, RecordsComeBackAsTheScript) {
    InputScript script;
    InputEvent mouse;
    mouse.kind = InputEvent::Kind::Mouse;
    mouse.x = 179;
    mouse.y = 159;
    mouse.buttons = 1;
    InputEvent key;
    key.frame = 0x00012345;
    key.kind = InputEvent::Kind::Key;
    key.scan_code = 0x01;
    key.down = true;
    script.events = {mouse, key};
    std::vector<uint8_t> bytes = host_input_events(script);
    // Six bytes of a record for frame 0x12346 after two whole ones. The reader must drop this tail
    // without throwing and without setting lost, since a stopped run can leave it.
    bytes.insert(bytes.end(), {0x46, 0x23, 0x01, 0x00, 0, 0x01});  // half a record
    const HostRecording r = host_recorded_events(bytes);
    EXPECT_FALSE(r.lost);
    ASSERT_EQ(r.script.events.size(), 2u);
    EXPECT_EQ(event_line(r.script.events[0]), "0 mouse 179 159 left");
    EXPECT_EQ(event_line(r.script.events[1]), "74565 key esc down");

    // Cuts the half record off again (2 records of 12 bytes), so that the LOST record starts on a
    // record boundary.
    bytes.resize(24);
    // LOST stands in the kind byte. It sets the flag but adds no event, so the two events before
    // it are still returned.
    bytes.insert(bytes.end(), {0x45, 0x23, 0x01, 0x00, HOST_RECORD_LOST, 0, 0, 0, 0, 0, 0, 0});
    const HostRecording lost = host_recorded_events(bytes);
    EXPECT_TRUE(lost.lost);
    EXPECT_EQ(lost.script.events.size(), 2u);
}

// Unlike a cut tail, these are whole records with impossible contents, and one of them makes the
// reader throw. The second holds frame 0x00989681, which is 10000001; the third has frame 5
// followed by frame 4.
TEST(HostRecording, RecordsNoHostWritesAreRefused) {
    const std::vector<std::vector<uint8_t>> bad{
        {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},                                     // an unknown kind
        {0x81, 0x96, 0x98, 0x00, 0, 1, 1, 0, 0, 0, 0, 0},                         // past the last frame
        {5, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},  // out of frame order
    };
    for (const auto& bytes : bad) EXPECT_THROW(host_recorded_events(bytes), std::invalid_argument);
}

// One result line and what it must parse to. Code and frame are expected as 0 where the line gives
// none, and detail as an empty string.
struct ResultCase {
    const char* text;
    HostResult::End end;
    int code;
    uint64_t frame;
    const char* detail;
};

// Prints the line quoted and with its control characters escaped, so a failing case shows whether
// it ended in \n or \r\n. Without this, GoogleTest would dump the struct's raw bytes.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.text)); }

class HostResultLines : public testing::TestWithParam<ResultCase> {};

TEST_P(HostResultLines, Parse) {
    const ResultCase& c = GetParam();
    const HostResult r = parse_host_result(c.text);
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.frame, c.frame);
    EXPECT_EQ(r.detail, c.detail);
}

// An exit line gives the code before the frame: "exit 1 431" is code 1 at frame 431. A fault line
// gives the frame, then free text that becomes the detail. The line end, \n or \r\n, must not
// reach the detail. An empty text is Missing, while a line that does not parse becomes an Error
// that quotes it.
INSTANTIATE_TEST_SUITE_P(
    , HostResultLines,
    testing::Values(ResultCase{"exit 255 0\n", HostResult::End::Exited, 255, 0, ""},
                    ResultCase{"exit 1 431\r\n", HostResult::End::Exited, 1, 431, ""},
                    ResultCase{"limit 5001\n", HostResult::End::FrameLimit, 0, 5001, ""},
                    ResultCase{"fault 12 0000:0010 block read would write outside\n", HostResult::End::Fault, 0, 12,
                               "0000:0010 block read would write outside"},
                    ResultCase{"break 77\r\n", HostResult::End::Break, 0, 77, ""},
                    ResultCase{"critical 3\n", HostResult::End::Critical, 0, 3, ""},
                    ResultCase{"resident 0 9\n", HostResult::End::Resident, 0, 9, ""},
                    ResultCase{"error cannot open the archive\r\n", HostResult::End::Error, 0, 0,
                               "cannot open the archive"},
                    ResultCase{"", HostResult::End::Missing, 0, 0, ""},
                    ResultCase{"exit x\n", HostResult::End::Error, 0, 0, "unreadable result: exit x"}));

}  // namespace
