/*
 * Matches the name exactly, case included, and gives the program's main function without calling
 * it.
 */
#include "tools/linked_programs.h"

extern "C" int16_t brim_titlemenu_main();
extern "C" int16_t brim_animscene_main();

ProgramMain linked_program(std::string_view name) {
    if (name == "titlemenu") return &brim_titlemenu_main;
    if (name == "animscene") return &brim_animscene_main;
    return nullptr;
}
