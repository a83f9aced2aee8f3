/*
 * Holds the scene's animation script as data and steps one object through it. All tracks share one
 * entry table; an object points at the start of its own track and keeps its own index and
 * countdown, which scene_play sets before the first step.
 */
#include "animscene/scene_tracks.h"

// Tracks A to F, one after another.
const TrackEntry scene_tracks[] = {
    // A
    {0, 7}, {1, 7}, {2, 7}, {3, 7}, {TRACK_LOOP, 0},
    // B
    {5, 70}, {6, 7}, {7, 140}, {6, 7}, {5, 7}, {4, 7}, {TRACK_HOLD, 0},
    // C
    {8, 140}, {9, 140}, {8, 140}, {TRACK_HOLD, 0},
    // D
    {10, 105}, {11, 7}, {12, 140}, {11, 7}, {10, 70}, {11, 7}, {12, 140}, {11, 7}, {10, 70}, {TRACK_LOOP, 0},
    // E
    {13, 160}, {14, 140}, {13, 70}, {14, 140}, {TRACK_LOOP, 0},
    // F
    {15, 48}, {16, 140}, {15, 91}, {16, 140}, {TRACK_LOOP, 0},
};

namespace {
// These starts are counted by hand, markers included: A takes entries 0 to 4, so B starts at 5.
// Adding or removing an entry shifts each later start.
constexpr const TrackEntry* TRACK_A = &scene_tracks[0];
constexpr const TrackEntry* TRACK_B = &scene_tracks[5];
constexpr const TrackEntry* TRACK_C = &scene_tracks[12];
constexpr const TrackEntry* TRACK_D = &scene_tracks[16];
constexpr const TrackEntry* TRACK_E = &scene_tracks[26];
constexpr const TrackEntry* TRACK_F = &scene_tracks[31];
}  // namespace

// In drawing order: a later object is drawn over an earlier one.
SceneObject scene_objects[] = {
    {102, 40, TRACK_A, 0, 0, 0}, {30, 98, TRACK_B, 0, 0, 0},   {1, 122, TRACK_C, 0, 0, 0},
    {267, 119, TRACK_D, 0, 0, 0}, {93, 122, TRACK_E, 0, 0, 0}, {237, 117, TRACK_F, 0, 0, 0},
    {-1, 0, nullptr, 0, 0, 0},
};

void scene_object_advance(SceneObject& o) {
    o.countdown = static_cast<uint16_t>(o.countdown - 1);
    if (o.countdown != 0) return;
    // The hold marker is tested one entry ahead, so the index never lands on it and the last
    // frame's delay is simply reloaded.
    if (o.track[o.index + 1].frame != TRACK_HOLD) {
        ++o.index;
        if (o.track[o.index].frame == TRACK_LOOP) o.index = 0;
    }
    o.countdown = o.track[o.index].delay;
    o.frame = o.track[o.index].frame;
}
