// The scene's script: six objects at fixed places, each following its track of sprite frames.
#pragma once

#include <stdint.h>

constexpr int16_t TRACK_LOOP = -1;  // continue with entry 0 of this track
constexpr int16_t TRACK_HOLD = -2;  // stay on the entry before it for good

struct TrackEntry {
    int16_t frame;
    uint16_t delay;  // passes of the frame loop the entry is shown
};

struct SceneObject {
    int16_t x;  // -1 ends the table
    int16_t y;
    const TrackEntry* track;
    int16_t frame;
    uint16_t countdown;
    uint16_t index;
};

extern const TrackEntry scene_tracks[];
extern SceneObject scene_objects[];

// One pass of an object along its track; the entry shown next is in frame afterwards.
void scene_object_advance(SceneObject& object);
