// The six animated objects of the scene and how each one is painted in each of its poses.
// Every frame of an object covers the same rectangle and carries the picture behind it, so a
// frame drawn over any earlier one leaves no trace of it.
#pragma once

#include <array>
#include <vector>

#include "art/paint/pixel_canvas.h"

namespace brim::art::animscene {

struct SceneObjectArt {
    const char* name;
    int anchor_x, anchor_y;   // screen position the program draws the object at
    int x, y, w, h;           // the frames' rectangle in picture coordinates
    std::vector<int> frames;  // sprite frame numbers, one per pose
    int first_pose;           // the pose the scene starts with, which the picture shows too
    void (*paint)(Canvas& c, int pose);
};

// In the program's drawing order.
const std::array<SceneObjectArt, 6>& scene_objects();

// Static parts that belong to an object but never move (the gull's post), painted into the picture.
void paint_object_fixtures(Canvas& c);

void paint_sails(Canvas& c, int pose);
void paint_waving_woman(Canvas& c, int pose);
void paint_cat(Canvas& c, int pose);
void paint_boat(Canvas& c, int pose);
void paint_fisherman(Canvas& c, int pose);
void paint_gull(Canvas& c, int pose);

}  // namespace brim::art::animscene
