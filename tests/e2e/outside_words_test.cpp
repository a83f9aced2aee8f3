// Every message that shows outside input (a name, words from a file) reaches the terminal
// escaped: no escape sequence, no C1 control, no NUL; and a path DOSBox cannot mount is refused
// naming TMPDIR before DOSBox starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

// An escape sequence that would set the terminal's title and clear it, and CSI as a C1 control.
const std::string HOSTILE = "\x1b]0;pwned\x07\x1b[2J\xc2\x9b" "2J";

// True if a control character other than newline is in the text, either as a single byte or as a
// C1 control in UTF-8.
bool raw_control_in(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte above 0x7F would be negative without the cast and count as
        // below 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
        // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F, so the C2 9B in HOSTILE is caught and
        // C2 A0 is not.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

struct Message {
    const char* name;
    // A function, not a string, because some arguments need the path of the ScratchDir the test
    // body makes.
    std::string (*args)(const ScratchDir& dir);
};

void PrintTo(const Message& m, std::ostream* os) { *os << m.name; }

class OutsideWords : public ::testing::TestWithParam<Message> {};

TEST_P(OutsideWords, ReachTheTerminalEscaped) {
    ScratchDir dir;
    // Only the ShortArchive case names this file; the others ignore it.
    std::ofstream(dir / ("short" + HOSTILE + ".dat")) << std::string(1000, 'x');
    const auto r = run_brim(GetParam().args(dir));
    EXPECT_FALSE(raw_control_in(r.err)) << r.err;
    // Without this, a message that dropped the outside words would pass the check above.
    EXPECT_NE(r.err.find("\\x1b]0;pwned\\x07\\x1b[2J\\xc2\\x9b2J"), std::string::npos) << r.err;
}

// The cases put HOSTILE in single quotes because the shell would otherwise end the command at its
// semicolon.
INSTANTIATE_TEST_SUITE_P(
    Messages, OutsideWords,
    ::testing::Values(
        Message{"UnknownProgram", [](const ScratchDir&) { return "run '" + HOSTILE + "'"; }},
        Message{"ShortArchive",
                [](const ScratchDir& d) { return "run animscene --max-frames 2 --archive '" + (d / ("short" + HOSTILE + ".dat")).string() + "'"; }},
        Message{"PngNeverShown",
                [](const ScratchDir& d) { return "run animscene --png '99999=" + (d / (HOSTILE + ".png")).string() + "'"; }},
        Message{"UnknownDosCommand", [](const ScratchDir&) { return "dos '" + HOSTILE + "'"; }},
        Message{"NoFolder", [](const ScratchDir& d) { return "run animscene --gif '" + (d / HOSTILE / "x.gif").string() + "'"; }}),
    [](const ::testing::TestParamInfo<Message>& p) { return std::string(p.param.name); });

TEST(OutsideWords, UnicodeTextIsKeptAndBrokenBytesEscaped) {
    const auto r = run_brim("run 'spiel-\xc3\xa4\xe2\x82\xac-\xff\xc3'");
    // Each byte above 0x7F is expected as its own \xNN, in well-formed sequences (c3 a4) as in the
    // stray ff and the cut-off c3.
    EXPECT_EQ(r.err, "brim: run: unknown program 'spiel-\\xc3\\xa4\\xe2\\x82\\xac-\\xff\\xc3' (titlemenu or animscene)\n");
}

TEST(OutsideWords, ANulInAListedNameIsShownEscaped) {
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive build " + (dir / "a.dat").string()).status, 0);
    ASSERT_EQ(run_brim("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string()).status, 0);
    std::string list = read_text(dir / "u/blocks.txt");
    // The length 11 (5 + NUL + 5) is given because a string made from the bare literal would end
    // at the NUL. If the name is not listed, find gives npos and replace throws, failing the test.
    list.replace(list.find("title_picture.png"), 17, std::string("title\0x.png", 11));
    std::ofstream(dir / "u/blocks.txt", std::ios::binary) << list;
    const auto r = run_brim("archive pack " + (dir / "b.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("'title\\x00x.png' holds a NUL byte"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "b.dat"));
}

class UnmountableTmpdir : public ::testing::TestWithParam<const char*> {};

TEST_P(UnmountableTmpdir, IsBadInputNamingTmpdirBeforeDosboxStarts) {
    ScratchDir dir;
    const fs::path tmp = dir / (std::string("a") + GetParam() + "b");
    fs::create_directory(tmp);
    // This environment replaces run_brim's default one. The single quotes keep a double quote in
    // the path literal for the shell.
    const auto r = run_brim("dos run animscene --max-frames 5", "TMPDIR='" + tmp.string() + "'");
    EXPECT_EQ(r.status, 2) << r.err;
    // The whole of standard error is compared, so any further output fails the test.
    EXPECT_EQ(r.err, "brim: TMPDIR: '" + tmp.string() + "' holds a '" + GetParam() +
                         "', which DOSBox cannot mount; give a folder whose path has none\n");
    EXPECT_TRUE(fs::is_empty(tmp)) << "no run folder was made";
}

// Test names allow no punctuation, so they come from the index and must follow the order of the
// values.
INSTANTIATE_TEST_SUITE_P(Characters, UnmountableTmpdir, ::testing::Values("\"", "%"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return p.index == 0 ? "Quote" : "Percent"; });

}  // namespace
