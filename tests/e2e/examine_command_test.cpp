// brim inspect through the command: the sheet's pages are the frames --png writes, the JSON says
// what the run holds at the end of the frame, and what cannot be inspected is one line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"
#include "tools/examine/examination_sheet.h"

namespace {

// The pointer glides onto the middle button, clicks it at 670 (the information screen after a
// fade out) and waits there.
std::string walk() {
    std::string s;
    for (int f = 600; f <= 650; ++f) s += std::to_string(f) + " mouse " + std::to_string(160 + (f - 600) * 19 / 50) + " " +
                                          std::to_string(100 + (f - 600) * 59 / 50) + "\n";
    return s + "670 mouse 179 159 left\n674 mouse 179 159\n";
}

nlohmann::json read_json(const std::filesystem::path& p) { return nlohmann::json::parse(read_text(p)); }

// The part of the sheet at (left, top), the size of a frame, against a frame's PNG.
bool sheet_shows(const RgbImage& sheet, int left, int top, const RgbImage& frame) {
    if (frame.rgb.empty() || sheet.rgb.empty()) return false;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!std::equal(frame.at(x, y), frame.at(x, y) + 3, sheet.at(left + x, top + y))) return false;
    return true;
}

class InspectMenu : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(dir / "in.txt") << walk(); }
    std::string input() const { return " --input " + (dir / "in.txt").string(); }
    ScratchDir dir;
};

TEST_F(InspectMenu, TheDisplayPageIsTheFrameShownNextAndTheJsonHoldsTheRun) {
    const auto r = run_brim("inspect titlemenu" + input() + " --frame 640 --png " + (dir / "sheet.png").string() +
                            " --json " + (dir / "i.json").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The run waits on the information screen: stopped at its limit, status 3.
    ASSERT_EQ(run_brim("run titlemenu" + input() + " --max-frames 700 --png 641=" + (dir / "641.png").string() +
                       " --trace " + (dir / "t.jsonl").string())
                  .status,
              3);
    // At the end of frame 640 page_flip has put the composed page on the start address: frame
    // 641 shows it, through a DAC that no fade changes.
    EXPECT_TRUE(sheet_shows(read_png((dir / "sheet.png").string()), sheet_page_left(0), SHEET_PAGE_TOP,
                            read_png((dir / "641.png").string())));

    const nlohmann::json j = read_json(dir / "i.json");
    EXPECT_EQ(j["frame"], 640);
    EXPECT_EQ(j["pages"][0]["role"], "display");
    EXPECT_EQ(j["pages"][0]["offset"], j["start_address"]);
    EXPECT_EQ(j["pages"][2]["role"], "background");
    EXPECT_EQ(j["pages"][2]["offset"], 32800);
    EXPECT_EQ(j["row_offset"], 41);
    EXPECT_EQ(j["vga"]["map_mask"], 15);
    EXPECT_EQ(j["vga"]["bit_mask"], 255);
    EXPECT_EQ(j["vga"]["write_mode"], 0);
    ASSERT_EQ(j["dac"].size(), 256u);
    EXPECT_EQ(j["fade"]["under_way"], false);
    ASSERT_FALSE(j["sprites"].is_null());
    EXPECT_FALSE(j["sprites"]["objects"].empty());
    EXPECT_FALSE(j["composer"]["drawn"].empty());
    EXPECT_TRUE(j["refused"].is_null());
    EXPECT_TRUE(j["opl_voices"].is_null()) << "the title menu plays no music";
    // The requests so far are the trace's requests up to that frame, in order.
    std::vector<std::string> traced;
    for (const std::string& line : read_lines(dir / "t.jsonl")) {
        const nlohmann::json t = nlohmann::json::parse(line);
        if (t["ev"] == "request" && t["frame"] <= 640) traced.push_back(t["ax"]);
    }
    std::vector<std::string> inspected;
    for (const auto& q : j["requests"]) inspected.push_back(q["args"]["ax"]);
    EXPECT_EQ(inspected, traced);
    EXPECT_EQ(j["requests"].back()["service"], "SVC_MOUSE");
}

TEST_F(InspectMenu, AFadeUnderWaySaysItsStep) {
    ASSERT_EQ(run_brim("inspect titlemenu" + input() + " --frame 700 --json " + (dir / "i.json").string()).status, 0);
    const nlohmann::json j = read_json(dir / "i.json");
    EXPECT_EQ(j["fade"]["under_way"], true);
    EXPECT_EQ(j["fade"]["kind"], "out");
    EXPECT_GT(j["fade"]["step"], 0);
    EXPECT_LT(j["fade"]["step"], 33);
}

TEST(Inspect, TheSceneHasNoSpriteListAndItsMusicIsAmongItsRequests) {
    ScratchDir dir;
    const auto r = run_brim("inspect animscene --frame 200 --json " + (dir / "i.json").string() + " --png " +
                            (dir / "sheet.png").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = read_json(dir / "i.json");
    EXPECT_TRUE(j["sprites"].is_null());
    bool music = false;
    for (const auto& q : j["requests"]) music |= q["service"] == "SVC_MUSIC_PLAY";
    EXPECT_TRUE(music);
    // Mid-piece, voices sound on the chip the player writes.
    ASSERT_TRUE(j["opl_voices"].is_array());
    EXPECT_FALSE(j["opl_voices"].empty());
    for (const auto& v : j["opl_voices"]) EXPECT_LT(v["channel"], 9);
    const RgbImage sheet = read_png((dir / "sheet.png").string());
    EXPECT_EQ(sheet.width, sheet_page_left(3));
}

TEST(Inspect, WhatCannotBeInspectedIsOneLine) {
    ScratchDir dir;
    const std::string json = " --json " + (dir / "i.json").string();
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"inspect titlemenu" + json, "--frame: which frame?"},
        {"inspect titlemenu --frame 10", "nothing to write"},
        {"inspect animscene --frame 487" + json, ""},
        {"inspect animscene --frame 488" + json, "--frame 488: the frame never ended (the program ended at frame 488)"},
        {"inspect animscene --frame x" + json, "--frame"},
    };
    for (const Case& c : cases) {
        const auto r = run_brim(c.args);
        if (std::string(c.says).empty()) {
            EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
