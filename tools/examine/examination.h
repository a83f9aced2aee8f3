// What `brim inspect` shows of a run at the end of a frame, taken from the simulator's own state:
// the adapter's planes and registers, the DAC, the host's requests, the programs' page set and
// sprite list, and what the composer and the fades told the machine (platform.h's inspect_note).
#pragma once

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "display/pages.h"
#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "sprites/sprite_list.h"
#include "tools/runner/program_view.h"

constexpr int PAGE_WIDTH = 320;
constexpr int PAGE_HEIGHT = 200;

struct InspectedPage {
    std::string role;  // display, draw or background
    uint16_t offset = 0;
    std::vector<uint8_t> pixels;  // PAGE_WIDTH x PAGE_HEIGHT colour indices, row after row
};

struct InspectedPageState {
    sim::NotedRect restore;  // the area to restore on that page
    bool dirty = false;      // to be drawn on that page
    bool redraw = false;     // its restore is owed on that page
};

struct InspectedSprite {
    int16_t index = 0;
    int16_t sprite = 0;  // the sheet's frame
    int16_t x = 0, y = 0, depth = 0, scale = 0;
    bool shown = false, mirrored = false, outside_view = false;
    sim::NotedRect rect;  // what it covers
    std::array<InspectedPageState, 2> page_states;
};

struct InspectedVga {
    uint8_t map_mask = 0, bit_mask = 0, write_mode = 0, read_map = 0;
    uint16_t start_address = 0;          // CRTC registers 0x0C and 0x0D
    uint16_t latched_start_address = 0;  // the one the display shows from
    uint8_t offset = 0;                  // CRTC register 0x13; a row is 2 * offset bytes
    uint8_t pel_mask = 0;
    std::array<uint8_t, 5> sequencer{};
    std::array<uint8_t, 9> graphics{};
    std::array<uint8_t, 25> crtc{};
};

// A melodic channel of the OPL whose key is on (register 0xB0 + channel, bit 5).
struct SoundingVoice {
    int channel = 0;
    uint16_t fnum = 0;
    uint8_t block = 0;
};

struct Inspection {
    std::string program;
    uint64_t frame = 0;  // the end of this frame
    std::array<InspectedPage, 3> pages;  // display, draw, background
    bool pages_known = false;            // the program's page set was there; else the layout's
    InspectedVga vga;
    std::array<uint8_t, 768> dac{};  // 6-bit entries
    uint8_t fade_kind = 0;           // 0 none, FADE_IN, FADE_OUT, FADE_CROSS
    int16_t fade_step = 0;
    bool has_sprites = false;
    sim::NotedRect view{};
    uint16_t page_parity = 0;
    std::vector<InspectedSprite> sprites;
    bool composed = false;
    uint16_t composed_page_state = 0;
    std::vector<sim::NotedRect> restored;
    std::vector<int16_t> drawn;
    std::vector<sim::ServedRequest> requests;
    std::string refused;  // the access the machine refused, when the run ended on one
    bool music_heard = false;            // the player ran, so its chip's registers are known
    std::vector<SoundingVoice> voices;   // the OPL voices sounding
};

// The voices whose key is on in a chip's 256 registers.
std::vector<SoundingVoice> sounding_voices(const std::array<uint8_t, 256>& registers);

// The run as it stands; `host` may be null (--no-host), `opl` too (no music heard).
Inspection inspect_machine(const std::string& program, const sim::Machine& machine, const sim::SimHost* host,
                           const ProgramView& view, const std::array<uint8_t, 256>* opl = nullptr);

// The name of a service code, as hostlink/host_contract.h names it ("SVC_BLOCK_OPEN"); hex for others.
std::string service_name(uint16_t ax);
