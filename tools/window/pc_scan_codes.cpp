/*
 * Finds the scan code of an SDL key from its place in a table. Escape, the function keys and the
 * keypad's Enter are handled first, then four rows are searched, where a key's code is the row's
 * first code plus its index. The order inside each row is thus the mapping itself, and moving an
 * entry changes the codes after it.
 */
#include "tools/window/pc_scan_codes.h"

uint8_t pc_scan_code(SDL_Scancode key) {
    // The rows of the PC keyboard, each numbered on from its first key.
    static constexpr SDL_Scancode ROW_DIGITS[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                                  SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
                                                  SDL_SCANCODE_9, SDL_SCANCODE_0, SDL_SCANCODE_MINUS,
                                                  SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB};
    // Return is at index 12, so it gets 0x10 + 12 = 0x1C.
    static constexpr SDL_Scancode ROW_Q[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
                                             SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I,
                                             SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET,
                                             SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN, SDL_SCANCODE_LCTRL};
    static constexpr SDL_Scancode ROW_A[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F,
                                             SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K,
                                             SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE,
                                             SDL_SCANCODE_GRAVE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_BACKSLASH};
    static constexpr SDL_Scancode ROW_Z[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                                             SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA,
                                             SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_RSHIFT,
                                             SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_LALT, SDL_SCANCODE_SPACE,
                                             SDL_SCANCODE_CAPSLOCK};
    struct Row {
        const SDL_Scancode* keys;
        int count;
        uint8_t first;
    };
    // The counts are written by hand and must equal the array lengths, or the search misses keys
    // or reads past the end. The rows join without a gap: 0x02 + 14 = 0x10, where ROW_Q starts.
    static constexpr Row ROWS[] = {{ROW_DIGITS, 14, 0x02}, {ROW_Q, 14, 0x10}, {ROW_A, 14, 0x1E}, {ROW_Z, 15, 0x2C}};
    if (key == SDL_SCANCODE_ESCAPE) return 0x01;
    // SDL numbers F1 to F10 in sequence, so F5 gives 0x3B + 4 = 0x3F.
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return static_cast<uint8_t>(0x3B + (key - SDL_SCANCODE_F1));
    // The same code as Return in ROW_Q.
    if (key == SDL_SCANCODE_KP_ENTER) return 0x1C;
    for (const Row& row : ROWS)
        for (int i = 0; i < row.count; ++i)
            if (row.keys[i] == key) return static_cast<uint8_t>(row.first + i);
    return 0;
}
