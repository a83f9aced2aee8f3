// Where the title menu's buttons and the information screens' back button lie on the screen. The
// program draws and tests them here, and the sample archive's art (art/titlemenu/) is painted to fit.
#pragma once

#include <stdint.h>

// The three buttons: 80 x 30 headed images side by side below the picture band's top.
constexpr int16_t MENU_BUTTON_WIDTH = 80;
constexpr int16_t MENU_BUTTON_HEIGHT = 30;
constexpr int16_t MENU_BUTTON_TOP = 145;
constexpr int16_t menu_button_left(int16_t i) { return static_cast<int16_t>(60 + 85 * i); }

// An information screen is a 320 x 112 headed image at the top of the picture band; its back
// button, "Zurück", is part of the image.
constexpr int16_t INFO_IMAGE_TOP = 40;
constexpr int16_t BACK_BUTTON_LEFT = 241;
constexpr int16_t BACK_BUTTON_TOP = 129;
constexpr int16_t BACK_BUTTON_WIDTH = 73;
constexpr int16_t BACK_BUTTON_HEIGHT = 18;
