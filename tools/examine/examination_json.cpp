/*
 * Builds the JSON text by hand, appending to one string from the first key to the last, so the
 * order of the statements is the order of the keys. Small helpers turn rectangles, number lists,
 * registers and free text into finished fragments, and `inspection_json` joins them with the
 * braces and commas it writes itself. It only reads the inspection. Sprites, refusal and OPL
 * voices become null when there is nothing known of them, so a reader finds the same top-level
 * keys in each object.
 */
#include "tools/examine/examination_json.h"

#include <cstdio>

namespace {

// JSON has no hexadecimal numbers, so the value becomes a string with its quotes included: 0x3d
// with 4 digits gives "0x003d". `digits` is a minimum width; a larger value is written out in
// full.
std::string hex(unsigned v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "\"0x%0*x\"", digits, v);
    return text;
}

std::string rect_json(const sim::NotedRect& r) {
    return "{\"x\":" + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) + ",\"w\":" + std::to_string(r.w) +
           ",\"h\":" + std::to_string(r.h) + "}";
}

// Serves byte arrays and int16_t vectors alike. `std::to_string` takes a uint8_t as an int, so the
// byte 65 is written as 65 and not as a letter; an empty list gives [].
template <typename List>
std::string numbers(const List& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s + "]";
}

const char* fade_name(uint8_t kind) {
    switch (kind) {
    case 1: return "in";
    case 2: return "out";
    case 3: return "cross";
    default: return "none";
    }
}

std::string regs_json(const Regs& r) {
    return "{\"ax\":" + hex(r.ax, 4) + ",\"bx\":" + hex(r.bx, 4) + ",\"cx\":" + hex(r.cx, 4) + ",\"dx\":" + hex(r.dx, 4) +
           ",\"es\":" + hex(r.es, 4) + ",\"ds\":" + hex(r.ds, 4) + ",\"di\":" + hex(r.di, 4) + "}";
}

std::string quoted(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative
        // and escape them as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            char e[8];
            std::snprintf(e, sizeof e, "\\u%04x", c);
            s += e;
            continue;
        }
        s += c;
    }
    return s + "\"";
}

}  // namespace

std::string inspection_json(const Inspection& in) {
    const InspectedVga& v = in.vga;
    std::string s = "{\"program\":" + quoted(in.program) + ",\"frame\":" + std::to_string(in.frame);
    s += ",\"start_address\":" + std::to_string(v.start_address);
    s += ",\"latched_start_address\":" + std::to_string(v.latched_start_address);
    s += ",\"row_offset\":" + std::to_string(v.offset);
    // A page gives its role and offset here; its pixels are left to the picture.
    s += ",\"pages\":[";
    for (size_t i = 0; i < in.pages.size(); ++i)
        s += std::string(i ? "," : "") + "{\"role\":\"" + in.pages[i].role + "\",\"offset\":" +
             std::to_string(in.pages[i].offset) + "}";
    s += "],\"pages_from_program\":" + std::string(in.pages_known ? "true" : "false");
    s += ",\"vga\":{\"map_mask\":" + std::to_string(v.map_mask) + ",\"bit_mask\":" + std::to_string(v.bit_mask) +
         ",\"write_mode\":" + std::to_string(v.write_mode) + ",\"read_map\":" + std::to_string(v.read_map) +
         ",\"start_address\":" + std::to_string(v.start_address) + ",\"offset\":" + std::to_string(v.offset) +
         ",\"pel_mask\":" + std::to_string(v.pel_mask) + ",\"sequencer\":" + numbers(v.sequencer) +
         ",\"graphics\":" + numbers(v.graphics) + ",\"crtc\":" + numbers(v.crtc) + "}";
    // The 768 bytes go out as 256 triples in their stored 6-bit form, not widened to 8 bits as on
    // the sheet.
    s += ",\"dac\":[";
    for (int i = 0; i < 256; ++i)
        s += std::string(i ? "," : "") + "[" + std::to_string(in.dac[3 * i]) + "," + std::to_string(in.dac[3 * i + 1]) +
             "," + std::to_string(in.dac[3 * i + 2]) + "]";
    // The step counts from 0, so 0 here is what the sheet calls step 1 of 33. With no fade under
    // way it is written as 0, whatever `fade_step` still holds.
    s += "],\"fade\":{\"under_way\":" + std::string(in.fade_kind != 0 ? "true" : "false") + ",\"kind\":\"" +
         fade_name(in.fade_kind) + "\",\"step\":" + std::to_string(in.fade_kind != 0 ? in.fade_step : 0) +
         ",\"steps\":33}";
    s += ",\"sprites\":";
    // Null means that there was no sprite list; a list without sprites gives an empty "objects"
    // array instead.
    if (!in.has_sprites) {
        s += "null";
    } else {
        s += "{\"view\":" + rect_json(in.view) + ",\"page_parity\":" + std::to_string(in.page_parity) + ",\"objects\":[";
        for (size_t i = 0; i < in.sprites.size(); ++i) {
            const InspectedSprite& o = in.sprites[i];
            s += std::string(i ? "," : "") + "{\"index\":" + std::to_string(o.index) + ",\"sprite\":" +
                 std::to_string(o.sprite) + ",\"x\":" + std::to_string(o.x) + ",\"y\":" + std::to_string(o.y) +
                 ",\"depth\":" + std::to_string(o.depth) + ",\"scale\":" + std::to_string(o.scale) +
                 ",\"shown\":" + (o.shown ? "true" : "false") + ",\"mirrored\":" + (o.mirrored ? "true" : "false") +
                 ",\"outside_view\":" + (o.outside_view ? "true" : "false") + ",\"rect\":" + rect_json(o.rect) +
                 ",\"page_states\":[";
            for (size_t p = 0; p < 2; ++p)
                s += std::string(p ? "," : "") + "{\"restore\":" + rect_json(o.page_states[p].restore) +
                     ",\"dirty\":" + (o.page_states[p].dirty ? "true" : "false") +
                     ",\"redraw\":" + (o.page_states[p].redraw ? "true" : "false") + "}";
            s += "]}";
        }
        s += "]}";
    }
    s += ",\"composer\":{\"composed\":" + std::string(in.composed ? "true" : "false") +
         ",\"page_state\":" + std::to_string(in.composed_page_state) + ",\"restored\":[";
    for (size_t i = 0; i < in.restored.size(); ++i) s += (i ? "," : "") + rect_json(in.restored[i]);
    s += "],\"drawn\":" + numbers(in.drawn) + "}";
    s += ",\"requests\":[";
    for (size_t i = 0; i < in.requests.size(); ++i) {
        const sim::ServedRequest& r = in.requests[i];
        s += std::string(i ? "," : "") + "{\"frame\":" + std::to_string(r.frame) + ",\"service\":\"" +
             service_name(r.in.ax) + "\",\"args\":" + regs_json(r.in) + ",\"result\":" + regs_json(r.out) + "}";
    }
    // The refusal is free text from an exception, so it goes through `quoted`; an empty one means
    // that nothing was refused.
    s += "],\"refused\":" + (in.refused.empty() ? std::string("null") : quoted(in.refused));
    s += ",\"opl_voices\":";
    // Null says the player did not run, while [] says it ran and no key was on at that moment.
    if (!in.music_heard) {
        s += "null";
    } else {
        s += "[";
        for (size_t i = 0; i < in.voices.size(); ++i)
            s += std::string(i ? "," : "") + "{\"channel\":" + std::to_string(in.voices[i].channel) + ",\"fnum\":" +
                 std::to_string(in.voices[i].fnum) + ",\"block\":" + std::to_string(in.voices[i].block) + "}";
        s += "]";
    }
    s += "}\n";
    return s;
}
