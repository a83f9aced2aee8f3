/*
 * Takes a snapshot of a simulated machine for display: its pages as pixels, VGA registers,
 * palette, drawing notes, sprites, host requests and sounding music voices. inspect_machine fills
 * one Inspection from the machine, which it only reads, and the helpers above it convert single
 * pieces. The host, the program's view and the OPL registers may each be absent; flags in the
 * result then tell "not known" from "empty".
 */
#include "tools/examine/examination.h"

#include <cstdio>

#include "hostlink/host_contract.h"
#include "platform/vga_ports.h"

namespace {

// A page of the programs' layout, pixel by pixel out of the planes.
InspectedPage page_at(const sim::Vga& vga, const char* role, uint16_t offset) {
    // Pixel 5 of the first row comes from plane 1 at offset + 1. The cast wraps the address at
    // 65536, so a page that runs past the end of the 16-bit range continues at 0.
    InspectedPage p{role, offset, std::vector<uint8_t>(PAGE_WIDTH * PAGE_HEIGHT)};
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            p.pixels[static_cast<size_t>(y) * PAGE_WIDTH + x] =
                vga.plane(x & 3)[static_cast<uint16_t>(offset + ROW_BYTES * y + (x >> 2))];
    return p;
}

sim::NotedRect rect(int16_t x, int16_t y, int16_t w, int16_t h) { return sim::NotedRect{x, y, w, h}; }

InspectedPageState page_state(const SpriteObject& s) {
    return {rect(s.prev_x, s.prev_y, s.prev_w, s.prev_h), s.dirty != 0, s.redraw != 0};
}

}  // namespace

std::string service_name(uint16_t ax) {
    switch (ax) {
    case SVC_BLOCK_OPEN: return "SVC_BLOCK_OPEN";
    case SVC_BLOCK_CLOSE: return "SVC_BLOCK_CLOSE";
    case SVC_BLOCK_READ: return "SVC_BLOCK_READ";
    case SVC_SHARED_AREA: return "SVC_SHARED_AREA";
    case SVC_MOUSE: return "SVC_MOUSE";
    case SVC_73: return "SVC_73";
    case SVC_77: return "SVC_77";
    case SVC_KEY_TABLE: return "SVC_KEY_TABLE";
    case SVC_CALLBACKS: return "SVC_CALLBACKS";
    case SVC_MUSIC_LOAD: return "SVC_MUSIC_LOAD";
    case SVC_MUSIC_RELEASE: return "SVC_MUSIC_RELEASE";
    case SVC_MUSIC_PLAY: return "SVC_MUSIC_PLAY";
    default: {
        // Eight bytes hold "0x", four digits and the terminator, which is enough because ax has 16
        // bits.
        char text[8];
        std::snprintf(text, sizeof text, "0x%04x", ax);
        return text;
    }
    }
}

// Takes the OPL register image by register number. For channel 0 with A0 = 0x44 and B0 = 0x32, the
// key-on bit 0x20 is set, the frequency number is 0x244 (580) and the block is 4. Channels without
// key-on are left out, so each voice carries its channel number.
std::vector<SoundingVoice> sounding_voices(const std::array<uint8_t, 256>& r) {
    std::vector<SoundingVoice> voices;
    for (int c = 0; c < 9; ++c) {
        const uint8_t b0 = r[static_cast<size_t>(0xB0 + c)];
        if ((b0 & 0x20) == 0) continue;
        voices.push_back({c, static_cast<uint16_t>((b0 & 3) << 8 | r[static_cast<size_t>(0xA0 + c)]),
                          static_cast<uint8_t>(b0 >> 2 & 7)});
    }
    return voices;
}

Inspection inspect_machine(const std::string& program, const sim::Machine& machine, const sim::SimHost* host,
                           const ProgramView& view, const std::array<uint8_t, 256>* opl) {
    const sim::Vga& vga = machine.vga;
    Inspection in;
    in.program = program;
    // A count of 1 gives frame 0, and a count of 0 stays 0 instead of going below it.
    in.frame = machine.frame() == 0 ? 0 : machine.frame() - 1;
    // Before video_enter the page set is all zeros: the layout's places stand in.
    PageSet set{PAGE_0, PAGE_1, PAGE_2};
    // Equal draw and display pages count as not set up yet; pages_known then stays false and the
    // default places are shown.
    if (view.pages && view.pages->draw_page != view.pages->display_page) {
        set = *view.pages;
        in.pages_known = true;
    }
    in.pages = {page_at(vga, "display", set.display_page), page_at(vga, "draw", set.draw_page),
                page_at(vga, "background", set.background_page)};

    InspectedVga& v = in.vga;
    v.map_mask = vga.sequencer_reg(SEQ_MAP_MASK);
    v.bit_mask = vga.graphics_reg(GC_BIT_MASK);
    v.write_mode = static_cast<uint8_t>(vga.graphics_reg(GC_MODE) & 3);
    v.read_map = static_cast<uint8_t>(vga.graphics_reg(GC_READ_MAP_SELECT) & 3);
    v.start_address = static_cast<uint16_t>(vga.crtc_reg(CRTC_START_HIGH) << 8 | vga.crtc_reg(CRTC_START_LOW));
    v.latched_start_address = vga.latched_start_address();
    v.offset = vga.crtc_reg(CRTC_OFFSET);
    v.pel_mask = vga.pel_mask();
    // The counters are uint8_t, so these arrays must stay below 256 entries; at 256 the counter
    // would wrap and the loop never end.
    for (uint8_t i = 0; i < v.sequencer.size(); ++i) v.sequencer[i] = vga.sequencer_reg(i);
    for (uint8_t i = 0; i < v.graphics.size(); ++i) v.graphics[i] = vga.graphics_reg(i);
    for (uint8_t i = 0; i < v.crtc.size(); ++i) v.crtc[i] = vga.crtc_reg(i);
    // Three components lie together for each entry, so entry 10 fills dac[30] to dac[32].
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) in.dac[static_cast<size_t>(3 * i + c)] = vga.dac_entry(i, c);

    in.fade_kind = machine.notes.fade_kind;
    in.fade_step = machine.notes.fade_step;
    in.composed = machine.notes.composed;
    in.composed_page_state = machine.notes.page_state;
    in.restored = machine.notes.restored;
    in.drawn = machine.notes.drawn;

    if (view.sprites) {
        const SpriteList& list = *view.sprites;
        in.has_sprites = true;
        in.view = rect(list.view.x, list.view.y, list.view.w, list.view.h);
        in.page_parity = view.page_parity ? static_cast<uint16_t>(*view.page_parity & 1) : 0;
        // Bounded by the slot count as well as the list's own count, so a count that is too large
        // cannot lead past the arrays.
        for (int16_t i = 0; i < list.count && i < SPRITE_LIST_SLOTS; ++i) {
            const SpriteObject& o = list.objects[i];
            // Free slots are skipped, so positions in in.sprites can differ from slot numbers;
            // s.index keeps the slot.
            if (o.free != 0) continue;
            InspectedSprite s;
            s.index = i;
            s.sprite = o.frame;
            s.x = o.x;
            s.y = o.y;
            s.depth = o.depth;
            s.scale = o.scale;
            s.shown = o.visible != 0;
            s.mirrored = o.mirrored != 0;
            s.outside_view = o.outside_view != 0;
            s.rect = rect(o.rect_x, o.rect_y, o.rect_w, o.rect_h);
            // The first page's state is held in the object itself, the second's in page1_states
            // under the same slot number.
            s.page_states = {page_state(o), page_state(list.page1_states[i])};
            in.sprites.push_back(s);
        }
    }
    if (host) in.requests = host->served_requests();
    // With registers given but no key on, music_heard is true and voices is empty, which differs
    // from having no registers at all.
    if (opl) {
        in.music_heard = true;
        in.voices = sounding_voices(*opl);
    }
    return in;
}
