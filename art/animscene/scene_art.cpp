/*
 * Assembles the finished scene from the backdrop, the palette and the object table. One bare
 * backdrop, fixtures included, is the source of each sprite frame, while a separate picture
 * collects every object in its first pose. Frames land in the vector by their sprite number, not
 * by table order.
 */
#include "art/animscene/scene_art.h"

#include <stdexcept>
#include <string>

#include "art/animscene/scene_backdrop.h"
#include "art/animscene/scene_layout.h"
#include "art/animscene/scene_objects.h"
#include "art/animscene/scene_palette.h"

namespace brim::art::animscene {

SceneArt make_scene_art() {
    Canvas backdrop = draw_backdrop();
    paint_object_fixtures(backdrop);

    SceneArt art;
    art.palette = scene_palette();
    art.picture = backdrop;
    int frame_count = 0;
    for (const SceneObjectArt& o : scene_objects()) {
        frame_count += static_cast<int>(o.frames.size());
    }
    // Each sprite number must be below this total; with the present table it is 4 + 4 + 2 + 3 + 2
    // + 2 = 17, so 0 to 16.
    art.frames.resize(static_cast<std::size_t>(frame_count));

    for (const SceneObjectArt& o : scene_objects()) {
        const int offset_x = o.x - o.anchor_x;
        const int offset_y = o.y + BAND_TOP - o.anchor_y;
        // The offsets are stored as bytes; the woman's vertical one is 58 + 40 - 98 = 0.
        if (offset_x < 0 || offset_y < 0 || offset_x > 255 || offset_y > 255) {
            throw std::logic_error(std::string(o.name) + ": its rectangle must lie right of and below its anchor");
        }
        for (std::size_t pose = 0; pose < o.frames.size(); ++pose) {
            // Each frame is the picture behind the object with the object painted over it.
            Canvas c = backdrop;
            o.paint(c, static_cast<int>(pose));
            if (static_cast<int>(pose) == o.first_pose) {
                o.paint(art.picture, o.first_pose);
            }
            archive::SpriteFrame& f = art.frames.at(static_cast<std::size_t>(o.frames[pose]));
            f.offset_x = static_cast<uint8_t>(offset_x);
            f.offset_y = static_cast<uint8_t>(offset_y);
            f.mirrored_offset_x = static_cast<uint8_t>(offset_x);
            f.width = static_cast<uint8_t>(o.w);
            f.height = static_cast<uint8_t>(o.h);
            f.pixels = c.crop(o.x, o.y, o.w, o.h);
        }
    }
    return art;
}

}  // namespace brim::art::animscene
