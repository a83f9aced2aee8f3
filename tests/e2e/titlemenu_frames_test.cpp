// What the title menu shows: the pressed button's highlight while the pointer is still hidden, the
// frame without the pointer after a choice, and what a refused block leaves on the screen.
#include <gtest/gtest.h>

#include "tests/e2e/menu_run.h"
#include "tests/e2e/png_reader.h"

namespace {

// The frame shown after each pass's own frame, from a run of the script.
struct Shots {
    BrimResult result;
    std::vector<RgbImage> frames;
};

Shots shots(const std::string& script, const std::vector<int>& frames, const std::string& more = "") {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << script;
    std::string pngs;
    for (int f : frames) pngs += " --png " + std::to_string(f) + "=" + (dir / (std::to_string(f) + ".png")).string();
    Shots s;
    s.result = run_brim("run titlemenu --max-frames 2100 --input " + (dir / "in.txt").string() + pngs + " " + more);
    for (int f : frames) s.frames.push_back(read_png((dir / (std::to_string(f) + ".png")).string()));
    return s;
}

// The pixels in which two frames differ, and whether all of them lie in `inside`.
struct Difference {
    int count = 0;
    bool all_inside = true;
};

Difference difference(const RgbImage& a, const RgbImage& b, const Rect& inside) {
    Difference d;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (!std::equal(a.at(x, y), a.at(x, y) + 3, b.at(x, y))) {
                ++d.count;
                d.all_inside = d.all_inside && inside.holds(x, y);
            }
    return d;
}

bool same_pixels(const RgbImage& a, const Rect& ra, const RgbImage& b, const Rect& rb) {
    for (int y = 0; y <= ra.y1 - ra.y0; ++y)
        for (int x = 0; x <= ra.x1 - ra.x0; ++x)
            if (!std::equal(a.at(ra.x0 + x, ra.y0 + y), a.at(ra.x0 + x, ra.y0 + y) + 3, b.at(rb.x0 + x, rb.y0 + y)))
                return false;
    return true;
}

constexpr int HIDDEN_POINTER_PASS = 262;  // the menu is active, the pointer not yet shown
const std::string END = "1990 key esc down\n2050 key esc up\n";

TEST(TitlemenuFrames, APressedButtonShowsItsHighlightBeforeThePointerShows) {
    const int shown = keys_frame(HIDDEN_POINTER_PASS);
    const Shots idle = shots(Script().at(0, over_button(1)).text + END, {shown});
    const Shots elsewhere = shots(Script().at(0, mouse_tip_at(20, 60)).text + END, {shown});
    const Shots pressed =
        shots(Script().at(0, over_button(1)).at(pass_frame(HIDDEN_POINTER_PASS - 1), over_button(1, true)).text + END,
              {shown});
    ASSERT_FALSE(idle.frames[0].rgb.empty()) << idle.result.err;
    ASSERT_FALSE(elsewhere.frames[0].rgb.empty()) << elsewhere.result.err;
    ASSERT_FALSE(pressed.frames[0].rgb.empty()) << pressed.result.err;

    // No pointer yet: where the mouse is shows nowhere.
    EXPECT_EQ(difference(idle.frames[0], elsewhere.frames[0], Rect{0, 0, 319, 199}).count, 0);
    // The press shows on button 1 and nowhere else.
    const Difference d = difference(pressed.frames[0], idle.frames[0], button_rect(1));
    EXPECT_GT(d.count, 100);
    EXPECT_TRUE(d.all_inside);
}

TEST(TitlemenuFrames, ThePointerFollowsTheMouseOnceShown) {
    const int shown = keys_frame(280);
    const Shots a = shots(Script().at(0, mouse_tip_at(100, 100)).text + END, {shown});
    const Shots b = shots(Script().at(0, mouse_tip_at(200, 60)).text + END, {shown});
    const Difference d = difference(a.frames[0], b.frames[0], Rect{94, 99, 124, 130});
    EXPECT_GT(d.count, 20);
    EXPECT_FALSE(d.all_inside);  // it is drawn at both places, so both differ
}

TEST(TitlemenuFrames, AfterAChoiceTheMenuShowsWithoutThePointerThenFades) {
    // Chosen in pass 301: its frame still has the pointer; the next one has not, and stays 7 frames.
    const int chosen = keys_frame(301);
    Script s;
    s.at(0, over_button(0)).at(pass_frame(300), over_button(0, true)).at(pass_frame(301), over_button(0));
    const Shots click = shots(s.text, {chosen, chosen + 1, chosen + 8, chosen + 8 + 32});
    const Shots bare = shots(Script().at(0, mouse_tip_at(20, 60)).text + END, {keys_frame(HIDDEN_POINTER_PASS)});
    ASSERT_EQ(click.result.status, 0) << click.result.err;

    const Difference with_pointer = difference(click.frames[0], bare.frames[0], button_rect(0));
    EXPECT_GT(with_pointer.count, 0);
    EXPECT_EQ(difference(click.frames[1], bare.frames[0], Rect{0, 0, 319, 199}).count, 0);
    EXPECT_EQ(difference(click.frames[2], bare.frames[0], Rect{0, 0, 319, 199}).count, 0);
    // The last frame of the fade before the end: no DAC value above 1.
    const RgbImage& last = click.frames[3];
    ASSERT_FALSE(last.rgb.empty());
    EXPECT_LE(*std::max_element(last.rgb.begin(), last.rgb.end()), 4);
}

// Esc leaves an information screen while the left button is held over its back button: the menu
// comes back without the back button's highlight, as after leaving with the button up.
TEST(TitlemenuFrames, LeftByEscWithTheBackButtonHeldTheMenuShowsNoHighlight) {
    constexpr int HELD = 800, ESC = 850, MENU_AGAIN = 1100;
    const auto run = [&](bool left) {
        Script s;
        s.at(pass_frame(300), over_button(1, true)).at(pass_frame(301), over_button(1)).at(pass_frame(302), over_back());
        s.at(HELD, over_back(left)).at(ESC, "key esc down").at(ESC + 3, "key esc up");
        return shots(s.text + END, {ESC - 1, MENU_AGAIN});
    };
    const Shots held = run(true);
    const Shots up = run(false);
    ASSERT_EQ(held.result.status, 1) << held.result.err;
    ASSERT_EQ(up.result.status, 1) << up.result.err;
    // Before Esc the held button shows its highlight over the back button, and nowhere else.
    const Difference pressed = difference(held.frames[0], up.frames[0], back_rect());
    EXPECT_GT(pressed.count, 100);
    EXPECT_TRUE(pressed.all_inside);
    EXPECT_EQ(difference(held.frames[1], up.frames[1], Rect{0, 0, 319, 199}).count, 0);
}

TEST(TitlemenuFrames, ARefusedButtonImageShowsThePreviousOneInItsPlace) {
    const int shown = keys_frame(HIDDEN_POINTER_PASS);
    const Shots normal = shots(END, {shown});
    const Shots refused = shots(END, {shown}, "--fail-open 0x61BD02");
    ASSERT_EQ(refused.result.status, 1) << refused.result.err;
    EXPECT_FALSE(same_pixels(normal.frames[0], button_rect(1), normal.frames[0], button_rect(2)));
    EXPECT_TRUE(same_pixels(refused.frames[0], button_rect(1), refused.frames[0], button_rect(2)));
    EXPECT_TRUE(same_pixels(refused.frames[0], button_rect(1), normal.frames[0], button_rect(1)));
}

TEST(TitlemenuFrames, ARefusedPaletteLeavesEveryFrameBlack) {
    const Shots s = shots(END, {150, 400, keys_frame(HIDDEN_POINTER_PASS)}, "--fail-open 0x268AB0");
    ASSERT_EQ(s.result.status, 1) << s.result.err;
    for (const RgbImage& f : s.frames) EXPECT_EQ(std::count(f.rgb.begin(), f.rgb.end(), 0), 320 * 200 * 3);
}

}  // namespace
