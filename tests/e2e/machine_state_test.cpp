// Machine states through the command: a run from a state goes on exactly as the run that saved it
// (trace, frames, per-frame stats, sound and exit), and a state that is not one this run can go on
// from is refused with one line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/run_brim.h"

namespace {

// The demo's walk through the menu: into the second button's information screen, back, and a
// click on button 0, which fades out and ends.
std::string menu_walk() {
    std::string s;
    for (int f = 600; f <= 650; ++f) s += std::to_string(f) + " mouse " + std::to_string(160 + (f - 600) * 19 / 50) + " " +
                                          std::to_string(100 + (f - 600) * 59 / 50) + "\n";
    s += "670 mouse 179 159 left\n674 mouse 179 159\n";
    s += "760 mouse 271 136\n830 mouse 271 136 left\n834 mouse 271 136\n";
    s += "910 mouse 94 159\n985 mouse 94 159 left\n989 mouse 94 159\n";
    return s;
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
    const std::string t = read_text(p);
    return {t.begin(), t.end()};
}
void write_bytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The samples of a WAV file, as bytes.
std::string wav_data(const std::filesystem::path& p) {
    const std::string b = read_text(p);
    const size_t at = b.find("data");
    if (at == std::string::npos) return {};
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= uint32_t{static_cast<uint8_t>(b[at + 4 + i])} << 8 * i;
    return b.substr(at + 8, n);
}

// The lines of a trace after the last one of frame `frame` or earlier.
std::vector<std::string> lines_after(const std::vector<std::string>& trace, int frame) {
    std::vector<std::string> out;
    for (const auto& l : trace) {
        const size_t at = l.find("\"frame\":");
        if (at != std::string::npos && std::stoi(l.substr(at + 8)) > frame) out.push_back(l);
    }
    return out;
}
// The CSV's rows of frames after `frame`, with its heading.
std::vector<std::string> rows_after(const std::vector<std::string>& csv, int frame) {
    std::vector<std::string> out{csv.empty() ? "" : csv.front()};
    for (size_t i = 1; i < csv.size(); ++i)
        if (std::stoi(csv[i]) > frame) out.push_back(csv[i]);
    return out;
}

struct RoundTrip {
    const char* program;
    const char* where;
    int frame;           // the state's
    int shown_after;     // a frame after it whose PNG both runs write
    const char* script = nullptr;  // the input; the menu walk for the title menu by default
    int exit_code = 0;
};

class StateRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(StateRoundTrip, GoesOnByteForByteAsTheRunThatSavedIt) {
    const RoundTrip& c = GetParam();
    ScratchDir dir;
    const bool menu = std::string(c.program) == "titlemenu";
    std::ofstream(dir / "in.txt") << (c.script ? std::string(c.script) : menu ? menu_walk() : std::string("# nothing\n"));
    const std::string input = " --input " + (dir / "in.txt").string();
    auto outputs = [&](const std::string& tag) {
        return " --trace " + (dir / (tag + ".jsonl")).string() + " --stats-file " + (dir / (tag + ".csv")).string() +
               " --png " + std::to_string(c.frame) + "=" + (dir / (tag + "-at.png")).string() + " --png " +
               std::to_string(c.shown_after) + "=" + (dir / (tag + "-after.png")).string() +
               (menu ? "" : " --wav " + (dir / (tag + ".wav")).string());
    };
    const std::string state = (dir / "s.state").string();
    const auto straight = run_brim(std::string("run ") + c.program + input + outputs("straight") + " --save-state " +
                                   std::to_string(c.frame) + "=" + state);
    ASSERT_EQ(straight.status, c.exit_code) << straight.err;
    const auto loaded = run_brim(std::string("run ") + c.program + input + outputs("loaded") + " --load-state " + state);
    ASSERT_EQ(loaded.status, c.exit_code) << loaded.err;

    EXPECT_LE(std::filesystem::file_size(state), 512u * 1024);
    const auto straight_trace = read_lines(dir / "straight.jsonl");
    const auto loaded_trace = read_lines(dir / "loaded.jsonl");
    EXPECT_EQ(loaded_trace, lines_after(straight_trace, c.frame));
    EXPECT_FALSE(loaded_trace.empty());  // the exit line at least
    EXPECT_EQ(read_lines(dir / "loaded.csv"), rows_after(read_lines(dir / "straight.csv"), c.frame));
    EXPECT_EQ(read_text(dir / "loaded-at.png"), read_text(dir / "straight-at.png"));
    EXPECT_EQ(read_text(dir / "loaded-after.png"), read_text(dir / "straight-after.png"));
    EXPECT_FALSE(read_text(dir / "loaded-after.png").empty());
    if (!menu) {
        const std::string all = wav_data(dir / "straight.wav"), tail = wav_data(dir / "loaded.wav");
        ASSERT_FALSE(tail.empty());
        ASSERT_LE(tail.size(), all.size());
        EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
    }
    // The summary's last frame: both ended at the same one.
    EXPECT_EQ(loaded.err.substr(0, loaded.err.find(" (")), straight.err.substr(0, straight.err.find(" (")));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, StateRoundTrip,
                         ::testing::Values(RoundTrip{"titlemenu", "intro", 10, 30},
                                           RoundTrip{"titlemenu", "title_fading_in", 250, 330},
                                           RoundTrip{"titlemenu", "menu", 660, 700},
                                           RoundTrip{"titlemenu", "information_screen", 760, 850},
                                           RoundTrip{"titlemenu", "fading_out", 1020, 1026},
                                           // The program waits for Esc to go up, reading one byte:
                                           // the machine skips the wait to the script's next event.
                                           RoundTrip{"titlemenu", "waiting_for_esc_up", 800, 900,
                                                     "500 key esc down\n1000 key esc up\n", 1},
                                           RoundTrip{"animscene", "first_frame", 0, 5},
                                           RoundTrip{"animscene", "mid_music", 200, 260},
                                           RoundTrip{"animscene", "fading_out", 450, 470}),
                         [](const auto& test) { return std::string(test.param.program) + "_" + test.param.where; });

TEST(MachineState, RecordOfALoadedRunPlaysItBackFromTheState) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << menu_walk();
    const std::string state = (dir / "s.state").string();
    ASSERT_EQ(run_brim("run titlemenu --input " + (dir / "in.txt").string() + " --save-state 640=" + state).status, 0);
    const auto first = run_brim("run titlemenu --load-state " + state + " --input " + (dir / "in.txt").string() +
                                " --record " + (dir / "rec.txt").string() + " --trace " + (dir / "t1.jsonl").string());
    ASSERT_EQ(first.status, 0) << first.err;
    const auto rec = read_lines(dir / "rec.txt");
    ASSERT_GT(rec.size(), 1u);
    EXPECT_NE(rec.front().find("--load-state " + state), std::string::npos) << rec.front();
    // The state's input is in the state: the recording starts after it.
    EXPECT_EQ(rec[1].rfind("641 mouse", 0), 0u) << rec[1];
    const auto again = run_brim("run titlemenu --load-state " + state + " --input " + (dir / "rec.txt").string() +
                                " --trace " + (dir / "t2.jsonl").string());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_text(dir / "t2.jsonl"), read_text(dir / "t1.jsonl"));
}

TEST(MachineState, ANewScriptAfterTheStateTakesTheRunElsewhere) {
    ScratchDir dir;
    const std::string state = (dir / "s.state").string();
    ASSERT_EQ(run_brim("run animscene --save-state 100=" + state).status, 0);
    std::ofstream(dir / "esc.txt") << "101 key esc down\n110 key esc up\n";
    const auto r = run_brim("run animscene --load-state " + state + " --input " + (dir / "esc.txt").string());
    EXPECT_EQ(r.status, 1) << r.err;
    // An event at or before the state's frame is the state's past, not this run's.
    std::ofstream(dir / "past.txt") << "100 key esc down\n";
    const auto past = run_brim("run animscene --load-state " + state + " --input " + (dir / "past.txt").string());
    EXPECT_EQ(past.status, 0) << past.err;
}

TEST(MachineState, AWindowGoesOnFromAState) {
    ScratchDir dir;
    const std::string state = (dir / "s.state").string();
    ASSERT_EQ(run_brim("run animscene --save-state 200=" + state + " --trace " + (dir / "a.jsonl").string()).status, 0);
    // In real time from frame 200 to the limit at 260: the window shows the run from the state.
    const auto r = run_brim("run animscene --window --max-frames 260 --load-state " + state + " --trace " +
                            (dir / "b.jsonl").string());
    EXPECT_EQ(r.status, 3) << r.err;
    std::vector<std::string> expected;
    for (const std::string& line : lines_after(read_lines(dir / "a.jsonl"), 200))
        if (std::stoi(line.substr(line.find("\"frame\":") + 8)) <= 260) expected.push_back(line);
    EXPECT_EQ(read_lines(dir / "b.jsonl"), expected);
}

TEST(MachineState, AFrameThatNeverEndsWritesNoState) {
    ScratchDir dir;
    const auto r = run_brim("run animscene --save-state 487=" + (dir / "a.state").string() + " --save-state 488=" +
                            (dir / "b.state").string());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "a.state"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.state"));
    EXPECT_NE(r.err.find("b.state: not written: frame 488 never ended"), std::string::npos) << r.err;
}

TEST(MachineState, TheStatesFrameMustLieBeforeTheRunsLimit) {
    ScratchDir dir;
    const std::string state = (dir / "s.state").string();
    ASSERT_EQ(run_brim("run animscene --save-state 100=" + state).status, 0);
    EXPECT_EQ(run_brim("run animscene --max-frames 101 --load-state " + state).status, 3);
    const auto r = run_brim("run animscene --max-frames 100 --load-state " + state);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("lies past where this run stops"), std::string::npos) << r.err;
}

TEST(MachineState, HostOptionsComeFromTheStateAlone) {
    ScratchDir dir;
    const std::string state = (dir / "s.state").string();
    ASSERT_EQ(run_brim("run animscene --no-music --save-state 50=" + state + " --trace " + (dir / "a.jsonl").string()).status, 0);
    for (const char* option : {"--no-music", "--no-host", "--fail-open 0x1686", "--vram-cost 2", "--port-cost 2"}) {
        const auto r = run_brim(std::string("run animscene ") + option + " --load-state " + state);
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(r.err.find("goes without --load-state"), std::string::npos) << r.err;
    }
    // The loaded run plays on without music, as the one that saved it did.
    const auto r = run_brim("run animscene --load-state " + state + " --trace " + (dir / "b.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_lines(dir / "b.jsonl"), lines_after(read_lines(dir / "a.jsonl"), 50));
}

TEST(MachineState, AStateGoesOnOnlyWithItsProgramAndItsArchive) {
    ScratchDir dir;
    const std::string state = (dir / "s.state").string();
    ASSERT_EQ(run_brim("run animscene --save-state 30=" + state).status, 0);
    const auto program = run_brim("run titlemenu --load-state " + state);
    EXPECT_EQ(program.status, 2);
    EXPECT_EQ(program.err, "brim: " + state + ": is a state of animscene, not of titlemenu\n");

    // The sample archive with its last byte changed: another archive.
    ASSERT_EQ(run_brim("archive build " + (dir / "a.dat").string()).status, 0);
    std::string bytes = read_text(dir / "a.dat");
    bytes.back() = static_cast<char>(bytes.back() ^ 1);
    std::ofstream(dir / "b.dat", std::ios::binary) << bytes;
    ASSERT_EQ(run_brim("run animscene --archive " + (dir / "a.dat").string() + " --load-state " + state).status, 0);
    const auto archive = run_brim("run animscene --archive " + (dir / "b.dat").string() + " --load-state " + state);
    EXPECT_EQ(archive.status, 2);
    EXPECT_EQ(archive.err, "brim: " + state + ": was saved with another archive (give the run the archive it was saved with)\n");
}

// A state's body, unpacked and packed again with its header made to fit, so that a test can
// change a field and have the file still whole.
struct Unpacked {
    std::vector<uint8_t> header;
    std::vector<uint8_t> body;
};
Unpacked unpack(const std::vector<uint8_t>& file) {
    Unpacked u{{file.begin(), file.begin() + 32}, {}};
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) size |= uint64_t{file[12 + i]} << 8 * i;
    u.body.resize(size);
    uLongf got = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(u.body.data(), &got, file.data() + 32, static_cast<uLong>(file.size() - 32)), Z_OK);
    return u;
}
std::vector<uint8_t> pack(Unpacked u) {
    uLongf n = compressBound(static_cast<uLong>(u.body.size()));
    std::vector<uint8_t> packed(n);
    EXPECT_EQ(compress(packed.data(), &n, u.body.data(), static_cast<uLong>(u.body.size())), Z_OK);
    packed.resize(n);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, packed.data(), static_cast<uInt>(packed.size())));
    for (int i = 0; i < 8; ++i) u.header[20 + i] = static_cast<uint8_t>(uint64_t{n} >> 8 * i);
    for (int i = 0; i < 4; ++i) u.header[28 + i] = static_cast<uint8_t>(crc >> 8 * i);
    u.header.insert(u.header.end(), packed.begin(), packed.end());
    return u.header;
}
// The body begins with the program's name and the build, each a 64-bit length and its bytes.
size_t build_at(const std::vector<uint8_t>& body) { return 8 + body[0] + 8; }

struct BadState {
    const char* name;
    std::vector<uint8_t> (*make)(std::vector<uint8_t> good);
    const char* says;       // how the line goes on after the file's name
    bool before_run = true;  // found before the run starts, so no output was made
};

class BadStates : public ::testing::TestWithParam<BadState> {};

TEST_P(BadStates, AreRefusedWithOneLineSayingWhich) {
    const BadState& c = GetParam();
    ScratchDir dir;
    const std::string good = (dir / "good.state").string();
    ASSERT_EQ(run_brim("run animscene --save-state 60=" + good).status, 0);
    write_bytes(dir / "bad.state", c.make(read_bytes(good)));
    const auto r = run_brim("run animscene --load-state " + (dir / "bad.state").string() + " --trace " +
                            (dir / "t.jsonl").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("brim: " + (dir / "bad.state").string() + ": " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    if (c.before_run) {
        EXPECT_FALSE(std::filesystem::exists(dir / "t.jsonl"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, BadStates,
    ::testing::Values(
        BadState{"truncated",
                 [](std::vector<uint8_t> b) {
                     b.resize(b.size() - 1);
                     return b;
                 },
                 "is truncated: its body should be "},
        BadState{"flipped_bit",
                 [](std::vector<uint8_t> b) {
                     b[b.size() / 2] ^= 0x10;
                     return b;
                 },
                 "is damaged: its checksum does not match its contents"},
        BadState{"another_build",
                 [](std::vector<uint8_t> b) {
                     Unpacked u = unpack(b);
                     u.body[build_at(u.body)] ^= 1;
                     return pack(u);
                 },
                 "was saved by another build of brim (build "},
        BadState{"another_version",
                 [](std::vector<uint8_t> b) {
                     b[8] = 9;
                     return b;
                 },
                 "is a machine state of version 9; this brim reads version 1"},
        BadState{"not_a_state",
                 [](std::vector<uint8_t>) {
                     const std::string script = "0 key esc down\n";
                     return std::vector<uint8_t>(script.begin(), script.end());
                 },
                 "is not a machine state of brim (it does not begin with BRIMSTAT)"},
        BadState{"bytes_after_its_end",
                 [](std::vector<uint8_t> b) {
                     b.push_back(0);
                     return b;
                 },
                 "has 1 bytes after the state's end"},
        BadState{"another_machine",
                 [](std::vector<uint8_t> b) {
                     // A byte of the machine's memory changed, the file kept whole: the run
                     // from the start cannot arrive there.
                     Unpacked u = unpack(b);
                     u.body[u.body.size() / 2] ^= 0x40;
                     return pack(u);
                 },
                 "does not match this run: the program run from its start with the state's input arrives at another "
                 "machine",
                 false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
