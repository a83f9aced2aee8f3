// An inspection as one picture: the three pages side by side through the current DAC, labelled
// display, draw and background with the CRTC's start address and row offset; below, the DAC as a
// 16 x 16 grid with the fade step, the page last composed with the composer's restores (cyan) and
// draws (yellow) outlined over it, the VGA registers, the sprite list and the host's last requests.
#pragma once

#include <stdint.h>

#include <vector>

#include "tools/examine/examination.h"

struct InspectionSheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Where page i's picture lies on the sheet (for tests and for those who cut it out).
constexpr int SHEET_MARGIN = 8;
constexpr int SHEET_PAGE_TOP = 32;
constexpr int sheet_page_left(int i) { return SHEET_MARGIN + i * (PAGE_WIDTH + SHEET_MARGIN); }

InspectionSheet inspection_sheet(const Inspection& in);
