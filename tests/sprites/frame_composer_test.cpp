// The frame composer: what it restores, what it draws, in which order, on which page.
//
// The background page is one colour. Before a call the test paints the parts of the draw page it
// wants to watch with a marker colour: afterwards an object's area shows its own colour if it was
// drawn, the background if it was only restored, and the marker if neither happened.
#include <gtest/gtest.h>

#include <utility>

#include "display/pages.h"
#include "sprites/sprite_list.h"
#include "tests/sprites/sprite_fixture.h"

namespace {

constexpr uint8_t BACKGROUND = 0x30;
constexpr uint8_t MARKER = 0x77;

SpritePixels solid(uint8_t colour) {
    return [colour](int, int) { return colour; };
}

struct Area {
    int x, y, w, h;
};

class FrameComposer : public SpriteFixture {
protected:
    FrameComposer() {
        fill_page(PAGE_2, BACKGROUND);
        page_parity = 0;
        sprite_list_set_view(list, 0, 0, 320, 200);
    }

    // A solid square sprite of its own colour, anchored at its top-left pixel.
    int16_t frame_of(uint8_t colour, uint8_t size = 8) {
        return static_cast<int16_t>(add_sprite({size, size, 0, 0, 0, solid(colour)}));
    }
    int16_t add(uint8_t colour, int16_t x, int16_t y, int16_t depth, uint8_t size = 8) {
        SpriteObject o{};
        o.frame = frame_of(colour, size);
        o.x = x;
        o.y = y;
        o.depth = depth;
        o.scale = SPRITE_UNSCALED;
        return sprite_add(list, o, 1);
    }

    // What page_flip does to the page set, without the waits, and the caller's parity toggle.
    void flip() {
        std::swap(page_set.display_page, page_set.draw_page);
        draw_page_mirror = page_set.draw_page;
        page_parity = (page_parity + 1) & 1;
    }
    // Composes and flips twice, so that both pages are up to date and nothing is marked.
    void settle() {
        for (int i = 0; i < 2; ++i) {
            sprite_list_render(list);
            flip();
        }
    }

    void paint(const Area& a, uint8_t colour) {
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) set_pixel(page_set.draw_page, x, y, colour);
    }
    void paint_draw_page(uint8_t colour) { fill_page(page_set.draw_page, colour); }
    // True if every pixel of the area on the page has the colour.
    bool shows(uint16_t page, const Area& a, uint8_t colour) const {
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                if (pixel(page, x, y) != colour) return false;
        return true;
    }
    bool shows(const Area& a, uint8_t colour) const { return shows(page_set.draw_page, a, colour); }

    SpriteObject& state(int16_t i, uint16_t p) { return sprite_page_state(list, i, p); }

    SpriteList list{};
};

TEST_F(FrameComposer, EmptyListTouchesNothing) {
    add(0xA1, 40, 40, 0);
    sprite_list_clear(list);  // a stale marked object lies beyond the count
    paint_draw_page(MARKER);
    EXPECT_EQ(port_accesses([&] { sprite_list_render(list); }), 0u);
    EXPECT_EQ(vram_accesses([&] { sprite_list_render(list); }), 0u);
    EXPECT_TRUE(shows({0, 0, 328, 200}, MARKER));
}

TEST_F(FrameComposer, MovedObjectIsRestoredAndRedrawnOnThisPageThenOnTheOther) {
    const int16_t a = add(0xA1, 40, 40, 0);
    settle();
    const uint16_t first = page_set.draw_page;
    const uint16_t second = page_set.display_page;
    ASSERT_TRUE(shows(first, {40, 40, 8, 8}, 0xA1));
    ASSERT_TRUE(shows(second, {40, 40, 8, 8}, 0xA1));

    sprite_place(list, a, 60, 44, 0, SPRITE_UNSCALED);
    sprite_list_render(list);
    EXPECT_TRUE(shows(first, {40, 40, 8, 8}, BACKGROUND));
    EXPECT_TRUE(shows(first, {60, 44, 8, 8}, 0xA1));
    EXPECT_TRUE(shows(second, {40, 40, 8, 8}, 0xA1));  // the shown page is left alone
    EXPECT_TRUE(shows(second, {60, 44, 8, 8}, 0));

    flip();
    sprite_list_render(list);
    EXPECT_TRUE(shows(second, {40, 40, 8, 8}, BACKGROUND));
    EXPECT_TRUE(shows(second, {60, 44, 8, 8}, 0xA1));

    // Both pages are up to date: the next frames have nothing to do.
    flip();
    EXPECT_EQ(vram_accesses([&] { sprite_list_render(list); }), 0u);
    flip();
    EXPECT_EQ(vram_accesses([&] { sprite_list_render(list); }), 0u);
}

TEST_F(FrameComposer, WorksOnThePageStateOfTheParity) {
    const int16_t a = add(0xA1, 40, 40, 0);
    settle();
    sprite_place(list, a, 60, 40, 0, SPRITE_UNSCALED);
    sprite_list_render(list);
    const SpriteObject& done = state(a, page_parity);
    EXPECT_EQ(done.redraw, 0);
    EXPECT_EQ(done.dirty, 0);
    EXPECT_EQ(done.prev_x, 60);
    const SpriteObject& pending = state(a, static_cast<uint16_t>(1 - page_parity));
    EXPECT_EQ(pending.redraw, 1);
    EXPECT_EQ(pending.dirty, 1);
    EXPECT_EQ(pending.prev_x, 40);
}

TEST_F(FrameComposer, HidingRestoresOnBothPagesAndRedrawsWhatTheWidenedRestoreMet) {
    const int16_t hidden = add(0xA1, 40, 40, 0);  // columns 40..47, rows 40..47
    struct Neighbour {
        Area area;
        bool redrawn;
    };
    const Neighbour neighbours[] = {
        {{51, 40, 4, 4}, true},   // starts 3 columns right of it
        {{52, 44, 4, 4}, false},  // 4 columns right
        {{34, 40, 4, 4}, true},   // ends 3 columns left of it (last column 37)
        {{33, 44, 4, 4}, false},  // ends 4 columns left
        {{40, 48, 8, 4}, true},   // starts on the row below it
        {{40, 36, 8, 4}, false},  // ends on the row above it
    };
    uint8_t colour = 0xB0;
    for (const Neighbour& n : neighbours) {
        SpriteObject o{};
        o.frame = static_cast<int16_t>(add_sprite({static_cast<uint8_t>(n.area.w), static_cast<uint8_t>(n.area.h), 0, 0,
                                                  0, solid(colour++)}));
        o.x = static_cast<int16_t>(n.area.x);
        o.y = static_cast<int16_t>(n.area.y);
        o.scale = SPRITE_UNSCALED;
        sprite_add(list, o, 1);
    }
    settle();

    sprite_set_state(list, hidden, SPRITE_HIDE);
    for (int page = 0; page < 2; ++page) {
        for (const Neighbour& n : neighbours) paint(n.area, MARKER);
        sprite_list_render(list);
        EXPECT_TRUE(shows({40, 40, 8, 8}, BACKGROUND)) << page;
        colour = 0xB0;
        for (const Neighbour& n : neighbours) {
            EXPECT_TRUE(shows(n.area, n.redrawn ? colour : MARKER)) << page << ": " << n.area.x << "," << n.area.y;
            ++colour;
        }
        flip();
    }
}

TEST_F(FrameComposer, ShowingAnUnchangedObjectDrawsIt) {
    const int16_t a = add(0xA1, 40, 40, 0);
    sprite_set_state(list, a, SPRITE_HIDE);
    settle();
    ASSERT_TRUE(shows({40, 40, 8, 8}, BACKGROUND));
    sprite_set_state(list, a, SPRITE_SHOW);
    for (int page = 0; page < 2; ++page) {
        sprite_list_render(list);
        EXPECT_TRUE(shows({40, 40, 8, 8}, 0xA1)) << page;
        flip();
    }
}

TEST_F(FrameComposer, ChangeBehindRedrawsWhatIsInFrontAfterIt) {
    const int16_t back = add(0xB2, 40, 40, 2);
    add(0xF1, 44, 44, 1);
    settle();
    sprite_place(list, back, 41, 40, 2, SPRITE_UNSCALED);
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_TRUE(shows({41, 40, 8, 4}, 0xB2));
    EXPECT_TRUE(shows({44, 44, 8, 8}, 0xF1));  // drawn after, over the overlap
    EXPECT_TRUE(shows({40, 40, 1, 8}, BACKGROUND));
}

TEST_F(FrameComposer, ChangeInFrontRedrawsWhatItsRestoreMetBehindItFirst) {
    add(0xB2, 40, 40, 2);
    const int16_t front = add(0xF1, 44, 44, 1);
    settle();
    sprite_place(list, front, 45, 44, 1, SPRITE_UNSCALED);
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 8, 4}, 0xB2));  // met by the restore: drawn again, whole
    EXPECT_TRUE(shows({40, 44, 5, 4}, 0xB2));
    EXPECT_TRUE(shows({45, 44, 8, 8}, 0xF1));  // and then the front object over it
}

TEST_F(FrameComposer, ChangeInFrontLeavesWhatItsRestoreMissed) {
    add(0xB2, 40, 40, 2);                        // columns 40..47
    const int16_t front = add(0xF1, 51, 40, 1);  // its restore starts 3 columns left: 48
    settle();
    sprite_place(list, front, 52, 40, 1, SPRITE_UNSCALED);
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 8, 8}, MARKER));
    EXPECT_TRUE(shows({52, 40, 8, 8}, 0xF1));
}

TEST_F(FrameComposer, DrawnObjectRedrawsWhatTouchesItFromTheRightButNotFromTheLeft) {
    const int16_t middle = add(0xB2, 40, 40, 1);  // columns 40..47
    add(0xC1, 48, 40, 0);                         // touches it from the right
    add(0xC2, 32, 40, 0);                         // touches it from the left
    add(0xC3, 40, 48, 0);                         // touches it from below
    add(0xC4, 40, 32, 0);                         // touches it from above
    settle();
    state(middle, page_parity).dirty = 1;  // drawn again without a restore
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 8, 8}, 0xB2));
    EXPECT_TRUE(shows({48, 40, 8, 8}, 0xC1));
    EXPECT_TRUE(shows({32, 40, 8, 8}, MARKER));
    EXPECT_TRUE(shows({40, 48, 8, 8}, 0xC3));
    EXPECT_TRUE(shows({40, 32, 8, 8}, MARKER));
}

TEST_F(FrameComposer, EqualDepthsBothDirtyDrawTheHigherIndexOnTop) {
    add(0xA1, 40, 40, 0);
    add(0xA2, 44, 40, 0);
    settle();
    state(0, page_parity).dirty = 1;
    state(1, page_parity).dirty = 1;
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 4, 8}, 0xA1));
    EXPECT_TRUE(shows({44, 40, 8, 8}, 0xA2));
}

TEST_F(FrameComposer, EqualDepthsOnlyOneDirtyDrawsItOverTheOther) {
    add(0xA1, 40, 40, 0);
    add(0xA2, 44, 40, 0);
    settle();
    state(0, page_parity).dirty = 1;
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 8, 8}, 0xA1));
    EXPECT_TRUE(shows({48, 40, 4, 8}, MARKER));  // the other is not drawn again
}

TEST_F(FrameComposer, NegativeDepthIsNeverDrawn) {
    const int16_t a = add(0xA1, 40, 40, -1);
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 8, 8}, BACKGROUND));  // its place restored, nothing drawn
    EXPECT_EQ(state(a, 0).dirty, 1);
}

TEST_F(FrameComposer, InvisibleObjectsAreNotDrawn) {
    SpriteObject o{};
    o.frame = frame_of(0xA1);
    o.x = 40;
    o.y = 40;
    o.scale = SPRITE_UNSCALED;
    const int16_t a = sprite_add(list, o, 0);
    sprite_list_render(list);
    EXPECT_TRUE(shows({40, 40, 8, 8}, BACKGROUND));
    EXPECT_EQ(state(a, 0).dirty, 1);  // kept for when it shows
}

TEST_F(FrameComposer, RestoreMarksInvisibleObjectsItMeetsForWhenTheyShow) {
    const int16_t moving = add(0xA1, 40, 40, 0);
    const int16_t hidden = add(0xA2, 44, 44, 0);
    sprite_set_state(list, hidden, SPRITE_HIDE);
    settle();
    state(hidden, 0).dirty = state(hidden, 1).dirty = 0;
    sprite_place(list, moving, 100, 40, 0, SPRITE_UNSCALED);
    sprite_list_render(list);
    EXPECT_EQ(state(hidden, page_parity).dirty, 1);
    EXPECT_TRUE(shows({44, 44, 8, 8}, BACKGROUND));
}

struct OutsideCase {
    int16_t x, y;
    uint8_t outside;
};

TEST_F(FrameComposer, OutsideViewCountsTheLastColumnAndRowAsOutside) {
    const OutsideCase cases[] = {
        {312, 10, 1},   // covers column 319
        {10, 192, 1},   // covers row 199
        {311, 191, 0},  // ends at column 318 and row 198
        {0, 0, 0},
        {-1, 10, 1},
        {10, -1, 1},
    };
    for (const OutsideCase& c : cases) add(0xA1, c.x, c.y, 0);
    sprite_list_render(list);
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(cases)); ++i)
        EXPECT_EQ(list.objects[i].outside_view, cases[i].outside) << cases[i].x << "," << cases[i].y;
}

TEST_F(FrameComposer, ScaledObjectKeepsItsAnchor) {
    SpriteObject o{};
    o.frame = static_cast<int16_t>(add_sprite({16, 8, 4, 6, 0, solid(0xD1)}));
    o.x = 100;
    o.y = 50;
    o.scale = 128;
    const int16_t a = sprite_add(list, o, 1);
    paint_draw_page(MARKER);
    sprite_list_render(list);
    EXPECT_EQ(list.objects[a].x, 100);
    EXPECT_EQ(list.objects[a].y, 50);
    EXPECT_TRUE(shows({102, 53, 8, 4}, 0xD1));
    EXPECT_TRUE(shows({110, 53, 2, 4}, BACKGROUND));  // restored, not drawn
}

}  // namespace
