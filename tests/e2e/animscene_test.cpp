// The scene program, whole, through the command.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"
#include "tests/e2e/trace_reader.h"

namespace {

struct SceneRun {
    BrimResult result;
    std::vector<TraceEvent> trace;
    uint64_t exit_frame = 0;
};

SceneRun run_scene(const std::string& script, const std::string& more = "") {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << script;
    SceneRun r;
    r.result = run_brim("run animscene --max-frames 5000 --input " + (dir / "in.txt").string() + " --trace " +
                        (dir / "t.jsonl").string() + " " + more);
    r.trace = read_trace(dir / "t.jsonl");
    if (!r.trace.empty() && r.trace.back().at("ev") == "exit") r.exit_frame = std::stoull(r.trace.back().at("frame"));
    return r;
}

const TraceEvent* find_request(const std::vector<TraceEvent>& t, const std::string& ax) {
    for (const auto& e : t)
        if (e.at("ev") == "request" && e.at("ax") == ax) return &e;
    return nullptr;
}

// A full run without input: its frames pin down where each pass lies.
const SceneRun& full_run() {
    static const SceneRun r = run_scene("");
    return r;
}

TEST(Animscene, FullRunRequestsInOrderAndExitsZero) {
    const auto& r = full_run();
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.result.out, "");
    const std::vector<std::string> expected{
        "0x0063", "0x0073", "0x008d", "0x00b9", "reserve_block_request", "0x0083",
        "0x0012", "0x0015", "0x0013",  // scene picture
        "0x0012", "0x0015", "0x0013",  // sprite pixels
        "0x0012", "0x0015", "0x0013",  // sprite directory
        "0x00bb", "reserve_block_request", "0x00ba", "empty_callback", "0x0077", "exit"};
    EXPECT_EQ(trace_outline(r.trace), expected);

    const TraceEvent* load = find_request(r.trace, "0x00b9");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->at("es"), "0x0015");
    EXPECT_EQ(load->at("dx"), "0xfd11");
    EXPECT_EQ(load->at("ds"), "0x0000");
    EXPECT_EQ(load->at("di"), "0x0e05");
    const TraceEvent* end = find_request(r.trace, "0x0077");
    EXPECT_EQ(end->at("bx"), "0x0001");
    const TraceEvent* play = find_request(r.trace, "0x00bb");
    EXPECT_EQ(play->at("bx"), "0x0000");
    EXPECT_EQ(find_request(r.trace, "0x00ba")->at("es"), play->at("es"));
    EXPECT_EQ(find_request(r.trace, "0x00ba")->at("dx"), play->at("dx"));

    // The blocks the host was lent: offset 0 and 16 of one paragraph-aligned segment.
    std::vector<std::string> results;
    for (const auto& e : r.trace)
        if (e.at("ev") == "callback") results.push_back(e.at("result"));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].substr(6), "0000");
    EXPECT_EQ(results[1].substr(0, 6), results[0].substr(0, 6));
    EXPECT_EQ(results[1].substr(6), "0010");
    EXPECT_EQ(results[2], "0x00000000");

    // The reads: the picture, the sprite pixels over it, then the directory behind them.
    std::vector<const TraceEvent*> reads;
    for (const auto& e : r.trace)
        if (e.at("ev") == "request" && e.at("ax") == "0x0015") reads.push_back(&e);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0]->at("cx"), "0x8f00");
    EXPECT_EQ(reads[1]->at("cx"), "0x944f");
    EXPECT_EQ(reads[2]->at("cx"), "0x0088");
    EXPECT_EQ(reads[1]->at("di"), reads[0]->at("di"));
    EXPECT_EQ(std::stoul(reads[2]->at("di"), nullptr, 16), std::stoul(reads[0]->at("di"), nullptr, 16) + 0x944F);
}

TEST(Animscene, AKeyOtherThanEscChangesNothing) {
    const auto r = run_scene("0 key enter down\n100 key 0x39 down\n");
    EXPECT_EQ(r.result.status, 0);
    EXPECT_EQ(r.exit_frame, full_run().exit_frame);
}

TEST(Animscene, EscHeldFromTheStartShowsOneFrameFadedInAndOut) {
    const auto r = run_scene("0 key esc down\n300 key esc up\n");
    EXPECT_EQ(r.result.status, 1) << r.result.err;
    const auto outline = trace_outline(r.trace);
    ASSERT_NE(find_request(r.trace, "0x00bb"), nullptr);  // the music still starts before the first frame
    ASSERT_NE(find_request(r.trace, "0x00ba"), nullptr);
    // The program waits for the release: it ends at frame 300, after the two fades.
    EXPECT_EQ(std::stoull(find_request(r.trace, "0x0077")->at("frame")), 300u);
}

TEST(Animscene, EscMidSceneEndsItWithOne) {
    const auto r = run_scene("200 key esc down\n210 key esc up\n");
    EXPECT_EQ(r.result.status, 1);
    EXPECT_LT(r.exit_frame, full_run().exit_frame);
}

TEST(Animscene, WithoutMusicThereIsNoStartButStillARelease) {
    const auto r = run_scene("", "--no-music");
    EXPECT_EQ(r.result.status, 0);
    EXPECT_EQ(find_request(r.trace, "0x00bb"), nullptr);
    const TraceEvent* release = find_request(r.trace, "0x00ba");
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release->at("es"), "0x0000");
    EXPECT_EQ(release->at("dx"), "0x0000");
    EXPECT_EQ(r.exit_frame, full_run().exit_frame);
}

TEST(Animscene, AFailedPictureOpenGivesABlackSceneOfNormalLength) {
    ScratchDir dir;
    const auto shot = (dir / "f300.png").string();
    const auto r = run_scene("", "--fail-open 0x27E532 --png 300=" + shot);
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.exit_frame, full_run().exit_frame);
    int reads = 0;
    for (const auto& e : r.trace) reads += e.at("ev") == "request" && e.at("ax") == "0x0015";
    EXPECT_EQ(reads, 2);  // the two sprite blocks only
    // Every colour of the palette is black, so the whole frame is.
    const RgbImage frame = read_png(shot);
    ASSERT_EQ(frame.width, 320);
    EXPECT_EQ(std::count(frame.rgb.begin(), frame.rgb.end(), 0), 320 * 200 * 3);
}

}  // namespace

namespace {

// Pass k of the frame loop tests Esc at frame 35 + k (two frames of set-up, the first pass, its
// 33-frame fade-in); pass 420 at frame 455.
struct LastPassCase {
    uint64_t esc_down;
    int code;
};

void PrintTo(const LastPassCase& c, std::ostream* os) { *os << "Esc down at frame " << c.esc_down; }

class EscAroundTheLastPass : public ::testing::TestWithParam<LastPassCase> {};

TEST_P(EscAroundTheLastPass, TheTestComesBeforeTheCount) {
    const auto& c = GetParam();
    const auto r = run_scene(std::to_string(c.esc_down) + " key esc down\n600 key esc up\n");
    EXPECT_EQ(r.result.status, c.code) << r.result.err;
    EXPECT_EQ(r.exit_frame, 600u);  // either way the program waits for the release
}

INSTANTIATE_TEST_SUITE_P(Cases, EscAroundTheLastPass,
                         ::testing::Values(LastPassCase{454, 1}, LastPassCase{455, 1}, LastPassCase{456, 0}),
                         [](const auto& tp) { return "esc_at_" + std::to_string(tp.param.esc_down); });

}  // namespace
