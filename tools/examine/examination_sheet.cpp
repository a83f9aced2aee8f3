/*
 * Paints an inspection on a canvas of fixed size, 992 x 702 pixels. The three pages fill the top
 * row, the DAC grid, the composed page and the registers the middle one, and the sprites and host
 * requests the bottom one. `inspection_sheet` hands the same canvas to one function per region,
 * and each finds its place from the constants below, which build on one another. Page pixels and
 * DAC cells get their colour through `colour`, so they show the same palette.
 */
#include "tools/examine/examination_sheet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/examine/sheet_canvas.h"

namespace {

constexpr Rgb BACKGROUND{24, 24, 32};
constexpr Rgb TEXT{220, 220, 220};
constexpr Rgb DIM{140, 140, 150};
constexpr Rgb RESTORED{0, 230, 230};
constexpr Rgb DRAWN{250, 220, 0};
constexpr int LINE = SheetCanvas::LINE_HEIGHT;
// The rows follow from the heights above them: the middle row starts at 32 + 200 + 16 = 248 and
// the lists at 248 + 10 + 200 + 16 = 474. A change to one height moves all that lies below it.
constexpr int LOWER_TOP = SHEET_PAGE_TOP + PAGE_HEIGHT + 16;
constexpr int DAC_CELL = 10;
constexpr int COMPOSED_LEFT = SHEET_MARGIN + 16 * DAC_CELL + 16;
constexpr int REGISTERS_LEFT = COMPOSED_LEFT + PAGE_WIDTH + 16;
constexpr int LISTS_TOP = LOWER_TOP + LINE + PAGE_HEIGHT + 16;
// The height kept for the two lists: a title, up to 20 entries and one line to spare, which the
// sprite list uses for its "...".
constexpr int TEXT_LINES = 22;

// Spreads a 6-bit DAC level over 8 bits by repeating its top two bits at the bottom, so 0 stays 0
// and 63 becomes 252 | 3 = 255. A plain shift would leave white at 252.
uint8_t widen(uint8_t v) { return static_cast<uint8_t>(v << 2 | v >> 4); }

// The index passes the pel mask before the lookup, as on a VGA: with a mask of 0x0F, index 0x23
// takes entry 3. The largest index reads bytes 765 to 767, the end of the DAC.
Rgb colour(const Inspection& in, uint8_t index) {
    const size_t i = static_cast<size_t>(index & in.vga.pel_mask) * 3;
    return {widen(in.dac[i]), widen(in.dac[i + 1]), widen(in.dac[i + 2])};
}

// The arguments reach `snprintf` as longs, so the text must use %ld or %lx and at most four of
// them. Strings are joined on outside, and the result is cut at 159 characters.
std::string format(const char* f, long a = 0, long b = 0, long c = 0, long d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, f, a, b, c, d);
    return text;
}

// `pixels` must hold the full 320 x 200 indices, for the loop reads up to entry 63999.
void draw_page(SheetCanvas& s, const Inspection& in, const InspectedPage& p, int left, int top) {
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            s.pixel(left + x, top + y, colour(in, p.pixels[static_cast<size_t>(y) * PAGE_WIDTH + x]));
}

void draw_pages(SheetCanvas& s, const Inspection& in) {
    for (int i = 0; i < 3; ++i) {
        const InspectedPage& p = in.pages[static_cast<size_t>(i)];
        const int left = sheet_page_left(i);
        s.text(left, 8, p.role + format(" page at 0x%04lx (%ld)", p.offset, p.offset), TEXT);
        // The CRTC's start addresses say what is displayed, so they stand under the display page's
        // label alone.
        if (i == 0)
            s.text(left, 8 + LINE,
                   format("crtc start 0x%04lx, latched 0x%04lx, row offset %ld", in.vga.start_address,
                          in.vga.latched_start_address, in.vga.offset),
                   DIM);
        draw_page(s, in, p, left, SHEET_PAGE_TOP);
    }
}

// The composer drew on the page that was the draw page then, which page_flip has since shown:
// the display page again, with what it restored and drew outlined.
void draw_composed(SheetCanvas& s, const Inspection& in) {
    const int left = COMPOSED_LEFT, top = LOWER_TOP + LINE;
    if (!in.composed) {
        s.text(left, LOWER_TOP, "no frame composed from a sprite list", DIM);
        return;
    }
    // One call of `text` has one colour, so the heading is three calls on one line; the coloured
    // counts also serve as the key to the outlines.
    s.text(left, LOWER_TOP, format("last composed (page state %ld):", in.composed_page_state), TEXT);
    s.text(left + 186, LOWER_TOP, format("%ld restored", static_cast<long>(in.restored.size())), RESTORED);
    s.text(left + 258, LOWER_TOP, format("%ld drawn", static_cast<long>(in.drawn.size())), DRAWN);
    draw_page(s, in, in.pages[0], left, top);
    // The rectangles are in page coordinates, so they are moved to the picture's corner and
    // clipped to it; one that runs over the page's edge does not mark the neighbouring regions.
    // The draws come second and cover the restores where both fall on the same pixel.
    for (const sim::NotedRect& r : in.restored)
        s.outline(left + r.x, top + r.y, r.w, r.h, RESTORED, left, top, PAGE_WIDTH, PAGE_HEIGHT);
    // `drawn` holds sprite indices, matched with `o.index` and not with the place in the vector.
    // An index that the list lacks gets no outline.
    for (int16_t i : in.drawn)
        for (const InspectedSprite& o : in.sprites)
            if (o.index == i) s.outline(left + o.rect.x, top + o.rect.y, o.rect.w, o.rect.h, DRAWN, left, top, PAGE_WIDTH, PAGE_HEIGHT);
}

void draw_dac(SheetCanvas& s, const Inspection& in) {
    const char* kinds[] = {"no fade under way", "fade in", "fade out", "cross-fade"};
    s.text(SHEET_MARGIN, LOWER_TOP, "dac", TEXT);
    // The stored step counts from 0 and is shown from 1. The mask keeps the kind within the four
    // names.
    if (in.fade_kind != 0)
        s.text(SHEET_MARGIN + 30, LOWER_TOP, std::string(kinds[in.fade_kind & 3]) + format(": step %ld of 33", in.fade_step + 1), DRAWN);
    else
        s.text(SHEET_MARGIN + 30, LOWER_TOP, kinds[0], DIM);
    // Entry 37 falls in column 5, row 2, at x 58 and y 278. The cell is filled one pixel short,
    // which leaves a line of background between neighbours.
    for (int i = 0; i < 256; ++i)
        s.fill(SHEET_MARGIN + (i % 16) * DAC_CELL, LOWER_TOP + LINE + (i / 16) * DAC_CELL, DAC_CELL - 1, DAC_CELL - 1,
               colour(in, static_cast<uint8_t>(i)));
}

void draw_registers(SheetCanvas& s, const Inspection& in, int left) {
    const InspectedVga& v = in.vga;
    int y = LOWER_TOP;
    s.text(left, y, format("frame %ld (its end)", static_cast<long>(in.frame)), TEXT);
    y += LINE;
    s.text(left, y, format("map mask 0x%02lx  bit mask 0x%02lx", v.map_mask, v.bit_mask), TEXT);
    y += LINE;
    s.text(left, y, format("write mode %ld  read map %ld", v.write_mode, v.read_map), TEXT);
    y += LINE;
    s.text(left, y, format("start 0x%04lx  offset %ld", v.start_address, v.offset), TEXT);
    y += LINE;
    s.text(left, y, format("pel mask 0x%02lx", v.pel_mask), TEXT);
    y += LINE;
    // Cut to 40 characters to stay within the sheet; the JSON has the whole text.
    s.text(left, y, in.refused.empty() ? "refused: nothing" : "refused: " + in.refused.substr(0, 40), in.refused.empty() ? DIM : DRAWN);
    y += 2 * LINE;
    if (!in.music_heard) {
        s.text(left, y, "opl: no music played", DIM);
        return;
    }
    s.text(left, y, format("opl voices sounding: %ld", static_cast<long>(in.voices.size())), TEXT);
    for (const SoundingVoice& voice : in.voices) {
        y += LINE;
        s.text(left, y, format("  channel %ld  fnum 0x%03lx  block %ld", voice.channel, voice.fnum, voice.block), TEXT);
    }
}

void draw_sprites(SheetCanvas& s, const Inspection& in, int left) {
    int y = LISTS_TOP;
    if (!in.has_sprites) {
        s.text(left, y, "no sprite list", DIM);
        return;
    }
    s.text(left, y, "#  spr    x    y depth  page 0 / 1", TEXT);
    y += LINE;
    int lines = 0;
    for (const InspectedSprite& o : in.sprites) {
        // After 20 sprites the next one is replaced by "..." and the loop ends.
        if (++lines > TEXT_LINES - 2) {
            s.text(left, y, "...", DIM);
            break;
        }
        // "d-" is a sprite to be drawn on that page with no restore owed, "-r" the reverse.
        const auto flags = [](const InspectedPageState& p) {
            return std::string(p.dirty ? "d" : "-") + (p.redraw ? "r" : "-");
        };
        s.text(left, y,
               format("%-2ld %3ld %4ld %4ld", o.index, o.sprite, o.x, o.y) + format(" %5ld", o.depth) + "  " +
                   flags(o.page_states[0]) + " / " + flags(o.page_states[1]) + (o.shown ? "" : " hidden"),
               o.shown ? TEXT : DIM);
        y += LINE;
    }
}

void draw_requests(SheetCanvas& s, const Inspection& in, int left) {
    int y = LISTS_TOP;
    s.text(left, y, format("host requests: %ld so far", static_cast<long>(in.requests.size())), TEXT);
    y += LINE;
    // Shows the newest 20, oldest first: of 50 requests, numbers 30 to 49. The minimum also keeps
    // the unsigned subtraction below from wrapping when there are fewer.
    const size_t shown = std::min<size_t>(in.requests.size(), TEXT_LINES - 2);
    for (size_t i = in.requests.size() - shown; i < in.requests.size(); ++i) {
        const sim::ServedRequest& r = in.requests[i];
        // Marks the requests of the inspected frame and the one before it. The 1 is added on this
        // side because `in.frame - 1` would wrap at frame 0.
        const bool now = r.frame + 1 >= in.frame;
        s.text(left, y,
               format("%5ld ", static_cast<long>(r.frame)) + service_name(r.in.ax) +
                   format(" dx=%04lx -> %04lx:%04lx", r.in.dx, r.out.es, r.out.dx),
               now ? DRAWN : TEXT);
        y += LINE;
    }
}

}  // namespace

InspectionSheet inspection_sheet(const Inspection& in) {
    // Where a fourth page would begin, which leaves one margin to the right of the third.
    const int width = sheet_page_left(3);
    const int height = LISTS_TOP + LINE * TEXT_LINES + SHEET_MARGIN;
    SheetCanvas s(width, height, BACKGROUND);
    draw_pages(s, in);
    draw_dac(s, in);
    draw_composed(s, in);
    draw_registers(s, in, REGISTERS_LEFT);
    draw_sprites(s, in, SHEET_MARGIN);
    draw_requests(s, in, sheet_page_left(1) + 64);
    return {s.width(), s.height(), s.rgb()};
}
