// The title menu's own static state and steps.
#pragma once

#include <stdint.h>

#include "sprites/sprite_list.h"

extern int16_t frames_left;  // the menu's frame budget; the menu goes on while it is not 0

// The menu's sprite list and the objects in it that the sequence moves or shows.
extern SpriteList menu_sprites;
extern int16_t pointer_object;
extern int16_t back_highlight_object;
extern int16_t highlight_object[3];

void frames_left_init();
void program_start();
void menu_screen_setup();
void menu_objects_create();
void program_end();

// The intro, the title and the menu: 1 when it ended by Esc, 0 by Enter or button 0.
int16_t title_sequence();

// The draw page shown at the next retrace, and the sprite list's page state turned with it.
void menu_page_flip();
// One composed frame: the list brought up to date on the draw page, then menu_page_flip.
void menu_frame_render();
