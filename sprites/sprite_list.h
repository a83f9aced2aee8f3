// The sprite list: the objects that stay on screen from frame to frame, each with one page state
// per video page, so that a change is repainted on both pages that take turns as the draw page.
#pragma once

#include <stdint.h>

constexpr int16_t SPRITE_LIST_SLOTS = 69;
constexpr int16_t SPRITE_NONE = -1;     // sprite_add's answer when every slot is taken
constexpr int16_t SPRITE_UNSCALED = -1;  // the scale of objects drawn by sprite_draw

// Codes of sprite_set_state.
constexpr uint16_t SPRITE_REFRESH = 0;
constexpr uint16_t SPRITE_HIDE = 1;
constexpr uint16_t SPRITE_SHOW = 2;
constexpr uint16_t SPRITE_RELEASE = 3;

// One object. The page-state fields (prev rectangle, dirty, redraw) of objects[i] are page state 0;
// page state 1 lives in page1_states[i], of which only those fields are used.
struct SpriteObject {
    int16_t frame;
    int16_t x, y;    // the anchor
    int16_t depth;   // larger is further back; negative depths are never drawn
    int16_t rect_x, rect_y, rect_w, rect_h;  // what the sprite covers, from frame, anchor, scale, mirror
    int16_t scale;   // SPRITE_UNSCALED, or 1/256 units in both directions
    int16_t prev_x, prev_y, prev_w, prev_h;  // page state: the area to restore on that page
    uint8_t free;
    uint8_t visible;
    uint8_t dirty;   // page state: draw on that page
    uint8_t redraw;  // page state: restore the prev rectangle on that page
    uint8_t outside_view;
    uint8_t mirrored;
};

struct SpriteView {
    int16_t x, y, w, h;
};

struct SpriteList {
    int16_t count;  // slots 0 .. count - 1 are in use or released
    SpriteView view;
    SpriteObject objects[SPRITE_LIST_SLOTS];
    SpriteObject page1_states[SPRITE_LIST_SLOTS];
};

// The page state that belongs to the current draw page; toggled by the caller at every page_flip
// while a list is in use.
extern uint16_t page_parity;

// Page state p (0 or 1) of object i.
inline SpriteObject& sprite_page_state(SpriteList& list, int16_t i, uint16_t p) {
    return p == 0 ? list.objects[i] : list.page1_states[i];
}

// Indices outside 0 .. count - 1 (SPRITE_NONE among them) are ignored by every operation.
void sprite_list_clear(SpriteList& list);
void sprite_list_set_view(SpriteList& list, int16_t x, int16_t y, int16_t w, int16_t h);
// Takes the lowest released slot, or the next new one; SPRITE_NONE, changing nothing, when all
// SPRITE_LIST_SLOTS are in use. Reads frame, x, y, depth, scale and mirrored of the template.
int16_t sprite_add(SpriteList& list, const SpriteObject& from, uint8_t visible);
void sprite_set_state(SpriteList& list, int16_t index, uint16_t state);
void sprite_place(SpriteList& list, int16_t index, int16_t x, int16_t y, int16_t depth, int16_t scale);
// A negative frame hides the object and keeps its frame and mirror flag.
void sprite_set_frame(SpriteList& list, int16_t index, int16_t frame, uint8_t mirrored);

// Brings the draw page up to date with the list on page state page_parity: restores the old places
// of changed objects from the background page, then draws what needs it back to front.
void sprite_list_render(SpriteList& list);
