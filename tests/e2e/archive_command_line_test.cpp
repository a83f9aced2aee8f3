// brim archive over the command: archives too short to hold the blocks, files that are not
// files, links that would pull other files into an archive, and what it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

// The sample archive, made once for these tests.
const fs::path& sample_archive() {
    // Both statics are set up on the first call only, so the build command runs once however many
    // tests ask for the path. The folder is declared before the path, so it exists when the lambda
    // writes into it.
    static ScratchDir dir;
    static const fs::path path = [] {
        const fs::path p = dir / "sample.dat";
        // EXPECT, since ASSERT returns without a value and cannot stand in a lambda that returns a
        // path. After a failed build the path is still handed out, and the tests that read it fail
        // in turn.
        EXPECT_EQ(run_brim("archive build " + p.string()).status, 0);
        return p;
    }();
    return path;
}

// A count beyond the archive's size writes the whole archive, because substr stops at the end of
// the string.
void write_prefix(const fs::path& to, size_t bytes) {
    const std::string all = read_text(sample_archive());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test hands it to the command.
    std::ofstream(to, std::ios::binary) << all.substr(0, bytes);
}

TEST(ArchiveCommand, AnArchiveWithNoBlockInItIsRefused) {
    ScratchDir dir;
    write_prefix(dir / "a.dat", 1000);
    const auto r = run_brim("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: " + (dir / "a.dat").string() +
                         ": 1000 bytes: every block the programs read lies past its end; nothing to unpack\n");
    // The refusal comes before the output folder is made.
    EXPECT_FALSE(fs::exists(dir / "u"));
}

TEST(ArchiveCommand, ACutArchiveSaysWhatIsMissingAndListsSkippedBlocksOnlyWhenAsked) {
    ScratchDir dir;
    const size_t half = fs::file_size(sample_archive()) / 2;
    write_prefix(dir / "a.dat", half);
    const auto quiet = run_brim("archive unpack " + (dir / "a.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    // regex_match must cover all of stderr and a dot matches no newline, so a second line of
    // messages fails here. The number of blocks is left open, and the optional s admits a count of
    // one.
    EXPECT_TRUE(std::regex_match(quiet.err, std::regex("brim: .*a\\.dat: " + std::to_string(half) +
                                                       " bytes: [0-9]+ blocks? the programs read lie past its end\n")))
        << quiet.err;
    // Without --verbose the skipped blocks are left out of the output, but blocks.txt in the
    // folder still records them.
    EXPECT_EQ(quiet.out.find("skipped"), std::string::npos) << quiet.out;
    EXPECT_NE(read_text(dir / "u/blocks.txt").find("past the end of the archive"), std::string::npos);

    const auto verbose = run_brim("archive unpack --verbose " + (dir / "a.dat").string() + " " + (dir / "v").string());
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.out.find("skipped "), std::string::npos) << verbose.out;
}

TEST(ArchiveCommand, UnpackRefusesADevice) {
    ScratchDir dir;
    // /dev/zero never reaches an end, so a command that read it to the end would not return.
    const auto r = run_brim("archive unpack /dev/zero " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: /dev/zero: is not a regular file (a device, FIFO or socket cannot be read as one)\n");
}

struct Planted {
    const char* name;
    // Called with the path of the block file just removed as its first argument, and the file a
    // link may point to as its second. Lambdas without captures convert to this pointer type.
    void (*plant)(const fs::path& folder, const fs::path& victim);
    const char* says;
};

// GoogleTest finds this by argument lookup and prints the name for a parameter, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class PackRefuses : public ::testing::TestWithParam<Planted> {};

// A file of the folder replaced by a link to another file of the user's, or by a FIFO that would
// block the read for ever: refused, naming it, and the archive is not written.
TEST_P(PackRefuses, AnythingButPlainFilesInTheFolder) {
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive unpack " + sample_archive().string() + " " + (dir / "u").string()).status, 0);
    std::ofstream(dir / "victim") << "secret";
    const fs::path block = dir / "u/scene_music.imf";
    // fs::remove reports a missing file only through its return value, so without this check a
    // renamed block would go unnoticed and the test would plant an extra file.
    ASSERT_TRUE(fs::exists(block));
    // The name has to be free first: create_symlink throws and mkfifo fails when something is
    // already there.
    fs::remove(block);
    GetParam().plant(block, dir / "victim");
    const auto r = run_brim("archive pack " + (dir / "new.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: " + block.string() + ": " + GetParam().says + "\n");
    EXPECT_FALSE(fs::exists(dir / "new.dat"));
    EXPECT_EQ(read_text(dir / "victim"), "secret");
}

INSTANTIATE_TEST_SUITE_P(
    Files, PackRefuses,
    ::testing::Values(Planted{"Symlink", [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); },
                              "is a symbolic link; an unpack folder holds its own files only"},
                      Planted{"Fifo", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); },
                              "is not a regular file (a FIFO, device or socket)"}),
    [](const ::testing::TestParamInfo<Planted>& param) { return std::string(param.param.name); });

TEST(ArchiveCommand, PackLeavesNothingButTheArchiveBesideIt) {
    ScratchDir dir;
    ASSERT_EQ(run_brim("archive unpack " + sample_archive().string() + " " + (dir / "u").string()).status, 0);
    // This run has to come before out/ is created: it shows that pack does not make the missing
    // folder itself.
    const auto r = run_brim("archive pack " + (dir / "out/new.dat").string() + " " + (dir / "u").string());
    EXPECT_EQ(r.status, 2) << "no folder out/";
    fs::create_directory(dir / "out");
    ASSERT_EQ(run_brim("archive pack " + (dir / "out/new.dat").string() + " " + (dir / "u").string()).status, 0);
    // Unpacking and packing again gives back the sample archive byte for byte.
    EXPECT_EQ(read_text(dir / "out/new.dat"), read_text(sample_archive()));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "out")) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace

namespace {

// `archive check` over the command: what it prints and its status, and the runs it refuses.
struct CheckCase {
    const char* name;
    // A function, not the bytes themselves: the cases are built when the tests are registered, and
    // the sample archive is then built only once a test body calls this.
    std::string (*make)();  // the archive's bytes
    // Appended straight to the file's path, so a value that is not empty has to begin with a
    // space.
    const char* options;
    int status;
    const char* first_line;  // after "FILE: "; a part of it where it names numbers of a random file
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

std::string sample_bytes() { return read_text(sample_archive()); }
// The sample's length is kept, so only the contents are wrong. The seed is fixed and the
// arithmetic wraps at 32 bits, so each run gives the same bytes and the counts in the expected
// messages hold. First step: 1 * 1103515245 + 12345 = 1103527590, whose top byte is 65.
std::string random_bytes() {
    std::string bytes = sample_bytes();
    uint32_t seed = 1;
    for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}
// The cut falls between two menu blocks: the directory at 0x261686 (2496134) is still inside,
// while the pixels at 0x2F6F4C (3108684) start past the end.
std::string cut_at_3_mb() { return sample_bytes().substr(0, 3000000); }
std::string one_entry_out() {
    std::string bytes = sample_bytes();
    // The length 6 is needed because the literal holds zero bytes and would otherwise end after
    // two. Low byte first, 01 38 00 00 is 0x3801 = 14337, one more than the 14336 bytes of the
    // pixel block. Six bytes replace six, so nothing after them moves.
    bytes.replace(0x261686, 6, std::string("\x01\x38\x00\x00\x10\x10", 6));  // 16 x 16 from byte 14337
    return bytes;
}
std::string text_file() { return "0 key esc down\n"; }

class ArchiveCheckCommand : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ArchiveCheckCommand, SaysEachFindingOnALineAndRefusesRunsOnIt) {
    const CheckCase& c = GetParam();
    ScratchDir dir;
    const std::string file = (dir / "a.dat").string();
    std::ofstream(file, std::ios::binary) << c.make();
    const auto check = run_brim("archive check " + file + c.options);
    EXPECT_EQ(check.status, c.status) << check.err;
    // Findings are the result of a check and go to stdout; the runs below report the same finding
    // on stderr.
    EXPECT_EQ(check.err, "");
    ASSERT_FALSE(check.out.empty());
    const std::string first = check.out.substr(0, check.out.find('\n'));
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(first.rfind(file + ": ", 0), 0u) << first;
    EXPECT_NE(first.find(c.first_line), std::string::npos) << first;
    // An archive that passes prints its one line and nothing else, and there is no refusal to try.
    if (c.status == 0) {
        EXPECT_EQ(check.out, first + "\n");
        return;
    }
    // The runs of the program whose blocks fail are refused with the first finding, played when asked.
    const std::string program = std::string(c.options).find("animscene") != std::string::npos ? "animscene" : "titlemenu";
    for (const std::string command : {"run ", "dos run "}) {
        const auto run = run_brim(command + program + " --archive " + file);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.err.rfind("brim: " + first, 0), 0u) << run.err;
    }
    // With the option the program does run, bounded to 100 frames, and ends with 3 where a refusal
    // gives 2. The finding still opens stderr.
    const auto played = run_brim("run " + program + " --max-frames 100 --play-broken-archive --archive " + file);
    EXPECT_EQ(played.status, 3) << played.err;
    EXPECT_EQ(played.err.rfind("brim: " + first, 0), 0u) << played.err;
}

// The sample case without --program covers both programs: 29 blocks for titlemenu and 4 for
// animscene make the 33. Case names become test names, so they keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveCheckCommand,
    ::testing::Values(
        CheckCase{"sample", sample_bytes, "", 0, "the 33 blocks the programs read have the shapes their readers need"},
        CheckCase{"sample_titlemenu", sample_bytes, " --program titlemenu", 0,
                  "the 29 blocks titlemenu reads have the shapes"},
        CheckCase{"random_of_the_samples_size", random_bytes, " --program titlemenu", 2,
                  "menu_sprite_directory (312 bytes at 0x261686): 38 of its 39 entries reach past their pixel block"},
        CheckCase{"random_for_the_scene", random_bytes, " --program animscene", 2,
                  "scene_music (3589 bytes at 0x15FD11): not a piece the player takes"},
        CheckCase{"cut_at_3_mb", cut_at_3_mb, " --program titlemenu", 2,
                  "menu_sprite_pixels (14336 bytes at 0x2F6F4C): lies past the end of the file (3000000 bytes)"},
        CheckCase{"one_sprite_entry_out", one_entry_out, " --program titlemenu", 2,
                  "menu_sprite_directory (312 bytes at 0x261686): 1 of its 39 entries reach past their pixel block of "
                  "14336 bytes (the first: entry 0, 16 x 16 pixels from byte 14337)"},
        CheckCase{"a_text_file", text_file, " --program animscene", 2,
                  "not an archive of these programs: it ends before every one of the 4 blocks animscene reads"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(ArchiveCheckCommand, VerboseListsEveryBlockWithItsVerdict) {
    const auto r = run_brim("archive check --verbose --program animscene " + sample_archive().string());
    EXPECT_EQ(r.status, 0);
    // Five lines leave one for each of the 4 blocks animscene reads and one more.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
    EXPECT_NE(r.out.find("scene_music (3589 bytes at 0x15FD11): has the shape its reader needs\n"), std::string::npos) << r.out;
}

TEST(ArchiveCheckCommand, AnUnknownProgramOrAMissingFileIsStatus2InOneLine) {
    const auto program = run_brim("archive check --program menu " + sample_archive().string());
    EXPECT_EQ(program.status, 2);
    EXPECT_EQ(program.err, "brim: --program: unknown program 'menu' (titlemenu or animscene)\n");
    ScratchDir dir;
    const auto missing = run_brim("archive check " + (dir / "none.dat").string());
    EXPECT_EQ(missing.status, 2);
    // Only the number of lines is checked here, not the wording.
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
}

}  // namespace
