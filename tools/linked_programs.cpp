/*
 * Looks up by name the entry point, the shared display objects and the static data ranges of two
 * programs linked into this one. The three lookups are independent and compare the same two names,
 * so another program needs its declarations and a branch in each. An unknown name raises no error:
 * it gives a null entry point, a default view or a list without parts.
 */
#include "tools/linked_programs.h"

// Not weak, unlike the objects below: the link fails if either entry point is missing.
extern "C" int16_t brim_titlemenu_main();
extern "C" int16_t brim_animscene_main();

// Weak: a program without one of them (the scene keeps no sprite list) leaves it null.
extern PageSet brim_titlemenu_page_set __attribute__((weak));
extern uint16_t brim_titlemenu_page_parity __attribute__((weak));
extern SpriteList brim_titlemenu_menu_sprites __attribute__((weak));
extern PageSet brim_animscene_page_set __attribute__((weak));
extern uint16_t brim_animscene_page_parity __attribute__((weak));
extern SpriteList brim_animscene_menu_sprites __attribute__((weak));

// The bounds the linker gives each named section of the program objects; weak, as a program may
// have no data of one kind (the title menu has no pointer tables).
#define BRIM_SECTION_BOUNDS(name)                                  \
    extern "C" uint8_t __start_##name[] __attribute__((weak));     \
    extern "C" uint8_t __stop_##name[] __attribute__((weak));
BRIM_SECTION_BOUNDS(brim_titlemenu_data)
BRIM_SECTION_BOUNDS(brim_titlemenu_data_rel_local)
BRIM_SECTION_BOUNDS(brim_titlemenu_data_rel)
BRIM_SECTION_BOUNDS(brim_titlemenu_bss)
BRIM_SECTION_BOUNDS(brim_animscene_data)
BRIM_SECTION_BOUNDS(brim_animscene_data_rel_local)
BRIM_SECTION_BOUNDS(brim_animscene_data_rel)
BRIM_SECTION_BOUNDS(brim_animscene_bss)
#undef BRIM_SECTION_BOUNDS

namespace {
void add_part(ProgramStatics& s, uint8_t* start, uint8_t* stop) {
    // A missing section has a null start and is skipped, as is an empty one. The stop is one past
    // the last byte, so 0x1000 to 0x1040 becomes a part of 64 bytes.
    if (start != nullptr && stop > start) s.parts.emplace_back(start, static_cast<size_t>(stop - start));
}
}  // namespace

ProgramMain linked_program(std::string_view name) {
    if (name == "titlemenu") return &brim_titlemenu_main;
    if (name == "animscene") return &brim_animscene_main;
    return nullptr;
}

ProgramView linked_program_view(std::string_view name) {
    // Taking an address reads nothing, so an absent weak object simply yields a null pointer,
    // which a caller has to test before use.
    if (name == "titlemenu") return {&brim_titlemenu_page_set, &brim_titlemenu_page_parity, &brim_titlemenu_menu_sprites};
    if (name == "animscene") return {&brim_animscene_page_set, &brim_animscene_page_parity, &brim_animscene_menu_sprites};
    return {};
}

ProgramStatics linked_program_statics(std::string_view name) {
    ProgramStatics s;
    if (name == "titlemenu") {
        // Skipped sections leave no gap in the list, so a part's index does not tell which section
        // it came from.
        add_part(s, __start_brim_titlemenu_data, __stop_brim_titlemenu_data);
        add_part(s, __start_brim_titlemenu_data_rel_local, __stop_brim_titlemenu_data_rel_local);
        add_part(s, __start_brim_titlemenu_data_rel, __stop_brim_titlemenu_data_rel);
        add_part(s, __start_brim_titlemenu_bss, __stop_brim_titlemenu_bss);
    } else if (name == "animscene") {
        add_part(s, __start_brim_animscene_data, __stop_brim_animscene_data);
        add_part(s, __start_brim_animscene_data_rel_local, __stop_brim_animscene_data_rel_local);
        add_part(s, __start_brim_animscene_data_rel, __stop_brim_animscene_data_rel);
        add_part(s, __start_brim_animscene_bss, __stop_brim_animscene_bss);
    }
    return s;
}
