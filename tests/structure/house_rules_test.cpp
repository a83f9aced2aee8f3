// Each rule of the house check made to fail: a small tree that keeps every rule, and the same
// tree with one thing planted that breaks one (or looks as if it might, and does not).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/structure/house_rules.h"

namespace {

namespace fs = std::filesystem;

// These tests run the house check on a small source tree written to a temporary folder. A tree
// that keeps every rule is built first, and its clean result is what lets the other tests blame a
// finding on what they plant. Most cases are rows of one parameter list: each writes one file over
// the tree, runs every rule, and expects one finding or none. Cases that need several files
// changed, and the helpers that read the table or blank out literals, have tests of their own. The
// text here becomes the tree's docs/ARCHITECTURE.md, with a section after the table so that
// reading has to end with it.
const char* const TABLE = R"(# Architecture

## What may include what

| folder | may include |
|---|---|
| `platform/` | `platform/sim/` |
| `platform/sim/` | `platform/` |
| `hostlink/` | `platform/` |
| `display/` | `platform/`, `hostlink/` |
| `titlemenu/` | `display/`, `hostlink/` |
| `animscene/` | `display/`, `hostlink/` |
| `host/` | `hostlink/`, `platform/` |
| `tools/files/` | `host/` |
| `tools/runner/` | `tools/files/`, `host/`, `platform/sim/` |
| `web/` | `platform/sim/` |
| `fuzz/`, `tests/` | anything |

## The next section
)";

// Each test makes its own tree on disk, so a plant never reaches another test. The files are never
// compiled; they only have to look like code to the check.
struct Tree {
    fs::path root;
    Tree() {
        // A writable array, because mkdtemp writes the name it chose over the X's in place.
        char name[] = "/tmp/brim-house-XXXXXX";
        root = mkdtemp(name);
        put("docs/ARCHITECTURE.md", TABLE);
        // platform/ and platform/sim/ may include each other, so this include keeps the table
        // although one folder lies inside the other.
        put("platform/platform.h", "#pragma once\n#include \"platform/sim/seam.h\"\n");
        put("platform/sim/seam.h", "#pragma once\n");
        put("platform/vga_ports.h", "constexpr uint16_t SEQ_INDEX = 0x3C4;\nconstexpr uint16_t INPUT_STATUS_1 = 0x3DA;\n");
        // 800 * 449 is 359200, and 25175000 / 359200 is about 70.086. That is the number the
        // frame-rate plant writes out by hand in a page script.
        put("platform/sim/raster_clock.h", "static constexpr double FRAME_RATE_HZ = 25175000.0 / (800 * 449);\n");
        // A port number under platform/sim/ that must bring no finding, whereas the same kind of
        // literal in display/ does.
        put("platform/sim/vga_crtc.cpp", "constexpr uint16_t CRTC = 0x3D4;  // the model's own name\n");
        // Home of the service codes and of the signature text. The plants that define SVC_MOUSE
        // again or spell the signature elsewhere are measured against this file.
        put("hostlink/host_contract.h",
            "enum HostService { SVC_BLOCK_OPEN = 0x12, SVC_MOUSE = 0x72 };\n"
            "#define HOST_SIGNATURE_TEXT \"KRANOVELT 1.1\"\nconstexpr char HOST_SIGNATURE[] = HOST_SIGNATURE_TEXT;\n");
        put("host/exit_status.h", "constexpr int EXIT_BAD_INPUT = 2;\nconstexpr int EXIT_INTERNAL_ERROR = 70;\n");
        // Using SVC_MOUSE is not defining it, so this line must not count as a second home.
        put("host/host_core.cpp", "#include \"hostlink/host_contract.h\"\nint serve() { return SVC_MOUSE; }\n");
        put("display/palette.h", "constexpr uint16_t PALETTE_BYTES = 768;\n");
        // The port stands only in a comment, which the check has to blank out before it looks for
        // literals.
        put("display/pacing.cpp", "#include \"platform/platform.h\"\n// waits on 0x3DA, through vga_ports.h\n");
        put("titlemenu/menu_blocks.h", "constexpr uint32_t TITLE_PICTURE = 0x275900;\n");
        put("animscene/scene_blocks.h", "constexpr uint32_t SCENE_PICTURE = 0x27E532;\n");
        // Both ways of opening a file, in the folder where they are allowed. The same calls
        // planted in tools/runner/ are findings.
        put("tools/files/output_file.cpp", "#include <fstream>\nvoid put() { std::ofstream out(\"x\"); int fd = ::open(\"x\", 0); }\n");
        // Near misses gathered in one file: open as a method, as a qualified name and as a
        // declaration returning a pointer, and a block offset and frame rate inside a string. None
        // of them may be reported.
        put("tools/runner/run.cpp",
            "#include \"tools/files/output_file.h\"\n#include \"host/exit_status.h\"\n"
            "void run() { Folder::open(\"x\"); device_.open(1); frames->open(); dos::open(\"x\", 0); }\n"
            "BrimWav* open(int fd, int rate);\n"
            "const char* hint = \"hex like 0x27E532, or 70.086 Hz\";\n");
        put("tools/files/output_file.h", "#pragma once\n");
        put("tools/runner/run.h", "#pragma once\n");
        put("web/page/page.js", "const FRAME_TEXT = 'frames at the machine rate';\n");
        put("fuzz/script_fuzzer.cpp", "#include \"tools/runner/run.h\"\n");
        // Kept findings are matched to a harness by name: script_fuzzer.cpp belongs to
        // regressions/script/. Without a file here the clean tree would break the fuzz rule.
        put("fuzz/regressions/script/line_past_the_cap", "0 key esc down\n");
        // The mention of regressions/ in the second line is what counts as replaying the findings.
        // The plant that leaves that line out is reported.
        put("fuzz/CMakeLists.txt", "brim_fuzzer(script_fuzzer script_fuzzer.cpp)\n# over regressions/NAME\n");
        // Two things are looked for here: the harness named in the loop, and the path
        // fuzz/regressions/$harness.
        put("scripts/fuzz", "for harness in script; do\n  set -- fuzz/regressions/$harness\ndone\n");
        put("tests/any_test.cpp", "#include \"tools/runner/run.h\"\n#include <fstream>\nstd::ifstream in(\"x\");\n");
    }
    // Runs also when a failed ASSERT leaves the test early, so the folder does not stay behind.
    ~Tree() { fs::remove_all(root); }
    // Writes the whole file, replacing one already there, so a plant on an existing path must
    // bring everything the file still needs. `path` must be relative, since an absolute one would
    // take the place of root. It is const because only the disk changes, which lets tests hold a
    // const Tree.
    void put(const std::string& path, const std::string& text) const {
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // any check reads it.
        std::ofstream(root / path, std::ios::binary) << text;
    }
};

// Puts all findings into the failure message, one per line, so a wrong count also tells what was
// found.
std::string shown(const std::vector<house::Violation>& found) {
    std::string s;
    for (const auto& v : found) s += v.rule + ": " + v.where + ": " + v.what + "\n";
    return s;
}

// The ground for the other tests: if this one fails, their counts of one mean nothing, so look
// here first.
TEST(HouseRules, TheSmallTreeKeepsEveryRule) {
    const Tree tree;
    const auto found = house::check_house(tree.root);
    EXPECT_TRUE(found.empty()) << shown(found);
}

// One row of the parameter list. `name` becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct Plant {
    const char* name;
    const char* path;  // planted file (appended to one the tree has, or made)
    const char* text;
    const char* rule;   // the one rule it breaks; "" when it breaks none
    // Just the path, without a line, when the finding concerns a file as a whole, as with a file
    // in no folder of the table.
    const char* where;  // path:line of the finding
    const char* words;  // a part of what the finding says
};

class HousePlant : public ::testing::TestWithParam<Plant> {};

TEST_P(HousePlant, IsFoundOnceWhereItWasPlanted) {
    const Plant& p = GetParam();
    const Tree tree;
    tree.put(p.path, p.text);
    const auto found = house::check_house(tree.root);
    // Has to return here, because a plant that breaks nothing leaves no found[0] to look at.
    if (std::string(p.rule).empty()) {
        EXPECT_TRUE(found.empty()) << shown(found);
        return;
    }
    // ASSERT rather than EXPECT, since the lines below index found[0]. Exactly one also means that
    // no second rule reports the same plant.
    ASSERT_EQ(found.size(), 1u) << shown(found);
    EXPECT_EQ(found[0].rule, p.rule) << shown(found);
    EXPECT_EQ(found[0].where, p.where) << shown(found);
    EXPECT_NE(found[0].what.find(p.words), std::string::npos) << shown(found);
}

// Rows with an empty rule mark where a rule stops. 0x3da in lower case is found as a port, but
// 0x03C4 is not, though it equals 0x3C4: the spelling decides. A bare open is found when returned
// with O_RDONLY, while open(setup) in an initializer is not; ::open is found whatever its
// arguments. The row that rewrites docs/ARCHITECTURE.md must still allow the includes the tree
// already has, or more than the missing sprites/ row would be reported.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, HousePlant,
    ::testing::Values(
        // The include table.
        Plant{"include_against_the_arrows", "tools/files/log.h", "#pragma once\n#include \"tools/runner/run.h\"\n",
              "include", "tools/files/log.h:2", "tools/files/ may not include tools/runner/"},
        Plant{"include_above_the_seam_of_the_simulator", "display/draw.cpp", "#include \"platform/sim/seam.h\"\n",
              "include", "display/draw.cpp:1", "display/ may not include platform/sim/"},
        Plant{"include_within_a_folder", "tools/runner/stats.cpp", "#include \"tools/runner/run.h\"\n", "", "", ""},
        Plant{"include_of_a_file_not_in_the_tree", "tools/runner/version.cpp", "#include \"brim_version.h\"\n", "", "", ""},
        Plant{"file_in_no_folder_of_the_table", "newroom/thing.cpp", "int x;\n", "table", "newroom/thing.cpp",
              "in no folder"},
        Plant{"table_row_allowing_a_folder_without_a_row", "docs/ARCHITECTURE.md",
              "## What may include what\n\n| folder | may include |\n|---|---|\n| `fuzz/`, `tests/` | anything |\n"
              "| `platform/` | `platform/sim/` |\n| `platform/sim/` | `platform/` |\n| `hostlink/` | `platform/` |\n"
              "| `display/` | `platform/`, `hostlink/`, `sprites/` |\n| `titlemenu/` | `display/` |\n"
              "| `animscene/` | `display/` |\n| `host/` | `hostlink/` |\n| `tools/files/` | `host/` |\n"
              "| `tools/runner/` | `tools/files/`, `host/` |\n| `web/` | `platform/sim/` |\n",
              "table", "docs/ARCHITECTURE.md", "display/ may include sprites/, which has no row"},
        // One home for each fact.
        Plant{"service_code_defined_twice", "tools/runner/codes.h", "constexpr uint16_t SVC_MOUSE = 0x72;\n",
              "one-home", "tools/runner/codes.h:1", "the service codes: a second home"},
        Plant{"exit_status_defined_twice", "host/host_main.cpp", "constexpr int16_t EXIT_FAULT = 4;\n", "one-home",
              "host/host_main.cpp:1", "the exit statuses: a second home; the one home is host/exit_status.h"},
        Plant{"palette_bytes_defined_twice", "tools/runner/files.cpp", "constexpr std::size_t PALETTE_BYTES = 768;\n",
              "one-home", "tools/runner/files.cpp:1", "PALETTE_BYTES: a second home; the one home is display/palette.h"},
        Plant{"frame_rate_defined_twice", "tools/runner/pace.cpp", "static constexpr double FRAME_RATE_HZ = 70;\n",
              "one-home", "tools/runner/pace.cpp:1", "the frame rate: a second home"},
        Plant{"frame_rate_written_out", "web/page/run.js", "const RATE = 70.086;\n", "one-home", "web/page/run.js:1",
              "the frame rate written as a literal"},
        Plant{"vga_port_written_out", "display/pacing.cpp", "void wait() { while (port_in8(0x3da) & 8) {} }\n",
              "one-home", "display/pacing.cpp:1", "a VGA port written as a literal"},
        Plant{"block_offset_written_out", "tools/runner/refuse.cpp", "uint32_t refused = 0x27E532;\n", "one-home",
              "tools/runner/refuse.cpp:1", "a block's ArchiveOffset written as a literal"},
        Plant{"block_offset_in_a_page_script", "web/page/blocks.js", "\nconst TITLE = 0x275900;\n", "one-home",
              "web/page/blocks.js:2", "ArchiveOffset"},
        Plant{"signature_written_out", "host/sim/present.cpp", "const char* s = \"KRANOVELT 1.1\";\n", "one-home",
              "host/sim/present.cpp:1", "the host's signature written out"},
        Plant{"literals_in_comments_and_messages_are_no_home", "tools/runner/notes.cpp",
              "// the port 0x3DA, the block at 0x27E532, 70.086 Hz\nconst char* m = \"0x3DA\";\n", "", "", ""},
        Plant{"a_code_point_is_no_port", "tools/runner/cp437.cpp", "const char16_t TAU = 0x03C4;\n", "", "", ""},
        Plant{"tests_hold_literals_of_their_own", "tests/pace_test.cpp", "double hz = 70.086; int p = 0x3DA;\n", "", "", ""},
        // One way in and out.
        Plant{"stream_opened_outside_the_file_side", "tools/runner/save.cpp", "void save() { std::ofstream out(\"x\"); }\n",
              "one-way", "tools/runner/save.cpp:1", "std::ofstream"},
        Plant{"input_stream_outside_the_file_side", "host/sim/load.cpp", "\n\nstd::ifstream in(path);\n", "one-way",
              "host/sim/load.cpp:3", "std::ifstream"},
        Plant{"fopen_outside_the_file_side", "tools/runner/save.cpp", "FILE* f = fopen(path, \"wb\");\n", "one-way",
              "tools/runner/save.cpp:1", "fopen()"},
        Plant{"global_open_outside_the_file_side", "tools/runner/save.cpp", "if (x) { const int fd = ::open(p, O_RDONLY); }\n",
              "one-way", "tools/runner/save.cpp:1", "open()"},
        Plant{"returned_open_outside_the_file_side", "tools/runner/save.cpp", "int f() {\n    return open(p, O_RDONLY);\n}\n",
              "one-way", "tools/runner/save.cpp:2", "open()"},
        Plant{"methods_and_declarations_named_open_are_no_opening", "tools/runner/device.cpp",
              "BrimWav* open(int fd);\nvoid f() { screen_ = device_.open(1); Folder::open(p); p->open(); }\n"
              "Front::Front(const Opener& open) : front_(open(setup)) {}\n", "", "", ""},
        Plant{"open_without_flags_is_still_posix_when_global", "tools/runner/save.cpp", "int fd = ::open(path, flags);\n",
              "one-way", "tools/runner/save.cpp:1", "open()"},
        // No machine #if above the seam.
        Plant{"machine_if_above_the_seam", "display/flip.cpp", "int flip();\n#ifdef __EMSCRIPTEN__\n#endif\n", "machine-if",
              "display/flip.cpp:2", "#ifdef __EMSCRIPTEN__"},
        Plant{"any_if_above_the_seam", "titlemenu/menu.cpp", "# if SLOW_PC\n#endif\n", "machine-if", "titlemenu/menu.cpp:1",
              "# if SLOW_PC"},
        Plant{"if_below_the_seam", "platform/sim/seam.h", "#pragma once\n#if defined(__EMSCRIPTEN__)\n#endif\n", "", "", ""},
        // Fuzz findings kept and read.
        Plant{"fuzz_script_not_reading_the_regressions", "scripts/fuzz", "for harness in script; do\n  run\ndone\n",
              "fuzz-regressions", "scripts/fuzz", "fuzz/regressions/$harness"},
        Plant{"fuzz_build_not_replaying_them", "fuzz/CMakeLists.txt", "brim_fuzzer(script_fuzzer script_fuzzer.cpp)\n",
              "fuzz-regressions", "fuzz/CMakeLists.txt", "does not replay"}),
    [](const auto& test) { return std::string(test.param.name); });

// The build and the script both name the new harness here, which leaves the empty folder as the
// only thing wrong.
TEST(HouseRules, AHarnessWithoutKeptFindingsIsFound) {
    const Tree tree;
    tree.put("fuzz/music_fuzzer.cpp", "int x;\n");
    tree.put("fuzz/CMakeLists.txt", "brim_fuzzer(script_fuzzer a.cpp)\nbrim_fuzzer(music_fuzzer b.cpp)\n# regressions/\n");
    tree.put("scripts/fuzz", "for harness in script music; do\n  set -- fuzz/regressions/$harness\ndone\n");
    // Shows that the folder's existence is not enough; it must hold a file.
    fs::create_directories(tree.root / "fuzz" / "regressions" / "music");  // a folder, but empty
    const auto found = house::check_house(tree.root);
    ASSERT_EQ(found.size(), 1u) << shown(found);
    EXPECT_EQ(found[0].where, "fuzz/regressions/music/");
    EXPECT_EQ(found[0].what, "holds no kept finding of fuzz/music_fuzzer.cpp");
}

// The reverse case: the finding is kept and the build names the harness, but scripts/fuzz stays as
// the tree made it, looping over script alone.
TEST(HouseRules, AHarnessTheFuzzScriptDoesNotRunIsFound) {
    const Tree tree;
    tree.put("fuzz/music_fuzzer.cpp", "int x;\n");
    tree.put("fuzz/regressions/music/short", "\x01");
    tree.put("fuzz/CMakeLists.txt", "brim_fuzzer(script_fuzzer a.cpp)\nbrim_fuzzer(music_fuzzer b.cpp)\n# regressions/\n");
    const auto found = house::check_house(tree.root);
    ASSERT_EQ(found.size(), 1u) << shown(found);
    EXPECT_EQ(found[0].what, "does not run music");
}

TEST(HouseRules, ADocumentWithoutTheTableIsFound) {
    const Tree tree;
    tree.put("docs/ARCHITECTURE.md", "# Architecture\n\nNo table here.\n");
    // Calls the include check by itself, since only the table matters here. The number of findings
    // is left open, and just the first one's rule is fixed.
    const auto found = house::check_includes(tree.root, house::read_include_table(tree.root));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].rule, "table");
}

TEST(HouseRules, AFileBelongsToTheLongestFolderOfTheTable) {
    const Tree tree;
    const house::IncludeTable table = house::read_include_table(tree.root);
    // Both platform/ and platform/sim/ are prefixes of this path, and the longer wins. The tree
    // holds no such file: the answer comes from the path's text alone.
    EXPECT_EQ(house::folder_of(table, "platform/sim/vga.cpp"), "platform/sim/");
    EXPECT_EQ(house::folder_of(table, "platform/platform.h"), "platform/");
    EXPECT_EQ(house::folder_of(table, "tools/runner/run.cpp"), "tools/runner/");
    // tools/files/ and tools/runner/ have rows but tools/ has none, so a file directly under it
    // belongs to no folder.
    EXPECT_EQ(house::folder_of(table, "tools/brim_main.cpp"), "");
}

TEST(CodeOnly, BlanksCommentsAndLiteralsAndKeepsTheLines) {
    // Each blanked character becomes one space, so columns hold as well as lines: "a // b" has six
    // characters before and after. The escaped quote does not end the string, whose four inner
    // characters turn into four spaces. The quote in 1'000 is a digit separator and must not open
    // a character literal, or the code after it would be blanked.
    EXPECT_EQ(house::code_only("a // b\nc /* d\ne */ f \"g\\\"h\" 'i' 1'000\n"),
              "a     \nc     \n     f \"    \" ' ' 1'000\n");
}

}  // namespace
