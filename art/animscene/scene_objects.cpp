/*
 * Holds the table of animated objects and paints the sails, the boat and the gull pose by pose.
 * make_scene_art first adds the fixtures to the backdrop, then walks the table and calls each
 * paint function on a fresh copy, so a painter keeps no state and need not erase an earlier pose.
 * Later strokes cover earlier ones, which makes the order inside a painter matter.
 */
#include "art/animscene/scene_objects.h"

#include <cmath>

#include "art/animscene/scene_layout.h"
#include "art/animscene/scene_palette.h"

namespace brim::art::animscene {

namespace {

constexpr double PI = 3.14159265358979323846;

// With y growing downwards, a positive angle turns clockwise on the screen: a point one pixel
// right of the centre, turned by 90 degrees, ends one pixel below it.
Vec2 rotate(Vec2 p, Vec2 centre, double angle) {
    const double s = std::sin(angle);
    const double co = std::cos(angle);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + dx * co - dy * s, centre.y + dx * s + dy * co};
}

}  // namespace

const std::array<SceneObjectArt, 6>& scene_objects() {
    // Built on the first call, then shared by reference. Sprite numbers must run from 0 without
    // gap or repeat, because make_scene_art sizes its frame list by their count. Rectangles use
    // picture rows, anchors screen rows, which are 40 higher in number.
    static const std::array<SceneObjectArt, 6> all = {{
        {"windmill sails", 102, 40, 102, 0, 48, 48, {0, 1, 2, 3}, 0, paint_sails},
        {"waving woman", 30, 98, 30, 58, 26, 34, {4, 5, 6, 7}, 1, paint_waving_woman},
        {"cat", 1, 122, 1, 82, 22, 16, {8, 9}, 0, paint_cat},
        {"boat", 267, 119, 267, 79, 53, 33, {10, 11, 12}, 0, paint_boat},
        {"fisherman", 93, 122, 93, 82, 34, 24, {13, 14}, 0, paint_fisherman},
        {"gull", 237, 117, 237, 77, 24, 27, {15, 16}, 0, paint_gull},
    }};
    return all;
}

void paint_object_fixtures(Canvas& c) {
    // The gull's mooring post, standing in the water with its reflection.
    for (int y = POST_TOP; y < HEIGHT; ++y) {
        for (int x = POST_X - 2; x <= POST_X + 2; ++x) {
            const double across = (x - (POST_X - 2)) / 4.0;
            if (y < 104) {
                c.set(x, y, ramp_colour(WOOD, 0.12 + 0.45 * across + 0.1 * pixel_noise(x, y, 101), x, y));
            } else if (std::sin(y * 2.3 + x) > -0.3) {
                c.set(x, y, ramp_colour(SEA, 0.12 + 0.1 * across, x, y));
            }
        }
    }
    c.fill_rect(POST_X - 3, 103, POST_X + 4, 104, shaded(WHITE, 0.35));  // where it meets the water
}

// Four sails a quarter turn apart; the four poses step a sixteenth of a turn, so the loop of
// poses looks like steady turning.
void paint_sails(Canvas& c, int pose) {
    const Vec2 hub = {MILL_X, MILL_Y};
    for (int k = 0; k < 4; ++k) {
        // Four steps of 22.5 make 90 degrees, where each sail takes the next one's place, so pose
        // 0 can follow pose 3 without a jump.
        const double a = (pose * 22.5 + k * 90.0 + 10.0) * PI / 180.0;
        const Vec2 dir = {std::cos(a), std::sin(a)};
        const Vec2 side = {-dir.y, dir.x};
        // Turns a distance along the arm and one off it into a picture point. With the sail at 10
        // degrees, at(22, 0) is about (147.7, 26.8).
        const auto at = [&](double along, double off) {
            return Vec2{hub.x + dir.x * along + side.x * off, hub.y + dir.y * along + side.y * off};
        };
        // Cloth faces the low sun more or less as the sail turns.
        const double light = 0.45 + 0.3 * std::cos(a - 0.3);
        const Vec2 cloth[] = {at(5, 0.5), at(SAIL_LENGTH - 1, 0.5), at(SAIL_LENGTH - 1, 6.0), at(5, 4.5)};
        c.fill_polygon(cloth, [&](int x, int y) {
            // Projects the pixel back onto the side axis to get its distance from the arm; the
            // shade rises by 0.15 from there to 6 pixels out.
            const double off = (x + 0.5 - hub.x) * side.x + (y + 0.5 - hub.y) * side.y;
            return ramp_colour(WALL, light + 0.15 * (off / 6.0) - 0.1, x, y);
        });
        for (double r = 8.0; r < SAIL_LENGTH; r += 4.0) {
            c.line(at(r, 0.5), at(r, 5.5), 1.0, shaded(WOOD, 0.3));
        }
        c.line(at(5, 5.5), at(SAIL_LENGTH - 1, 6.0), 1.0, shaded(WOOD, 0.35));
        c.line(hub, at(SAIL_LENGTH, 0), 1.6, shaded(WOOD, 0.25));
    }
    c.fill_ellipse(hub.x, hub.y, 2.6, 2.6, shaded(WOOD, 0.2));
    c.set(static_cast<int>(hub.x), static_cast<int>(hub.y) - 1, ramp_colour(WOOD, 0.8, 0, 0));
}

// The boat rocks about its keel: leaning one way, upright, leaning the other.
void paint_boat(Canvas& c, int pose) {
    const Vec2 keel = {293.0, 104.0};
    // Gives -4.5, 0 and 4.5 degrees. Points passed through r turn about the keel: the gunwale's
    // right end, at row 94 when upright, moves to about 92.1 and 96.0.
    const double tilt = (pose - 1) * 4.5 * PI / 180.0;
    const auto r = [&](double x, double y) { return rotate({x, y}, keel, tilt); };

    // Its dark reflection, broken by the ripples.
    for (int y = 104; y < HEIGHT; ++y) {
        // Half the width is 21 at row 104 and shrinks to 9.8 at row 111. The pose shifts the phase
        // of the ripples below, so the reflection moves although it does not tilt.
        const double half = 21.0 - (y - 104) * 1.6;
        for (int x = static_cast<int>(keel.x - half); x < keel.x + half; ++x) {
            if (std::sin(y * 2.1 + x * 0.35 + pose) > -0.2) {
                c.set(x, y, ramp_colour(SEA, 0.08 + 0.06 * pixel_noise(x, y, 111), x, y));
            }
        }
    }
    const Vec2 hull[] = {r(269, 95), r(318, 94), r(314, 100), r(307, 105), r(279, 105), r(272, 100)};
    c.fill_polygon(hull, [&](int x, int y) {
        const double down = (y - 95.0) / 10.0;
        // Taking out the tilt's slope keeps the planks parallel to the leaning hull; about one row
        // in three is darker.
        const bool strake = std::fmod(y - (x - keel.x) * std::tan(tilt) + 40.0, 3.0) < 1.0;
        return ramp_colour(RED, 0.7 - 0.55 * down - (strake ? 0.12 : 0.0) + 0.2 * (x - 270) / 47.0, x, y);
    });
    c.line(r(270, 95), r(318, 94), 1.2, shaded(WALL, 0.85));        // the gunwale in the sun
    c.line(r(277, 103.5), r(309, 103.5), 1.0, shaded(WALL, 0.45));  // a pale stripe at the waterline
    const Vec2 cabin[] = {r(287, 95), r(287, 88), r(301, 88), r(303, 95)};
    c.fill_polygon(cabin, [](int x, int y) { return ramp_colour(WHITE, 0.4 + 0.5 * (x - 287) / 16.0, x, y); });
    const Vec2 roof[] = {r(286, 88.5), r(286, 87), r(303, 87), r(304, 88.5)};
    c.fill_polygon(roof, shaded(WOOD, 0.35));
    const Vec2 light_window[] = {r(294, 89.5), r(299, 89.5), r(299, 92.5), r(294, 92.5)};
    c.fill_polygon(light_window, shaded(LAMP, 0.8));
    c.line(r(281, 95), r(281, 81), 1.4, shaded(WOOD, 0.45));  // mast
    const Vec2 sail[] = {r(282, 83), r(282, 92), r(288, 92)};
    c.fill_polygon(sail,
                   [](int x, int y) { return ramp_colour(WALL, 0.5 + 0.05 * (x - 282), x, y); });  // the furled sail
    c.fill_ellipse(r(281, 81).x, r(281, 81).y, 1.2, 1.2, shaded(LAMP, 0.95));                      // masthead lantern
    // Foam where the hull meets the water.
    for (int x = 274; x < 312; ++x) {
        // Noise keyed by the pose gives each frame its own foam. The row stays at 105, since the
        // water does not lean with the boat.
        if (pixel_noise(x, pose, 112) > 0.45) c.set(x, 105, ramp_colour(WHITE, 0.35, x, 105));
    }
}

// A gull on the post: resting, or with its wings raised to dry them.
void paint_gull(Canvas& c, int pose) {
    const double x = POST_X;
    // This is row 86, so that the legs, which end at y + 3, stand on the post's top at 89.
    const double y = POST_TOP - 3.0;
    const Shader feathers = [](int px, int py) {
        return ramp_colour(WHITE, 0.65 + 0.3 * (px - POST_X + 5) / 10.0, px, py);
    };
    // Raised wings go before the body, which hides their roots; the folded wing comes after it, to
    // lie on top.
    if (pose == 1) {
        const Vec2 left_wing[] = {{x - 1, y - 1}, {x - 7, y - 8}, {x - 11, y - 8}, {x - 4, y + 1}};
        const Vec2 right_wing[] = {{x + 1, y - 1}, {x + 6, y - 9}, {x + 10, y - 9}, {x + 3, y + 1}};
        c.fill_polygon(left_wing, shaded(WHITE, 0.55));
        c.fill_polygon(right_wing, shaded(WHITE, 0.8));
        c.line({x - 7, y - 8}, {x - 11, y - 8}, 1.0, shaded(INK, 1.0));  // black wing tips
        c.line({x + 6, y - 9}, {x + 10, y - 9}, 1.0, shaded(INK, 1.0));
    }
    c.fill_ellipse(x, y, 5.0, 2.4, feathers);
    c.line({x - 5, y}, {x - 8, y - 1}, 1.8, feathers);  // tail
    c.fill_ellipse(x + 4, y - 3, 2.0, 2.0, feathers);   // head
    c.set(static_cast<int>(x + 4), static_cast<int>(y - 4), ramp_colour(INK, 0.0, 0, 0));
    c.line({x + 6, y - 3}, {x + 8, y - 2.5}, 1.0, shaded(LAMP, 0.6));  // beak
    if (pose == 0) {
        c.line({x - 4, y - 0.5}, {x + 2, y - 1.5}, 1.6, shaded(WHITE, 0.35));  // folded wing
    }
    c.line({x - 1, y + 2}, {x - 1, y + 3}, 1.0, shaded(LAMP, 0.3));  // legs
    c.line({x + 1, y + 2}, {x + 1, y + 3}, 1.0, shaded(LAMP, 0.3));
}

}  // namespace brim::art::animscene
