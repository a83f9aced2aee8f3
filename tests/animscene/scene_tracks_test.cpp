// The scene's timeline: which frame each object shows in which pass of the frame loop.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "animscene/scene_tracks.h"

namespace {

// Frame shown by each object in passes 1..passes, with the objects set up as the loop does.
std::vector<std::vector<int>> play(int passes) {
    std::vector<std::vector<int>> shown(6);
    for (SceneObject* o = scene_objects; o->x != -1; ++o) {
        o->index = 0;
        o->countdown = o->track[0].delay;
        o->frame = o->track[0].frame;
    }
    for (int pass = 1; pass <= passes; ++pass) {
        int i = 0;
        for (SceneObject* o = scene_objects; o->x != -1; ++o, ++i) {
            scene_object_advance(*o);
            shown[i].push_back(o->frame);
        }
    }
    return shown;
}

// The passes at which an object starts to show a frame: pass -> frame.
std::map<int, int> changes(const std::vector<int>& frames) {
    std::map<int, int> c;
    for (size_t p = 0; p < frames.size(); ++p)
        if (p == 0 || frames[p] != frames[p - 1]) c[static_cast<int>(p) + 1] = frames[p];
    return c;
}

TEST(SceneTimeline, ObjectsOneToFiveOverAFullScene) {
    const auto shown = play(420);
    EXPECT_EQ(changes(shown[1]), (std::map<int, int>{{1, 5}, {70, 6}, {77, 7}, {217, 6}, {224, 5}, {231, 4}}));
    EXPECT_EQ(changes(shown[2]), (std::map<int, int>{{1, 8}, {140, 9}, {280, 8}}));
    EXPECT_EQ(changes(shown[3]),
              (std::map<int, int>{{1, 10}, {105, 11}, {112, 12}, {252, 11}, {259, 10}, {329, 11}, {336, 12}}));
    EXPECT_EQ(changes(shown[4]), (std::map<int, int>{{1, 13}, {160, 14}, {300, 13}, {370, 14}}));
    EXPECT_EQ(changes(shown[5]), (std::map<int, int>{{1, 15}, {48, 16}, {188, 15}, {279, 16}, {419, 15}}));
}

TEST(SceneTimeline, TrackALoopsEvery28PassesAndItsFirstEntryIsOneShort) {
    const auto shown = play(420);
    std::map<int, int> expected{{1, 0}};
    for (int k = 0; 28 * k + 7 <= 420; ++k) {
        expected[28 * k + 7] = 1;
        if (28 * k + 14 <= 420) expected[28 * k + 14] = 2;
        if (28 * k + 21 <= 420) expected[28 * k + 21] = 3;
        if (28 * k + 28 <= 420) expected[28 * k + 28] = 0;
    }
    EXPECT_EQ(changes(shown[0]), expected);
    EXPECT_EQ(shown[0][5], 0);  // pass 6: still the first entry, one pass short of its delay of 7
    EXPECT_EQ(shown[0][27 + 6], 0);  // after the loop entry 0 gets its whole 7 passes (28..34)
    EXPECT_EQ(shown[0][27 + 7], 1);
}

TEST(SceneTimeline, HeldTracksNeverChangeAgain) {
    const auto shown = play(3000);
    for (int pass = 231; pass <= 3000; ++pass) ASSERT_EQ(shown[1][pass - 1], 4) << "pass " << pass;
    for (int pass = 280; pass <= 3000; ++pass) ASSERT_EQ(shown[2][pass - 1], 8) << "pass " << pass;
}

TEST(SceneTimeline, EverySpriteFrameBelongsToExactlyOneObject) {
    const auto shown = play(3000);
    std::map<int, int> owner;
    for (int i = 0; i < 6; ++i)
        for (int f : shown[i]) {
            auto [it, fresh] = owner.emplace(f, i);
            EXPECT_EQ(it->second, i) << "frame " << f;
        }
    EXPECT_EQ(owner.size(), 17u);
}

}  // namespace
