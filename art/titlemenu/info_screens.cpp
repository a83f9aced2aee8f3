// The two information screens: a sheet of parchment on the dark planks of a desk, a heading, a
// ruled line, the text, a wax seal, and the back button at its hot spot.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/titlemenu/menu_buttons.h"
#include "art/titlemenu/menu_palette.h"
#include "art/paint/plaque.h"

namespace brim::art::titlemenu {

namespace {

constexpr int SHEET_X0 = 5, SHEET_Y0 = 2, SHEET_X1 = 315, SHEET_Y1 = 110;
constexpr int MARGIN = 18;
constexpr int FIRST_LINE = 27;  // top of the first line of text
constexpr int LINE_STEP = 10;

struct Page {
    const char* heading;
    std::vector<const char*> paragraphs;
};

const Page PAGES[] = {
    {"Anleitung",
     {"Willkommen in Brimmelstan, dem kleinen Hafen am Ende der Welt!",
      "Zeigen Sie mit der Maus auf Menschen, Dinge und Wege: Ein Klick mit der linken Taste lässt Ihre "
      "Figur dorthin gehen, etwas ansehen oder benutzen.",
      "Im Menü startet die Eingabetaste das Spiel, Esc beendet es."}},
    {"Mitwirkende",
     {"Ein Spiel über Seeleute, Möwen und ein altes Geheimnis.",
      "Bilder, Figuren und Melodien dieses Archivs sind eigene Arbeit, Pixel für Pixel mit Programmcode "
      "gemalt.",
      "Gesetzt in Linux Libertine, einer freien Schrift.",
      "Dank an alle, die den Hafen besuchen!"}},
};

void paint_desk(Canvas& c) {
    c.fill_rect(0, 0, c.width(), c.height(), [](int x, int y) {
        const int plank = y / 14;
        const bool seam = y % 14 == 13;
        const double grain = smooth_noise(x * 0.2 + plank * 31.0, y * 2.5, 3.0, 701 + plank);
        return ramp_colour(PLANK, seam ? 0.02 : 0.15 + 0.25 * grain, x, y);
    });
}

void paint_sheet(Canvas& c) {
    for (int y = SHEET_Y0; y < SHEET_Y1; ++y) {
        for (int x = SHEET_X0; x < SHEET_X1; ++x) {
            // A ragged edge, and the paper darker towards it, as old parchment is.
            const double edge = std::min({x - SHEET_X0, SHEET_X1 - 1 - x, y - SHEET_Y0, SHEET_Y1 - 1 - y}) +
                                1.6 * (smooth_noise(x, y, 3.0, 711) - 0.5);
            if (edge < 0.5) continue;
            const double stain = 0.12 * (smooth_noise(x, y, 22.0, 712) - 0.5) + 0.05 * (pixel_noise(x, y, 713) - 0.5);
            const double s = 0.86 - 0.4 * std::exp(-edge / 3.0) + stain;
            c.set(x, y, ramp_colour(PAPER, s, x, y));
        }
    }
    // Its shadow on the desk, below and to the right.
    for (int y = SHEET_Y0 + 2; y <= SHEET_Y1; ++y) {
        for (int x = SHEET_X0 + 2; x <= SHEET_X1; ++x) {
            if ((y == SHEET_Y1 || x == SHEET_X1) && c.at(x, y) >= PLANK.first) c.set(x, y, PLANK.first);
        }
    }
}

void paint_seal(Canvas& c, double cx, double cy) {
    c.fill_ellipse(cx, cy, 8.5, 8.0, [=](int x, int y) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const double lit = (cx - x - (y - cy)) / 12.0;
        return ramp_colour(SEAL, 0.45 + 0.3 * lit - (std::abs(d - 5.5) < 0.7 ? 0.3 : 0.0), x, y);
    });
    // An anchor pressed into the wax.
    const auto press = shaded(SEAL, 0.1);
    c.line({cx, cy - 3.5}, {cx, cy + 3.5}, 1.0, press);
    c.line({cx - 2, cy - 2}, {cx + 2, cy - 2}, 1.0, press);
    c.line({cx - 3, cy + 1.5}, {cx, cy + 3.5}, 1.0, press);
    c.line({cx, cy + 3.5}, {cx + 3, cy + 1.5}, 1.0, press);
}

// How far below a line's top its letters reach (the descenders of g and p).
int ink_bottom_of(const TextStyle& style) { return ink_rows(render_text(style, "gjpq")).bottom; }

std::vector<std::string> words_of(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Lines of the page's paragraphs set from FIRST_LINE on, each as wide as the sheet allows at its
// row (the lower right is the back button's).
void paint_text(Canvas& c, const Palette& pal, const Page& page) {
    const ColourMatcher ink(pal, {PAPER});
    const Rgb brown = entry_rgb(pal, PAPER.first);
    const TextStyle heading{Font::TextBold, 15.0, 0.5, true};
    const TextMask h = render_text(heading, page.heading);
    const InkRows hr = ink_rows(h);
    blend_text(c, ink, h, (c.width() - h.width) / 2, 7 - hr.top, brown);
    const int rule_y = 7 + (hr.bottom - hr.top) + 4;
    for (int x = 60; x < c.width() - 60; ++x) {
        const double fade = std::min(1.0, std::min(x - 60, c.width() - 60 - x) / 30.0);
        if (fade > 0.15) c.set(x, rule_y, ramp_colour(PAPER, 0.55 - 0.35 * fade, x, rule_y));
    }
    c.fill_ellipse(c.width() / 2.0, rule_y + 0.5, 2.0, 2.0, shaded(PAPER, 0.15));

    const TextStyle body{Font::Text, 11.0, 0.0, true};
    const int descent = ink_bottom_of(body);
    int top = FIRST_LINE;
    for (const char* paragraph : page.paragraphs) {
        const std::vector<std::string> words = words_of(paragraph);
        std::size_t next = 0;
        while (next < words.size()) {
            const int right = top + LINE_STEP > BACK_Y - 1 ? BACK_X - 6 : SHEET_X1 - MARGIN;
            std::string line = words[next++];
            while (next < words.size() &&
                   SHEET_X0 + MARGIN + text_width(body, line + " " + words[next]) <= right) {
                line += " " + words[next++];
            }
            if (top + descent > SHEET_Y1 - 3) {
                throw std::logic_error(std::string("the text of ") + page.heading + " runs off the sheet");
            }
            const TextMask m = render_text(body, line);
            blend_text(c, ink, m, SHEET_X0 + MARGIN - 1, top, brown);
            top += LINE_STEP;
        }
        top += 2;
    }
}

}  // namespace

Canvas draw_info_screen(int which, const Palette& pal) {
    Canvas c(320, 112, PLANK.first);
    paint_desk(c);
    paint_sheet(c);
    const Page& page = PAGES[which - 1];
    paint_text(c, pal, page);
    paint_seal(c, 30.0, 16.0);
    paint_plaque(c, pal, {BRASS, PLANK}, BACK_X, BACK_Y, BACK_WIDTH, BACK_HEIGHT, "Zurück", {Font::TextBold, 12.0, 0.2, true});
    return c;
}

}  // namespace brim::art::titlemenu
