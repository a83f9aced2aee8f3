#include "tools/linked_programs.h"

extern "C" int16_t brim_titlemenu_main();
extern "C" int16_t brim_animscene_main();

// Weak: a program without one of them (the scene keeps no sprite list) leaves it null.
extern PageSet brim_titlemenu_page_set __attribute__((weak));
extern uint16_t brim_titlemenu_page_parity __attribute__((weak));
extern SpriteList brim_titlemenu_menu_sprites __attribute__((weak));
extern PageSet brim_animscene_page_set __attribute__((weak));
extern uint16_t brim_animscene_page_parity __attribute__((weak));
extern SpriteList brim_animscene_menu_sprites __attribute__((weak));

ProgramMain linked_program(std::string_view name) {
    if (name == "titlemenu") return &brim_titlemenu_main;
    if (name == "animscene") return &brim_animscene_main;
    return nullptr;
}

ProgramView linked_program_view(std::string_view name) {
    if (name == "titlemenu") return {&brim_titlemenu_page_set, &brim_titlemenu_page_parity, &brim_titlemenu_menu_sprites};
    if (name == "animscene") return {&brim_animscene_page_set, &brim_animscene_page_parity, &brim_animscene_menu_sprites};
    return {};
}
