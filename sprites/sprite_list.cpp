// The sprite list's operations. They draw nothing: each change is marked in both page states, so it
// reaches both video pages over the next two composed frames.
#include "sprites/sprite_list.h"

#include "sprites/sprite_scaled.h"
#include "sprites/sprite_sheet.h"

// None of the operations below reads it: they write both page states, whichever page is being
// drawn.
uint16_t page_parity;

namespace {

// The range is tested before the slot is read, so SPRITE_NONE never reaches objects[-1]. A
// released slot counts as unused, which makes a stale index harmless until sprite_add hands the
// slot out again.
bool in_use(const SpriteList& list, int16_t index) {
    return index >= 0 && index < list.count && list.objects[index].free == 0;
}

// The screen rectangle the object covers; for a scaled object exactly what the scaled blit covers
// before clipping, with the same 16-bit arithmetic.
void derive_rect(SpriteObject& o) {
    const SpriteEntry e = sprite_entry(static_cast<uint16_t>(o.frame));
    o.rect_x = o.x;
    o.rect_y = o.y;
    o.rect_w = e.width;
    o.rect_h = e.height;
    // sprite_draw takes no mirror flag, so the unscaled rectangle uses offset_x whatever
    // o.mirrored says.
    if (o.scale == SPRITE_UNSCALED) {
        o.rect_x = static_cast<int16_t>(o.rect_x + e.offset_x);
        o.rect_y = static_cast<int16_t>(o.rect_y + e.offset_y);
        return;
    }
    // At scale 128 a 40-pixel width gives 5120 >> 8 = 20, and an offset of 5 gives 640 >> 8 = 2,
    // rounded down. Lengths and offsets must both go through scaled_length, or the rectangle
    // drifts from the pixels the blit writes.
    o.rect_w = scaled_length(o.rect_w, o.scale);
    o.rect_h = scaled_length(o.rect_h, o.scale);
    o.rect_y = static_cast<int16_t>(o.rect_y + scaled_length(e.offset_y, o.scale));
    const uint8_t offset_x = o.mirrored != 0 ? e.mirrored_offset_x : e.offset_x;
    o.rect_x = static_cast<int16_t>(o.rect_x + scaled_length(offset_x, o.scale));
}

// Asks for the prev rectangle to be restored on both pages. With dirty false an earlier draw
// request stays as it was; it is not cleared.
void mark_both(SpriteList& list, int16_t index, bool dirty) {
    for (uint16_t p = 0; p < 2; ++p) {
        SpriteObject& s = sprite_page_state(list, index, p);
        s.redraw = 1;
        if (dirty) s.dirty = 1;
    }
}

}  // namespace

// The slots keep their old contents. That does no harm to sprite_add, which looks at free only
// below count.
void sprite_list_clear(SpriteList& list) { list.count = 0; }

void sprite_list_set_view(SpriteList& list, int16_t x, int16_t y, int16_t w, int16_t h) {
    const SpriteView v = list.view;
    if (v.x == x && v.y == y && v.w == w && v.h == h) return;
    // Only objects that stuck out of the old view can look different in the new one.
    for (int16_t i = 0; i < list.count; ++i) {
        const SpriteObject& o = list.objects[i];
        if (o.free != 0 || o.visible == 0 || o.outside_view == 0) continue;
        // The object has not moved, so it is only drawn again; redraw is left alone because there
        // is no old place to restore.
        list.objects[i].dirty = 1;
        list.page1_states[i].dirty = 1;
    }
    list.view = SpriteView{x, y, w, h};
}

int16_t sprite_add(SpriteList& list, const SpriteObject& from, uint8_t visible) {
    int16_t i = 0;
    while (i < list.count && list.objects[i].free == 0) ++i;
    // The search gets this far only when all 69 slots are in use. Testing before the increment
    // keeps count from passing the array size.
    if (i == SPRITE_LIST_SLOTS) return SPRITE_NONE;
    if (i == list.count) ++list.count;

    SpriteObject& o = list.objects[i];
    o.free = 0;
    o.visible = visible;
    o.frame = from.frame;
    o.x = from.x;
    o.y = from.y;
    o.depth = from.depth;
    o.scale = from.scale;
    o.mirrored = from.mirrored;
    derive_rect(o);
    // Both states start with prev equal to the new rectangle, so the first restore covers the
    // object's own area and not what the slot's former owner left there.
    for (uint16_t p = 0; p < 2; ++p) {
        SpriteObject& s = sprite_page_state(list, i, p);
        s.redraw = 1;
        s.dirty = 1;
        s.prev_x = o.rect_x;
        s.prev_y = o.rect_y;
        s.prev_w = o.rect_w;
        s.prev_h = o.rect_h;
    }
    return i;
}

void sprite_set_state(SpriteList& list, int16_t index, uint16_t state) {
    if (!in_use(list, index)) return;
    SpriteObject& o = list.objects[index];
    switch (state) {
    case SPRITE_REFRESH:
        mark_both(list, index, false);
        break;
    case SPRITE_HIDE:
        mark_both(list, index, false);
        o.visible = 0;
        break;
    case SPRITE_SHOW:
        mark_both(list, index, false);
        o.visible = 1;
        break;
    case SPRITE_RELEASE:
        o.free = 1;
        break;
    default:
        break;
    }
}

void sprite_place(SpriteList& list, int16_t index, int16_t x, int16_t y, int16_t depth, int16_t scale) {
    if (!in_use(list, index)) return;
    SpriteObject& o = list.objects[index];
    // Repeating the same placement costs no repaint.
    if (o.x == x && o.y == y && o.depth == depth && o.scale == scale) return;
    o.x = x;
    o.y = y;
    o.depth = depth;
    o.scale = scale;
    // Needs the four fields above already stored. The prev rectangles are not touched here, so
    // they still name the old place.
    derive_rect(o);
    mark_both(list, index, true);
}

void sprite_set_frame(SpriteList& list, int16_t index, int16_t frame, uint8_t mirrored) {
    if (!in_use(list, index)) return;
    SpriteObject& o = list.objects[index];
    if (o.frame == frame && o.mirrored == mirrored) return;
    if (frame < 0) {
        // The kept frame still matches the rectangle, so derive_rect is not needed, and a negative
        // number never reaches sprite_entry.
        o.visible = 0;
    } else {
        o.frame = frame;
        o.mirrored = mirrored;
        derive_rect(o);
        o.visible = 1;
    }
    mark_both(list, index, true);
}
