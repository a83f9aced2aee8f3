// The statics of a linked program that an inspector reads, where the program has them (null where
// not: the scene keeps no sprite list). tools/linked_programs.cpp gives them for brim's programs.
#pragma once

#include <stdint.h>

#include "display/pages.h"
#include "sprites/sprite_list.h"

struct ProgramView {
    const PageSet* pages = nullptr;
    const uint16_t* page_parity = nullptr;
    const SpriteList* sprites = nullptr;
};
