// The sprite list's operations: slots, marking in both page states, and rectangle derivation.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "sprites/sprite_list.h"
#include "sprites/sprite_scaled.h"
#include "tests/sprites/sprite_fixture.h"

namespace {

// Drives the sprite list through its add, place, set-frame, set-state, clear and set-view calls
// and checks the slots, marks and rectangles they leave. The fixture builds a sheet of three
// sprites whose frame numbers, 0 to 2, many tests pass as literals. Adding an object marks it in
// both page states, so a test that looks for the marks of a later call runs settle() in between.
// Tests that expect a call to be ignored compare a raw copy of the whole list from before and
// after. One test draws with the scaled blit, to hold the derived rectangle against the pixels
// really covered.
SpriteObject object(int16_t frame, int16_t x, int16_t y, int16_t depth, int16_t scale = SPRITE_UNSCALED,
                    uint8_t mirrored = 0) {
    SpriteObject o{};
    o.frame = frame;
    o.x = x;
    o.y = y;
    o.depth = depth;
    o.scale = scale;
    o.mirrored = mirrored;
    return o;
}

struct Rect {
    int16_t x, y, w, h;
    bool operator==(const Rect&) const = default;
};
// Google Test finds this operator by argument-dependent lookup when a comparison fails, so it has
// to stay in the same namespace as Rect.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
Rect rect_of(const SpriteObject& o) { return {o.rect_x, o.rect_y, o.rect_w, o.rect_h}; }
// A page state is itself a SpriteObject, so this takes one and reads the prev_ fields that belong
// to that page.
Rect prev_of(const SpriteObject& s) { return {s.prev_x, s.prev_y, s.prev_w, s.prev_h}; }

class SpriteListTest : public SpriteFixture {
protected:
    // The sheet starts empty, so these become frames 0, 1 and 2 in this order. Adding another
    // sprite ahead of them would shift the literals used in the tests.
    SpriteListTest() {
        // The mirrored offset 8 differs from the plain offset 4, so a rectangle shows which of the
        // two it was derived from.
        example = add_sprite({20, 10, 4, 6, 8});
        small = add_sprite({5, 5, 1, 2, 3});
        wide = add_sprite({200, 2, 0, 6, 0});
    }

    SpriteObject& state(int16_t i, uint16_t p) { return sprite_page_state(list, i, p); }
    // Forgets every mark, as two composed frames would.
    void settle() {
        // Goes over all slots rather than those below count, so that stale marks in unused slots
        // are cleared too.
        for (int16_t i = 0; i < SPRITE_LIST_SLOTS; ++i)
            for (uint16_t p = 0; p < 2; ++p) state(i, p).dirty = state(i, p).redraw = 0;
    }
    bool marked_in_both(int16_t i) {
        return state(i, 0).dirty && state(i, 0).redraw && state(i, 1).dirty && state(i, 1).redraw;
    }
    // Not the opposite of marked_in_both: an object marked in one page only, or with one of the
    // two flags, fails both checks.
    bool unmarked(int16_t i) {
        return !state(i, 0).dirty && !state(i, 0).redraw && !state(i, 1).dirty && !state(i, 1).redraw;
    }
    // Compares more than named fields could: a write to any slot, used or not, shows up. Callers
    // wrap the comparison in EXPECT_TRUE, so a failure prints a short message instead of every
    // byte.
    std::vector<uint8_t> bytes() const {
        const auto* p = reinterpret_cast<const uint8_t*>(&list);
        return std::vector<uint8_t>(p, p + sizeof list);
    }

    uint16_t example = 0, small = 0, wide = 0;
    SpriteList list{};
};

TEST_F(SpriteListTest, AddsInOrderAndTakesReleasedSlotsFirst) {
    for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(sprite_add(list, object(0, i, 0, 0), 1), i);
    sprite_set_state(list, 1, SPRITE_RELEASE);
    // Slot 1 lies below count, so filling it leaves count at 4; the next add finds no free slot
    // and appends at 4.
    EXPECT_EQ(sprite_add(list, object(1, 9, 9, 0), 1), 1);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(sprite_add(list, object(1, 9, 9, 0), 1), 4);
    EXPECT_EQ(list.count, 5);
}

TEST_F(SpriteListTest, AddMarksBothPageStatesWithTheNewRectangle) {
    const int16_t i = sprite_add(list, object(static_cast<int16_t>(example), 100, 50, 3), 0);
    EXPECT_EQ(list.objects[i].free, 0);
    EXPECT_EQ(list.objects[i].visible, 0);
    EXPECT_EQ(list.objects[i].depth, 3);
    for (uint16_t p = 0; p < 2; ++p) {
        // The prev rectangle already holds the new position, 100 + 4 and 50 + 6 from the sprite's
        // offsets. The object is added invisible and is marked all the same.
        EXPECT_EQ(prev_of(state(i, p)), (Rect{104, 56, 20, 10}));
        EXPECT_EQ(state(i, p).dirty, 1);
        EXPECT_EQ(state(i, p).redraw, 1);
    }
}

TEST_F(SpriteListTest, ReusedSlotKeepsItsOutsideViewFlag) {
    sprite_add(list, object(0, 0, 0, 0), 1);
    // The object passed to the second add has 0 in this field, so a 1 afterwards can only be what
    // the slot held before.
    list.objects[0].outside_view = 1;
    sprite_set_state(list, 0, SPRITE_RELEASE);
    EXPECT_EQ(sprite_add(list, object(1, 5, 5, 0), 1), 0);
    EXPECT_EQ(list.objects[0].outside_view, 1);
}

TEST_F(SpriteListTest, FullListAnswersNoneAndChangesNothing) {
    // An ASSERT, because everything after it depends on the list being full.
    for (int16_t i = 0; i < SPRITE_LIST_SLOTS; ++i) ASSERT_EQ(sprite_add(list, object(0, i, 0, 0), 1), i);
    settle();
    const std::vector<uint8_t> before = bytes();

    const int16_t none = sprite_add(list, object(1, 1, 1, 1), 1);
    EXPECT_EQ(none, SPRITE_NONE);
    EXPECT_EQ(list.count, SPRITE_LIST_SLOTS);
    // Whatever a caller does with that answer, or with any other index outside the list, is ignored.
    for (int16_t index : {none, SPRITE_LIST_SLOTS, int16_t{-7}, int16_t{1000}}) {
        // SPRITE_LIST_SLOTS is the first index past the end, and -7 and 1000 lie well outside on
        // either side; an operation that did not check the index would reach beyond the array.
        for (uint16_t code = 0; code < 4; ++code) sprite_set_state(list, index, code);
        sprite_place(list, index, 7, 7, 7, 7);
        sprite_set_frame(list, index, 1, 1);
    }
    EXPECT_TRUE(bytes() == before) << "the list changed";

    // Opens a hole inside a full list: count cannot grow, so the add succeeds only by finding this
    // slot.
    sprite_set_state(list, 30, SPRITE_RELEASE);
    EXPECT_EQ(sprite_add(list, object(1, 1, 1, 1), 1), 30);
}

TEST_F(SpriteListTest, IndicesPastTheCountAreIgnored) {
    sprite_add(list, object(0, 0, 0, 0), 1);
    sprite_add(list, object(0, 0, 0, 0), 1);
    // Clearing resets the count and nothing else, so slot 1 still holds its old object and is not
    // flagged free. Only a comparison with count, now 1 after the next add, can turn index 1 away.
    sprite_list_clear(list);
    sprite_add(list, object(0, 0, 0, 0), 1);
    settle();
    const std::vector<uint8_t> before = bytes();
    sprite_place(list, 1, 50, 50, 0, SPRITE_UNSCALED);  // a slot of before the clear
    sprite_set_state(list, 1, SPRITE_SHOW);
    EXPECT_TRUE(bytes() == before) << "the list changed";
}

TEST_F(SpriteListTest, ClearForgetsTheSlotsAndTouchesNothingElse) {
    sprite_add(list, object(0, 10, 10, 0), 1);
    sprite_add(list, object(1, 20, 20, 0), 1);
    std::vector<uint8_t> before = bytes();
    // The clear runs twice, once under each access cost. Both results are unsigned, so the sum is
    // 0 only if neither run touched a port or VGA memory.
    EXPECT_EQ(port_accesses([&] { sprite_list_clear(list); }) + vram_accesses([&] { sprite_list_clear(list); }), 0u);
    EXPECT_EQ(list.count, 0);
    // Patches the snapshot to what a cleared list should look like. This relies on count being the
    // first member of SpriteList; moving it would make the test zero the wrong bytes.
    std::memset(before.data(), 0, sizeof list.count);
    EXPECT_TRUE(bytes() == before) << "the list changed";
    EXPECT_EQ(sprite_add(list, object(1, 0, 0, 0), 1), 0);
}

TEST_F(SpriteListTest, PlaceWithTheCurrentValuesMarksNothing) {
    sprite_add(list, object(0, 10, 20, 2), 1);
    settle();
    sprite_place(list, 0, 10, 20, 2, SPRITE_UNSCALED);
    EXPECT_TRUE(unmarked(0));
}

TEST_F(SpriteListTest, PlaceMarksAnyChangeInBothPageStates) {
    struct Change {
        int16_t x, y, depth, scale;
    };
    // The object is placed at 10, 20 with depth 2, and the cases move x, y, depth and scale in
    // turn. A new depth, or scale 256 on an unmirrored sprite, leaves the rectangle as it was, so
    // marking has to go by the values and not by the rectangle.
    for (Change c : {Change{11, 20, 2, -1}, Change{10, 21, 2, -1}, Change{10, 20, 1, -1}, Change{10, 20, 2, 256}}) {
        sprite_list_clear(list);
        sprite_add(list, object(0, 10, 20, 2), 1);
        settle();
        sprite_place(list, 0, c.x, c.y, c.depth, c.scale);
        EXPECT_TRUE(marked_in_both(0)) << c.x << " " << c.y << " " << c.depth << " " << c.scale;
    }
}

TEST_F(SpriteListTest, PlaceDerivesTheNewRectangleAndKeepsThePrevOne) {
    sprite_add(list, object(static_cast<int16_t>(example), 100, 50, 0), 1);
    // Only the current rectangle moves, to 30 + 4 and 40 + 6. Each page's prev rectangle stays at
    // 104, 56, where the add put it.
    sprite_place(list, 0, 30, 40, 0, SPRITE_UNSCALED);
    EXPECT_EQ(rect_of(list.objects[0]), (Rect{34, 46, 20, 10}));
    EXPECT_EQ(prev_of(state(0, 0)), (Rect{104, 56, 20, 10}));
    EXPECT_EQ(prev_of(state(0, 1)), (Rect{104, 56, 20, 10}));
}

TEST_F(SpriteListTest, SetFrameWithTheCurrentFrameAndFlagMarksNothing) {
    // Added invisible, so the test can tell a call that changes nothing from one that shows the
    // object.
    sprite_add(list, object(1, 10, 20, 0, SPRITE_UNSCALED, 1), 0);
    settle();
    sprite_set_frame(list, 0, 1, 1);
    EXPECT_TRUE(unmarked(0));
    EXPECT_EQ(list.objects[0].visible, 0);  // and an invisible object stays so
    sprite_set_frame(list, 0, 1, 0);         // the other mirror flag is a change
    EXPECT_TRUE(marked_in_both(0));
    EXPECT_EQ(list.objects[0].visible, 1);
}

TEST_F(SpriteListTest, SetFrameToAnotherFrameShowsAndRederives) {
    sprite_add(list, object(static_cast<int16_t>(example), 100, 50, 0), 0);
    settle();
    sprite_set_frame(list, 0, static_cast<int16_t>(small), 0);
    EXPECT_EQ(list.objects[0].visible, 1);
    EXPECT_EQ(list.objects[0].frame, small);
    // Derived from the stored position 100, 50 and the new frame's own offsets 1 and 2, with its
    // size of 5 by 5.
    EXPECT_EQ(rect_of(list.objects[0]), (Rect{101, 52, 5, 5}));
    EXPECT_TRUE(marked_in_both(0));
}

TEST_F(SpriteListTest, NegativeFrameHidesAndKeepsFrameAndFlag) {
    sprite_add(list, object(1, 10, 20, 0, SPRITE_UNSCALED, 1), 1);
    settle();
    // The call passes mirror flag 0 while the object holds 1; a negative frame only hides, and
    // neither argument is stored.
    sprite_set_frame(list, 0, -1, 0);
    EXPECT_EQ(list.objects[0].visible, 0);
    EXPECT_EQ(list.objects[0].frame, 1);
    EXPECT_EQ(list.objects[0].mirrored, 1);
    EXPECT_TRUE(marked_in_both(0));

    settle();
    sprite_set_frame(list, 0, 1, 1);  // the kept frame and flag: no change, still hidden
    EXPECT_EQ(list.objects[0].visible, 0);
    EXPECT_TRUE(unmarked(0));

    sprite_set_frame(list, 0, 0, 1);  // any other frame shows it
    EXPECT_EQ(list.objects[0].visible, 1);
    EXPECT_TRUE(marked_in_both(0));
}

// visible_before goes into the add; the other fields are what the object must hold after the code
// is applied, with redraw expected alike in both page states.
struct StateCase {
    uint16_t code;
    uint8_t visible_before, visible_after, redraw, free;
};

TEST_F(SpriteListTest, SetStateAppliesEachCode) {
    // Releasing sets free but neither hides the object nor asks for a redraw. The last two codes
    // are undefined and must change nothing, whether the object is visible or not.
    const StateCase cases[] = {
        {SPRITE_REFRESH, 1, 1, 1, 0}, {SPRITE_REFRESH, 0, 0, 1, 0}, {SPRITE_HIDE, 1, 0, 1, 0},
        {SPRITE_SHOW, 0, 1, 1, 0},    {SPRITE_RELEASE, 1, 1, 0, 1}, {4, 1, 1, 0, 0},
        {0xFFFF, 0, 0, 0, 0},
    };
    for (const StateCase& c : cases) {
        // Clearing makes each add land in slot 0 again, even after the case that released it.
        sprite_list_clear(list);
        sprite_add(list, object(0, 10, 20, 0), c.visible_before);
        settle();
        sprite_set_state(list, 0, c.code);
        const SpriteObject& o = list.objects[0];
        EXPECT_EQ(o.visible, c.visible_after) << c.code;
        EXPECT_EQ(o.free, c.free) << c.code;
        for (uint16_t p = 0; p < 2; ++p) {
            EXPECT_EQ(state(0, p).redraw, c.redraw) << c.code;
            EXPECT_EQ(state(0, p).dirty, 0) << c.code;  // the composer's damage marking decides that
        }
    }
}

TEST_F(SpriteListTest, ReleasedSlotIgnoresEverythingButAdd) {
    sprite_add(list, object(0, 10, 20, 0), 1);
    sprite_add(list, object(0, 10, 20, 0), 1);
    sprite_set_state(list, 0, SPRITE_RELEASE);
    // The marks are cleared directly, past the list's own operations, so any mark in the later
    // comparison comes from the calls under test.
    settle();
    const std::vector<uint8_t> before = bytes();
    // Includes showing and releasing a second time: neither may bring the slot back or disturb it.
    // Only an add makes it usable again.
    for (uint16_t code = 0; code < 4; ++code) sprite_set_state(list, 0, code);
    sprite_place(list, 0, 1, 2, 3, 4);
    sprite_set_frame(list, 0, 1, 1);
    sprite_set_frame(list, 0, -1, 0);
    EXPECT_TRUE(bytes() == before) << "the list changed";
}

// The sprite is named by an index because the table is built before any fixture has added sprites
// and knows their frame numbers.
struct RectCase {
    const char* name;
    int16_t frame_index;  // 0 example, 1 small, 2 wide
    int16_t x, y, scale;
    uint8_t mirrored;
    Rect want;
};

class SpriteListRect : public SpriteListTest, public ::testing::WithParamInterface<RectCase> {};

// Offsets and sizes are multiplied by the scale in 16 bits and shifted right by 8. Half size turns
// offset 4 into 4 * 128 >> 8 = 2. For the wide sprite 200 * 200 = 40000 wraps to -25536, which
// shifts to -100. At scale -2 the width 5 gives -10 >> 8 = -1, where a division would give 0. The
// mirrored offset counts only when a scale is applied.
const RectCase RECTS[] = {
    {"unscaled", 0, 100, 50, SPRITE_UNSCALED, 0, {104, 56, 20, 10}},
    {"unscaled_ignores_the_mirror_flag", 0, 100, 50, SPRITE_UNSCALED, 1, {104, 56, 20, 10}},
    {"half", 0, 100, 50, 128, 0, {102, 53, 10, 5}},
    {"half_mirrored", 0, 100, 50, 128, 1, {104, 53, 10, 5}},
    {"natural_scale_mirrored", 0, 100, 50, 256, 1, {108, 56, 20, 10}},
    {"rounded_down", 1, 0, 0, 100, 0, {0, 0, 1, 1}},
    {"product_wraps_at_16_bits", 2, 0, 0, 200, 0, {0, 4, -100, 1}},
    {"shift_is_arithmetic", 1, 10, 10, -2, 0, {9, 9, -1, -1}},
};

TEST_P(SpriteListRect, DerivesTheRectangle) {
    const RectCase& c = GetParam();
    const uint16_t frames[] = {example, small, wide};
    const int16_t frame = static_cast<int16_t>(frames[c.frame_index]);
    // The same rule in all three operations that derive it.
    sprite_add(list, object(frame, c.x, c.y, 0, c.scale, c.mirrored), 1);
    EXPECT_EQ(rect_of(list.objects[0]), c.want) << "add";

    // Starts unscaled at 0, 0, which differs from every case in position or scale, so the place
    // below always has a change to act on. The mirror flag is given here because sprite_place does
    // not take one.
    sprite_add(list, object(frame, 0, 0, 0, SPRITE_UNSCALED, c.mirrored), 1);
    sprite_place(list, 1, c.x, c.y, 0, c.scale);
    EXPECT_EQ(rect_of(list.objects[1]), c.want) << "place";

    // Any frame but the wanted one, so that sprite_set_frame sees a change and derives the
    // rectangle again.
    const int16_t other = frame == 0 ? 1 : 0;
    sprite_add(list, object(other, c.x, c.y, 0, c.scale, 0), 1);
    sprite_set_frame(list, 2, frame, c.mirrored);
    EXPECT_EQ(rect_of(list.objects[2]), c.want) << "set_frame";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteListRect, ::testing::ValuesIn(RECTS),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteListTest, ScaledRectangleIsWhatTheScaledBlitCovers) {
    // Solid colour, since a transparent pixel along an edge would make the covered area look
    // smaller than the rectangle. The largest case, scale 700, is 62 by 51 pixels and ends at
    // column 151 and row 103, so nothing is clipped.
    const uint16_t frame = add_sprite({23, 19, 7, 5, 11, [](int, int) { return uint8_t{9}; }});
    for (int16_t scale : {int16_t{77}, int16_t{128}, int16_t{200}, int16_t{256}, int16_t{333}, int16_t{700}}) {
        for (uint8_t mirrored : {uint8_t{0}, uint8_t{1}}) {
            fill_page(PAGE_1, 0);
            sprite_list_clear(list);
            sprite_add(list, object(static_cast<int16_t>(frame), 60, 40, 0, scale, mirrored), 1);
            // An object has a single scale, so both axes of the blit get the same one.
            ScaledDraw d{frame, 60, 40, scale, scale, mirrored};
            sprite_draw_scaled(d);
            // Starts beyond the far corner so that the first pixel found pulls both minimums in.
            // If nothing were drawn, the width would come out as -320 and the comparison would
            // fail.
            Rect covered{320, 200, 0, 0};
            int right = -1, bottom = -1;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    if (pixel(PAGE_1, x, y) != 0) {
                        covered.x = std::min<int16_t>(covered.x, static_cast<int16_t>(x));
                        covered.y = std::min<int16_t>(covered.y, static_cast<int16_t>(y));
                        right = std::max(right, x);
                        bottom = std::max(bottom, y);
                    }
            // right is the last covered column, hence the 1 added to turn it into a width.
            covered.w = static_cast<int16_t>(right + 1 - covered.x);
            covered.h = static_cast<int16_t>(bottom + 1 - covered.y);
            EXPECT_EQ(rect_of(list.objects[0]), covered) << scale << " " << int{mirrored};
        }
    }
}

TEST_F(SpriteListTest, SetViewWithTheCurrentViewChangesNothing) {
    sprite_list_set_view(list, 0, 0, 320, 200);
    sprite_add(list, object(0, 0, 0, 0), 1);
    // Visible, in use and flagged outside: a real change of view would mark this object, so clean
    // flags show that the equal view was recognised.
    list.objects[0].outside_view = 1;
    settle();
    sprite_list_set_view(list, 0, 0, 320, 200);
    EXPECT_TRUE(unmarked(0));
}

TEST_F(SpriteListTest, SetViewMarksOnlyVisibleObjectsInUseThatStuckOut) {
    struct Slot {
        uint8_t visible, outside, released, want_dirty;
    };
    // Only the first row meets all three conditions; each of the others fails exactly one: not
    // outside, not visible, or released.
    const Slot slots[] = {{1, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 0}};
    for (const Slot& s : slots) {
        const int16_t i = sprite_add(list, object(0, 0, 0, 0), s.visible);
        list.objects[i].outside_view = s.outside;
    }
    // Releasing waits until all four are added, because an add would take a released slot and slot
    // i would no longer match row i.
    for (int16_t i = 0; i < 4; ++i)
        if (slots[i].released) sprite_set_state(list, i, SPRITE_RELEASE);
    settle();
    sprite_list_set_view(list, 10, 10, 100, 100);
    for (int16_t i = 0; i < 4; ++i)
        for (uint16_t p = 0; p < 2; ++p) {
            EXPECT_EQ(state(i, p).dirty, slots[i].want_dirty) << i << " " << p;
            // A changed view sets dirty alone; redraw stays 0 even for the object that is marked.
            EXPECT_EQ(state(i, p).redraw, 0) << i << " " << p;
        }
    EXPECT_EQ(list.view.x, 10);
    EXPECT_EQ(list.view.w, 100);
}

}  // namespace
