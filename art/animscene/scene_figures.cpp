// The living things of the scene: a woman waving from her doorway, a cat on the quay and a
// fisherman at the quay's edge. All are lit by the low sun on the right.
#include <cmath>

#include "art/animscene/scene_layout.h"
#include "art/animscene/scene_objects.h"
#include "art/animscene/scene_palette.h"

namespace brim::art::animscene {

namespace {

// Shades a part by its x within [left, right]: darker on the left, the sun's side brighter.
Shader lit(Ramp ramp, double left, double right, double base, double range) {
    // The + 0.5 samples the pixel's centre. Nothing is clamped here, so pixels outside the span
    // run past the two end shades. The woman's coat, 0.2 + 0.55 over x 35 to 45, gets 0.2275 at x
    // 35 and 0.7225 at x 44. Equal left and right would divide by zero.
    return [=](int x, int y) { return ramp_colour(ramp, base + range * (x + 0.5 - left) / (right - left), x, y); };
}

// Both strokes share the joint, so moving an elbow or a hand for a pose cannot split the arm.
void limb(Canvas& c, Vec2 from, Vec2 joint, Vec2 to, double width, const Shader& s) {
    c.line(from, joint, width, s);
    c.line(joint, to, width, s);
}

}  // namespace

// Poses: hands folded, arms down, arm out, arm up and waving.
void paint_waving_woman(Canvas& c, int pose) {
    const double cx = 40.0;
    const double feet = QUAY_TOP + 2.0;
    const Shader coat = lit(BLUE, cx - 5, cx + 5, 0.2, 0.55);
    const Shader skin = lit(SKIN, cx - 3, cx + 3, 0.35, 0.55);

    // The legs start where the skirt's hem ends, at feet - 6, and the shoes drawn next cover their
    // lower ends.
    c.line({cx - 1.5, feet - 6}, {cx - 1.5, feet - 1}, 1.6, shaded(INK, 0.8));
    c.line({cx + 1.5, feet - 6}, {cx + 1.5, feet - 1}, 1.6, shaded(INK, 0.8));
    c.fill_rect(static_cast<int>(cx) - 3, static_cast<int>(feet) - 1, static_cast<int>(cx), static_cast<int>(feet),
                shaded(WOOD, 0.15));
    c.fill_rect(static_cast<int>(cx) + 1, static_cast<int>(feet) - 1, static_cast<int>(cx) + 4, static_cast<int>(feet),
                shaded(WOOD, 0.2));
    const Vec2 skirt[] = {{cx - 3.2, feet - 18}, {cx + 3.2, feet - 18}, {cx + 4.6, feet - 6}, {cx - 4.6, feet - 6}};
    c.fill_polygon(skirt, coat);
    const Vec2 body[] = {{cx - 3.2, feet - 23}, {cx + 3.2, feet - 23}, {cx + 3.2, feet - 17}, {cx - 3.2, feet - 17}};
    c.fill_polygon(body, coat);
    c.line({cx - 4, feet - 13}, {cx + 5, feet - 13}, 1.0, lit(BLUE, cx - 5, cx + 5, 0.1, 0.3));  // belt
    c.line({cx - 3, feet - 23}, {cx + 3, feet - 23}, 2.2, lit(RED, cx - 3, cx + 3, 0.35, 0.5));  // scarf

    const Vec2 left_shoulder = {cx - 3.5, feet - 22};
    const Vec2 right_shoulder = {cx + 3.5, feet - 22};
    // These are the arms-down positions; pose 1 and any unlisted number reach the default and keep
    // them. Pose 0 moves only the hands, to half a pixel either side of her middle; poses 2 and 3
    // move only the right arm.
    Vec2 left_elbow = {cx - 4.5, feet - 17};
    Vec2 left_hand = {cx - 4.5, feet - 12};
    Vec2 right_elbow = {cx + 4.5, feet - 17};
    Vec2 right_hand = {cx + 4.5, feet - 12};
    switch (pose) {
        case 0:
            left_hand = {cx - 0.5, feet - 14};
            right_hand = {cx + 0.5, feet - 14};
            break;
        case 2:
            right_elbow = {cx + 8, feet - 22};
            right_hand = {cx + 12, feet - 22.5};
            break;
        case 3:
            right_elbow = {cx + 7.5, feet - 26};
            right_hand = {cx + 9, feet - 30.5};
            break;
        default:
            break;
    }
    // Drawn after the coat so that the folded hands show on top of it. The arm on the shadow side
    // spans 0.15 to 0.45, the other 0.35 to 0.75 over the twelve pixels it covers when stretched
    // out.
    limb(c, left_shoulder, left_elbow, left_hand, 2.0, lit(BLUE, cx - 6, cx, 0.15, 0.3));
    limb(c, right_shoulder, right_elbow, right_hand, 2.0, lit(BLUE, cx, cx + 12, 0.35, 0.4));
    c.fill_ellipse(left_hand.x, left_hand.y, 1.1, 1.1, skin);
    c.fill_ellipse(right_hand.x, right_hand.y, pose == 3 ? 1.5 : 1.1, pose == 3 ? 1.7 : 1.1, skin);

    const double head_y = feet - 26.5;
    c.fill_ellipse(cx, head_y, 2.6, 2.9, skin);
    // The cap sits slightly left, the hair is on the left and the eye on the right, which turns
    // the face towards the waving arm.
    c.fill_ellipse(cx - 0.6, head_y - 2.0, 3.0, 1.6, lit(RED, cx - 3, cx + 3, 0.3, 0.5));  // knitted cap
    c.fill_ellipse(cx - 1.0, head_y - 4.0, 1.0, 1.0, shaded(WHITE, 0.8));                  // its bobble
    c.fill_rect(static_cast<int>(cx) - 3, static_cast<int>(head_y) - 1, static_cast<int>(cx) - 2,
                static_cast<int>(head_y) + 3, shaded(GINGER, 0.35));  // hair
    c.set(static_cast<int>(cx) + 1, static_cast<int>(head_y), ramp_colour(INK, 0.5, 0, 0));
}

// Poses: sitting in profile with its tail round its paws; looking at us, tail raised.
void paint_cat(Canvas& c, int pose) {
    // The fur depends on picture coordinates and not on the pose, so a pixel furred in both poses
    // keeps its colour and the coat does not shimmer as frames alternate. Light climbs from 0.3 at
    // x 4 to 0.8 at x 15, and the sine lowers it by 0.18 in stripes about 3.7 pixels apart.
    const Shader fur = [](int x, int y) {
        const double stripe = std::sin(x * 1.7 + y * 0.4) > 0.55 ? -0.18 : 0.0;
        return ramp_colour(GINGER, 0.3 + 0.5 * (x - 4) / 11.0 + stripe, x, y);
    };
    const double ground = QUAY_TOP + 5.0;
    if (pose == 0) {
        c.line({4.5, ground - 1}, {9, ground - 0.3}, 1.5, fur);
        c.line({9, ground - 0.3}, {13.5, ground - 1.2}, 1.5, fur);
    } else {
        c.line({5.5, ground - 4}, {3.5, ground - 8}, 1.5, fur);
        c.line({3.5, ground - 8}, {4.8, ground - 11}, 1.5, fur);
    }
    c.fill_ellipse(9.0, ground - 3.8, 4.2, 3.9, fur);
    c.fill_ellipse(11.8, ground - 5.5, 2.2, 3.0, fur);  // chest
    // Looking at us moves the head one pixel left; ears and face follow because they are placed
    // from hx and hy.
    const double hx = pose == 0 ? 13.0 : 12.0;
    const double hy = ground - 8.3;
    c.fill_ellipse(hx, hy, 2.7, 2.5, fur);
    const Vec2 left_ear[] = {{hx - 2.4, hy - 1.0}, {hx - 1.8, hy - 3.6}, {hx - 0.2, hy - 1.8}};
    const Vec2 right_ear[] = {{hx + 0.3, hy - 1.8}, {hx + 1.9, hy - 3.6}, {hx + 2.5, hy - 1.0}};
    c.fill_polygon(left_ear, fur);
    c.fill_polygon(right_ear, fur);
    if (pose == 0) {
        c.set(static_cast<int>(hx + 1), static_cast<int>(hy), ramp_colour(LAMP, 0.9, 0, 0));
        // The head ends at 13.0 + 2.7 = 15.7, so this pixel at x 16 juts out of the round shape
        // and makes the profile.
        c.set(static_cast<int>(hx + 3), static_cast<int>(hy + 1), ramp_colour(GINGER, 0.95, 0, 0));  // muzzle
    } else {
        c.set(static_cast<int>(hx - 1), static_cast<int>(hy), ramp_colour(LAMP, 0.95, 0, 0));
        c.set(static_cast<int>(hx + 1), static_cast<int>(hy), ramp_colour(LAMP, 0.95, 0, 0));
        c.set(static_cast<int>(hx), static_cast<int>(hy + 1), ramp_colour(RED, 0.6, 0, 0));
    }
}

// Poses: rod lowered with the line in the water; rod raised with a fish on the line.
void paint_fisherman(Canvas& c, int pose) {
    const double cx = 103.0;
    // He sits at row 94.5, right at the edge, so his legs end at 100.5 and stay above the
    // waterline at 103.
    const double seat = QUAY_EDGE - 0.5;
    const Shader coat = lit(GREEN, cx - 4, cx + 4, 0.35, 0.5);

    // A bucket beside him.
    c.fill_rect(113, static_cast<int>(seat) - 4, 117, static_cast<int>(seat), lit(WOOD, 113, 117, 0.2, 0.55));
    c.fill_rect(113, static_cast<int>(seat) - 4, 117, static_cast<int>(seat) - 3, shaded(STONE, 0.6));

    // Legs hang over the quay's face.
    c.line({cx - 1.5, seat}, {cx - 1.2, seat + 6}, 1.8, lit(BLUE, cx - 3, cx + 3, 0.15, 0.3));
    c.line({cx + 1.5, seat}, {cx + 1.8, seat + 6}, 1.8, lit(BLUE, cx - 3, cx + 3, 0.2, 0.3));
    c.fill_rect(static_cast<int>(cx) - 3, static_cast<int>(seat) + 6, static_cast<int>(cx) + 4,
                static_cast<int>(seat) + 7, shaded(INK, 0.7));

    const Vec2 body[] = {{cx - 3, seat - 8}, {cx + 3, seat - 8}, {cx + 4, seat}, {cx - 3.5, seat}};
    c.fill_polygon(body, coat);

    // Both arms end at this point and the rod passes through it, so a pose is set by the hands and
    // the rod's tip alone.
    const Vec2 hands = pose == 0 ? Vec2{cx + 5, seat - 3.5} : Vec2{cx + 5, seat - 5};
    const Vec2 tip = pose == 0 ? Vec2{124.0, QUAY_EDGE + 3.0} : Vec2{121.0, 83.0};
    c.line({cx + 2.5, seat - 7}, hands, 1.8, coat);
    c.line({cx - 2.5, seat - 7}, {cx + 1.0, seat - 3.0}, 1.8, lit(GREEN, cx - 4, cx + 4, 0.2, 0.3));
    c.line({cx + 1.0, seat - 3.0}, hands, 1.6, lit(GREEN, cx - 4, cx + 4, 0.2, 0.3));
    c.fill_ellipse(hands.x, hands.y, 1.1, 1.1, lit(SKIN, cx, cx + 6, 0.3, 0.5));
    // The rod starts two pixels behind the hands, shifted in height so that it runs through them.
    // Lowered, it goes from (106, 90.4) to (124, 98) and crosses x 108 at about 91.2, with the
    // hands at 91; raised, it crosses there at about 89.7, with the hands at 89.5.
    c.line({hands.x - 2, hands.y + (pose == 0 ? -0.6 : 1.2)}, tip, 1.0, shaded(WOOD, 0.6));

    if (pose == 0) {
        c.line(tip, {tip.x, WATERLINE + 0.5}, 1.0, shaded(WHITE, 0.55));
        c.fill_rect(static_cast<int>(tip.x) - 2, WATERLINE + 1, static_cast<int>(tip.x) + 3, WATERLINE + 2,
                    shaded(WHITE, 0.4));  // ripple
    } else {
        c.line(tip, {tip.x, 89.0}, 1.0, shaded(WHITE, 0.55));
        // The fish hangs from the line's end at 89, its centre 91 less its radius 2. Going down,
        // its rows fade through 0.9, 0.7, 0.5 and 0.3.
        c.fill_ellipse(tip.x, 91.0, 0.9, 2.0,
                       [](int x, int y) { return ramp_colour(GLINT, 0.9 - 0.2 * (y - 89), x, y); });
    }

    const double head_y = seat - 10.3;
    c.fill_ellipse(cx, head_y, 2.3, 2.4, lit(SKIN, cx - 2, cx + 2, 0.3, 0.55));
    c.fill_rect(static_cast<int>(cx) - 2, static_cast<int>(head_y) + 1, static_cast<int>(cx) + 2,
                static_cast<int>(head_y) + 3, shaded(WHITE, 0.6));                                       // beard
    c.line({cx - 4, head_y - 1.6}, {cx + 4, head_y - 1.6}, 1.2, lit(WOOD, cx - 4, cx + 4, 0.45, 0.45));  // hat brim
    c.fill_ellipse(cx, head_y - 2.6, 2.3, 1.3, lit(WOOD, cx - 2, cx + 2, 0.5, 0.4));
}

}  // namespace brim::art::animscene
