// What a user of other command-line tools expects of brim: help and version, the summary line,
// GIFs that loop, the command line's document naming every option of the help.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "tests/e2e/run_brim.h"

namespace {

// Runs brim as a user would and checks its output, its exit status and the files it writes. The
// tests share no state: each starts its own processes, and those that need files make their own
// scratch folder. Some expectations are exact, such as the frame at which the scene ends, while
// others fix only the form of a text. The option names that the README must contain are read from
// the help itself, so a new option is checked without a change here.
class Usage : public ::testing::TestWithParam<const char*> {};

TEST_P(Usage, PrintsTheSubcommandsAndSucceeds) {
    const auto r = run_brim(GetParam());
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* word : {"Subcommands:", "run ", "archive ", "dos ", "--version"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word << " in\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(Ways, Usage, ::testing::Values("", "help", "--help"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Names go by position, so they must follow the order of the values
                             // above. A fourth value would be named DashDashHelp again, which
                             // GoogleTest refuses as a duplicate.
                             return std::string(param.index == 0 ? "Alone" : param.index == 1 ? "Help" : "DashDashHelp");
                         });

TEST(Conventions, VersionIsTheProjectsVersion) {
    const auto r = run_brim("--version");
    EXPECT_EQ(r.status, 0);
    // Checks the form only: `brim 1.2.3` passes, with or without a remark in brackets after it.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("^brim [0-9]+\\.[0-9]+\\.[0-9]+( \\(.+\\))?\n$"))) << r.out;
}

// PROGRAM is left out on purpose: --help has to be answered before a missing program is complained
// of.
TEST(Conventions, RunHelpListsItsOptionsWithoutAProgram) {
    const auto r = run_brim("run --help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--max-frames N", "--gif FILE", "--gif-once", "--png FRAME=FILE", "--window"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option << " in\n" << r.out;
}

// Collects the long options that start a help line after exactly two spaces: `  --max-frames N`
// yields `--max-frames`. Options mentioned within a description or on a deeper indented line are
// not taken.
std::set<std::string> options_in_help(const std::string& help) {
    std::set<std::string> options;
    static const std::regex line("\n  (--[a-z-]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), line); it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "--help") options.insert((*it)[1]);
    return options;
}

TEST(Conventions, TheCommandLineDocumentNamesEveryOptionOfRunAndDosRun) {
    const std::string doc = read_text(std::filesystem::path(BRIM_SOURCE_DIR) / "docs" / "command-line.md");
    for (const char* command : {"run --help", "dos run --help"}) {
        const auto options = options_in_help(run_brim(command).out);
        EXPECT_GT(options.size(), 5u) << command;
        for (const std::string& o : options) EXPECT_NE(doc.find("`" + o), std::string::npos) << o << " of " << command;
    }
}

TEST(Conventions, TheSummarySaysWhichClockItCounts) {
    const auto r = run_brim("run animscene");
    EXPECT_EQ(r.status, 0);
    // Frame 488 at 6.96 s is about 70 frames a second. That figure must be exact, while the second
    // time is matched by form alone. regex_match covers the whole text, so nothing else may stand
    // on standard error.
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex("animscene: exit code 0 at frame 488 \\(6\\.96 s of machine time, [0-9]+\\.[0-9][0-9] s\\)\n")))
        << r.err;
}

TEST(Conventions, GifsLoopUnlessAskedToPlayOnce) {
    ScratchDir dir;
    // Status 3 is the frame limit: the scene would go on to frame 488, and the GIF must be
    // complete although the run was cut at 100.
    EXPECT_EQ(run_brim("run animscene --max-frames 100 --gif " + (dir / "loop.gif").string()).status, 3);
    EXPECT_EQ(run_brim("run animscene --max-frames 100 --gif-once --gif " + (dir / "once.gif").string()).status, 3);
    // The application extension, with sub-block 1 and a loop count of 0: for ever.
    const std::string netscape = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // The GIF header takes 6 bytes and the screen descriptor 7, hence 13; a global colour table
    // would come in between and move the extension.
    EXPECT_EQ(read_text(dir / "loop.gif").find(netscape), 13u) << "right after the screen descriptor";
    // Looks for the bare name, so an extension with any loop count would be found, not just the
    // endless one.
    EXPECT_EQ(read_text(dir / "once.gif").find("NETSCAPE"), std::string::npos);
}

// On a terminal (here a pseudo-terminal made by `script`) the no-host message is shown in UTF-8;
// into a file or pipe it stays the program's code page 437 bytes (frame_test checks those).
TEST(Conventions, TheNoHostMessageIsReadableOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
    ScratchDir dir;
    // With -e, script returns the exit status of the command it ran. Standard error is dropped
    // inside the quotes, so the typescript holds only what brim wrote to the terminal as its
    // standard output.
    const std::string cmd = "script -qec '" + std::string(BRIM_BUILD_DIR) + "/brim run animscene --no-host 2>/dev/null' " +
                            (dir / "typescript").string() + " >/dev/null </dev/null";
    // std::system returns a wait status with the exit code in its second byte: 255 arrives as
    // 65280, and the shift by 8 brings it back.
    ASSERT_EQ(std::system(cmd.c_str()) >> 8, 255);
    const std::string shown = read_text(dir / "typescript");
    EXPECT_NE(shown.find("nicht separat ausf\xC3\xBChrbar"), std::string::npos) << shown;
    // 0x81 is the same letter in code page 437, so finding it would mean that the text went out
    // unconverted.
    EXPECT_EQ(shown.find('\x81'), std::string::npos) << shown;
}

// Typed at a terminal with nothing to show, a run says first how to play it; with a script it says
// nothing more, and neither does one whose standard input is not a terminal.
TEST(Conventions, ANewcomersRunAtATerminalSaysFirstHowToPlayIt) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "100 key esc down\n";
    const std::string hint = "brim: titlemenu waits for a person, and nothing is shown here: play it with --window";
    for (const std::string& options : {std::string(), " --input " + (dir / "in.txt").string()}) {
        SCOPED_TRACE(options);
        const std::string cmd = "script -qec '" + std::string(BRIM_BUILD_DIR) + "/brim run titlemenu" + options + "' " +
                                (dir / "typescript").string() + " >/dev/null </dev/null";
        ASSERT_NE(std::system(cmd.c_str()), -1);
        const std::string shown = read_text(dir / "typescript");
        const size_t said = shown.find(hint), summary = shown.find("titlemenu: ");
        ASSERT_NE(summary, std::string::npos) << shown;
        if (options.empty()) {
            ASSERT_NE(said, std::string::npos) << shown;
            EXPECT_LT(said, summary) << shown;
        } else {
            EXPECT_EQ(said, std::string::npos) << shown;
        }
    }
    const auto piped = run_brim("run titlemenu");
    EXPECT_EQ(piped.status, 3);
    EXPECT_EQ(piped.err.find("brim: "), std::string::npos) << piped.err;
}

}  // namespace
