// The inspection of a menu run, in this process, against what the simulator and the program hold:
// the pages against the frame the adapter scans out, the sprite list against the program's own
// list, the composer's notes against the order it must draw in.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "hostlink/program_frame.h"
#include "platform/sim/frame.h"
#include "tools/files/input_file.h"
#include "tools/examine/examination.h"
#include "tools/runner/sample_archive.h"
#include "titlemenu/titlemenu_state.h"
#include "display/pages.h"

namespace {

struct Stop {};

// The menu with the pointer moved onto the middle button: every pass composes the pointer.
Inspection menu_at(uint64_t frame, sim::Frame* shown) {
    sim::Machine machine;
    sim::MachineScope scope(machine);
    sim::SimHostOptions options;
    const std::string archive = sample_archive_path();
    options.archive_source = std::make_shared<sim::ArchiveFile>(open_input_file(archive), archive);
    options.keep_requests = true;
    for (uint64_t f = 600; f <= 650; ++f) {
        InputEvent e;
        e.frame = static_cast<uint32_t>(f);
        e.kind = InputEvent::Kind::Mouse;
        e.x = static_cast<uint16_t>(160 + (f - 600) / 3);
        e.y = static_cast<uint16_t>(100 + (f - 600));
        options.input.events.push_back(e);
    }
    sim::SimHost host(machine, std::move(options));
    Inspection in;
    machine.set_retrace_hook([&](uint64_t f) {
        if (f != frame + 1) return;
        in = inspect_machine("titlemenu", machine, &host, ProgramView{&page_set, &page_parity, &menu_sprites});
        machine.vga.scan_out(*shown);
        throw Stop{};
    });
    EXPECT_THROW(program_main(), Stop);
    return in;
}

TEST(Inspection, OfTheMenuHoldsThePagesTheListAndTheComposersOrder) {
    sim::Frame shown;
    const Inspection in = menu_at(640, &shown);
    ASSERT_TRUE(in.pages_known);
    EXPECT_EQ(in.frame, 640u);
    // The display page is what the adapter shows from the start address it latched.
    EXPECT_EQ(in.pages[0].role, "display");
    EXPECT_EQ(in.pages[0].offset, in.vga.latched_start_address);
    EXPECT_EQ(in.pages[2].offset, PAGE_2);
    EXPECT_TRUE(std::equal(in.pages[0].pixels.begin(), in.pages[0].pixels.end(), shown.pixels.begin()));
    EXPECT_EQ(in.vga.offset, 41);
    EXPECT_EQ(in.vga.map_mask, 0x0F);
    EXPECT_EQ(in.vga.bit_mask, 0xFF);

    // Every object of the program's list, as the list holds it.
    ASSERT_TRUE(in.has_sprites);
    int16_t used = 0;
    for (int16_t i = 0; i < menu_sprites.count; ++i) used = static_cast<int16_t>(used + (menu_sprites.objects[i].free == 0));
    ASSERT_EQ(static_cast<int16_t>(in.sprites.size()), used);
    for (const InspectedSprite& s : in.sprites) {
        const SpriteObject& o = menu_sprites.objects[s.index];
        EXPECT_EQ(s.sprite, o.frame);
        EXPECT_EQ(s.x, o.x);
        EXPECT_EQ(s.y, o.y);
        EXPECT_EQ(s.depth, o.depth);
        EXPECT_EQ(s.shown, o.visible != 0);
        EXPECT_EQ(s.page_states[1].dirty, menu_sprites.page1_states[s.index].dirty != 0);
        EXPECT_EQ(s.page_states[1].restore.x, menu_sprites.page1_states[s.index].prev_x);
    }

    // The pointer moved, so the composer restored its old place and drew it; it draws back to
    // front, and only objects that are shown.
    ASSERT_TRUE(in.composed);
    EXPECT_FALSE(in.restored.empty());
    ASSERT_FALSE(in.drawn.empty());
    int16_t depth = INT16_MAX;
    for (int16_t i : in.drawn) {
        const SpriteObject& o = menu_sprites.objects[i];
        EXPECT_NE(o.visible, 0) << "object " << i;
        EXPECT_LE(o.depth, depth) << "object " << i << " drawn after one in front of it";
        depth = o.depth;
    }
    // The pointer object is the one that moved.
    EXPECT_NE(std::find(in.drawn.begin(), in.drawn.end(), pointer_object), in.drawn.end());

    // The requests so far, with their results: the last is this frame's mouse poll.
    ASSERT_FALSE(in.requests.empty());
    EXPECT_EQ(in.requests.back().in.ax, 0x72);
    EXPECT_EQ(in.requests.back().frame, 640u);
    EXPECT_EQ(service_name(in.requests.back().in.ax), "SVC_MOUSE");
}

TEST(SoundingVoices, AreTheChannelsWhoseKeyIsOnWithTheirPitch) {
    std::array<uint8_t, 256> r{};
    r[0xA0] = 0x8B;
    r[0xB0] = 0x20 | 4 << 2 | 0x02;  // key on, block 4, F-number high bits 2
    r[0xA3] = 0x41;
    r[0xB3] = 0x1F;  // block 7 and high bits, key off: not sounding
    r[0xA8] = 0xFF;
    r[0xB8] = 0x23;  // the last melodic channel
    const std::vector<SoundingVoice> v = sounding_voices(r);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].channel, 0);
    EXPECT_EQ(v[0].fnum, 0x28B);
    EXPECT_EQ(v[0].block, 4);
    EXPECT_EQ(v[1].channel, 8);
    EXPECT_EQ(v[1].fnum, 0x3FF);
    EXPECT_EQ(v[1].block, 0);
    EXPECT_TRUE(sounding_voices(std::array<uint8_t, 256>{}).empty());
}

}  // namespace
