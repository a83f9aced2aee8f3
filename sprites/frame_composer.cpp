// The frame composer: repaints only what changed on the draw page, back to front.
//
// First every changed object's old place is restored from the background page, and whatever that
// restore damaged is marked; then the dirty visible objects are drawn from the back, each draw
// marking the objects in front of it that it overlaps, so they are drawn again after it.
#include "display/page_transfers.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_scaled.h"
#include "sprites/sprite_sheet.h"

namespace {

// The restore works in whole 4-pixel columns, so it may spill up to 3 pixels on either side.
constexpr int RESTORE_SPILL = 3;

// Marks every object that the restored prev rectangle of `from` meets, invisible ones included:
// they must be drawn again once they show.
void mark_restore_damage(SpriteList& list, const SpriteObject& from, uint16_t p) {
    for (int16_t j = 0; j < list.count; ++j) {
        const SpriteObject& o = list.objects[j];
        SpriteObject& s = sprite_page_state(list, j, p);
        if (o.free != 0 || s.dirty != 0) continue;
        if (from.prev_x + from.prev_w + RESTORE_SPILL >= o.rect_x && from.prev_x - RESTORE_SPILL < o.rect_x + o.rect_w &&
            from.prev_y + from.prev_h >= o.rect_y && from.prev_y < o.rect_y + o.rect_h)
            s.dirty = 1;
    }
}

void restore_pass(SpriteList& list, uint16_t p) {
    for (int16_t i = 0; i < list.count; ++i) {
        const SpriteObject& o = list.objects[i];
        SpriteObject& s = sprite_page_state(list, i, p);
        if (o.free != 0 || s.redraw == 0) continue;
        rect_restore_clipped(s.prev_x, s.prev_y, s.prev_w, s.prev_h);
        inspect_note(InspectNote::ComposeRestore, s.prev_x, s.prev_y, s.prev_w, s.prev_h);
        mark_restore_damage(list, s, p);
        s.prev_x = o.rect_x;
        s.prev_y = o.rect_y;
        s.prev_w = o.rect_w;
        s.prev_h = o.rect_h;
        s.redraw = 0;
    }
}

// The dirty visible object furthest back (lowest index among equals), or -1. Negative depths never
// win, as the search starts at depth -1.
int16_t pick_furthest_back(SpriteList& list, uint16_t p) {
    int16_t picked = -1;
    int16_t depth = -1;
    for (int16_t i = 0; i < list.count; ++i) {
        const SpriteObject& o = list.objects[i];
        if (o.free != 0 || o.visible == 0 || sprite_page_state(list, i, p).dirty == 0) continue;
        if (o.depth > depth) {
            depth = o.depth;
            picked = i;
        }
    }
    return picked;
}

// Covering the view's last column or row counts as outside.
uint8_t outside(const SpriteObject& o, const SpriteView& v) {
    return o.rect_x < v.x || o.rect_x + o.rect_w >= v.x + v.w || o.rect_y < v.y || o.rect_y + o.rect_h >= v.y + v.h;
}

void draw_object(const SpriteObject& o) {
    if (o.scale == SPRITE_UNSCALED) {
        sprite_draw(static_cast<uint16_t>(o.frame), o.x, o.y);
        return;
    }
    // The blit moves the record's x and y; the object keeps its anchor.
    ScaledDraw d{static_cast<uint16_t>(o.frame), o.x, o.y, o.scale, o.scale, o.mirrored};
    sprite_draw_scaled(d);
}

// Marks the visible objects in front of `b` that it overlaps. An object that touches b from the right
// counts as overlapping, one that touches it from the left does not.
void mark_front_damage(SpriteList& list, const SpriteObject& b, uint16_t p) {
    for (int16_t j = 0; j < list.count; ++j) {
        const SpriteObject& o = list.objects[j];
        SpriteObject& s = sprite_page_state(list, j, p);
        if (o.free != 0 || s.dirty != 0 || o.depth >= b.depth || o.visible == 0) continue;
        if (b.rect_x + b.rect_w >= o.rect_x && o.rect_x + o.rect_w > b.rect_x && b.rect_y + b.rect_h >= o.rect_y &&
            o.rect_y + o.rect_h > b.rect_y)
            s.dirty = 1;
    }
}

void draw_pass(SpriteList& list, uint16_t p) {
    for (int16_t n = 0; n < list.count; ++n) {
        const int16_t i = pick_furthest_back(list, p);
        if (i < 0) return;
        SpriteObject& o = list.objects[i];
        sprite_page_state(list, i, p).dirty = 0;
        o.outside_view = outside(o, list.view);
        draw_object(o);
        inspect_note(InspectNote::ComposeDraw, i);
        mark_front_damage(list, o, p);
    }
}

}  // namespace

void sprite_list_render(SpriteList& list) {
    const uint16_t p = page_parity & 1;
    inspect_note(InspectNote::ComposeBegin, static_cast<int16_t>(p));
    restore_pass(list, p);
    draw_pass(list, p);
}
