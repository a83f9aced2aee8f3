// HOST.COM's command line and settings file, and that the runner's settings are what it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/dos/host_options.h"
#include "tools/dos/host_files.h"

namespace {

// What both parsers left behind. A null error means success; line is filled by the settings
// parser, so it stays 0 when the command tail has already failed.
struct Parsed {
    HostOptions options{};
    const char* error = nullptr;
    uint16_t line = 0;
};

// Runs the two parsers in turn on the same options, with the settings given as text, so no file is
// needed. The settings are not parsed after a bad tail, which keeps the first error. Lengths go in
// as 16-bit values, so both texts must stay below 64 KB.
Parsed parse(const std::string& tail, const std::string& settings) {
    Parsed p;
    char settings_name[HOST_NAME_SIZE];
    p.error = parse_command_tail(tail.data(), static_cast<uint16_t>(tail.size()), p.options, settings_name);
    if (p.error == nullptr)
        p.error = parse_settings(settings.data(), static_cast<uint16_t>(settings.size()), p.options, p.line);
    return p;
}

TEST(HostCommandLine, NamesTheChildAndTheSettingsFile) {
    HostOptions o;
    char settings[HOST_NAME_SIZE];
    // DOS hands a program its tail with the leading space and a closing carriage return; neither
    // may end up in a name. The @ marks the settings file and is stripped.
    const std::string tail = " @HOST.CFG CHILD.COM\r";
    ASSERT_EQ(parse_command_tail(tail.data(), static_cast<uint16_t>(tail.size()), o, settings), nullptr);
    EXPECT_STREQ(o.child, "CHILD.COM");
    EXPECT_STREQ(settings, "HOST.CFG");
    // The tail names neither of these files, so these are the defaults.
    EXPECT_STREQ(o.archive, "ARCHIVE.DAT");
    EXPECT_STREQ(o.result, "RESULT.TXT");
}

// No program at all, a settings file without a program, and two programs: exactly one child is
// required.
TEST(HostCommandLine, RefusesNoChildOrTwo) {
    for (const std::string tail : {"", " @X.CFG", " A.COM B.COM"}) {
        HostOptions o;
        char settings[HOST_NAME_SIZE];
        EXPECT_NE(parse_command_tail(tail.data(), static_cast<uint16_t>(tail.size()), o, settings), nullptr) << tail;
    }
}

// What the runner writes is what the host reads, setting by setting.
TEST(HostSettings, RunnerSettingsReadBackInTheHost) {
    HostSettings s;
    s.no_music = true;
    // The first number does not fit in 16 bits, so a host that kept it in a word would fail here.
    // The order of the two must survive as well.
    s.fail_open = {0x27E532, 7};
    s.max_frames = 5000;
    s.input = true;
    s.trace = true;
    s.record = true;
    s.dump = HostSettings::Dump::MouseRequests;
    const Parsed p = parse(" @HOST.CFG CHILD.COM", host_settings_text(s));
    ASSERT_EQ(p.error, nullptr) << "line " << p.line;
    EXPECT_FALSE(p.options.no_host);
    EXPECT_TRUE(p.options.no_music);
    ASSERT_EQ(p.options.fail_open_count, 2);
    EXPECT_EQ(p.options.fail_open[0], 0x27E532u);
    EXPECT_EQ(p.options.fail_open[1], 7u);
    EXPECT_EQ(p.options.max_frames, 5000u);
    // The runner's side has just a flag for input, trace and record; the settings text turns each
    // into a fixed file name that the host reads back.
    EXPECT_STREQ(p.options.input, "INPUT.BIN");
    EXPECT_STREQ(p.options.trace, "TRACE.TXT");
    EXPECT_STREQ(p.options.record, "RECORD.BIN");
    EXPECT_EQ(p.options.dump, DumpMode::MouseRequests);
    EXPECT_STREQ(p.options.dump_dir, "DUMPS");

    HostSettings plain;
    plain.no_host = true;
    plain.dump = HostSettings::Dump::EveryFrame;
    const Parsed q = parse(" @HOST.CFG CHILD.COM", host_settings_text(plain));
    ASSERT_EQ(q.error, nullptr);
    EXPECT_TRUE(q.options.no_host);
    EXPECT_EQ(q.options.dump, DumpMode::EveryFrame);
    // A first byte of 0 is an empty name: a file the runner did not ask for must not be named in
    // the settings.
    EXPECT_EQ(q.options.input[0], 0);
    EXPECT_EQ(q.options.trace[0], 0);
    EXPECT_EQ(q.options.record[0], 0);
    EXPECT_EQ(q.options.max_frames, 0u);
}

// A settings text with one bad line, and the number of that line counted from 1.
struct BadSetting {
    const char* text;
    uint16_t line;
};

void PrintTo(const BadSetting& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.text)); }

class HostSettingsErrors : public testing::TestWithParam<BadSetting> {};

TEST_P(HostSettingsErrors, NameTheLine) {
    const Parsed p = parse(" X.COM", GetParam().text);
    EXPECT_NE(p.error, nullptr);
    EXPECT_EQ(p.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(, HostSettingsErrors,
                         testing::Values(BadSetting{"no-host\r\nloud\r\n", 2}, BadSetting{"max-frames 12x\n", 1},
                                         BadSetting{"max-frames 99999999999\n", 1},
                                         BadSetting{"\n\nfail-open -3\n", 3}, BadSetting{"no-host yes\n", 1},
                                         BadSetting{"trace A.TXT B.TXT\n", 1}, BadSetting{"archive\n", 1}));

TEST(HostSettings, SeventeenthFailOpenIsRefused) {
    std::string text;
    for (int i = 0; i < 17; ++i) text += "fail-open " + std::to_string(i) + "\n";
    const Parsed p = parse(" X.COM", text);
    EXPECT_NE(p.error, nullptr);
    EXPECT_EQ(p.line, 17);
}

// The shortest name that is too long: HOST_NAME_SIZE characters would fill the buffer and leave no
// room for the closing zero.
TEST(HostSettings, NameLongerThanTheHostHoldsIsRefused) {
    const Parsed p = parse(" X.COM", "trace " + std::string(HOST_NAME_SIZE, 'A') + "\n");
    EXPECT_NE(p.error, nullptr);
}

}  // namespace
