// The stand-in host's service core: what every INT 3 request does. The same code serves in the
// simulated PC and in HOST.COM on DOS, so it is written like the programs: no exceptions, no heap,
// no standard library. What differs between the machines is behind HostMachine.
//
// Choices of this host that the programs never see inside:
// - Block handle: ES = 0xB10C, DX = slot number + 1 of up to 8 open blocks; never 0:0 for a good
//   open. Each handle reads on from the block's ArchiveOffset; a read past the archive's end
//   delivers what there is. An open fails (0:0) for an offset at or past the end, for an offset the
//   run was told to refuse, and when all 8 slots are open.
// - The SharedArea, the KeyTable (128 bytes, one per scan code) and the callback table (16 bytes)
//   lie in the host's memory; their places are the machine's choice (HostConfig).
// - 0x73 and 0x77 are accepted and traced; they do nothing else.
// - MusicHandle: non-zero for a music block that loaded, 0 with no music.
// - A program that lent callbacks (0x8D table: its DS at 2, the far block request at 4, a far no-op
//   at 8) is asked for a block when its music loads (16 bytes: the player's state) and for another
//   when the music starts (the piece is copied there, up to 3600 bytes); the no-op is called at the
//   release. Each call is traced with its DX:AX result.
// - A block read whose destination DS:DI and count CX would write outside memory, or over the vector
//   table or the host's own memory (on DOS also over DOS's memory control blocks and the program's
//   PSP), is refused (reported through HostMachine::refuse) and not done. So is, on DOS, a request
//   made from inside a callback of the host.
// - No click is lost between two polls of 0x72: each press and each release is kept until a poll
//   has reported it, so a press and release that both come between two polls read as down at the
//   next poll and up at the one after (mouse_latch.h has the rule). The machines only say what
//   they saw of the mouse since the last poll.
// The service codes, the signature and the wrap of a block at its segment's end: host_protocol.h.
#pragma once

#include <stdint.h>

#include "host/host_protocol.h"
#include "host/mouse_latch.h"
#include "platform/platform.h"

// What the core needs of the machine it runs on.
class HostMachine {
public:
    virtual uint8_t read8(FarPtr p) = 0;
    virtual void write8(FarPtr p, uint8_t value) = 0;
    // May the host write `size` bytes for the program from `dest` on (offset wrapping in the segment)?
    virtual bool may_write(FarPtr dest, uint16_t size) = 0;
    virtual uint32_t frame() = 0;
    virtual uint32_t archive_size() = 0;
    // Copies up to `count` archive bytes from `offset` to `dest`; returns how many there were.
    virtual uint16_t archive_copy(uint32_t offset, FarPtr dest, uint16_t count) = 0;
    // The mouse now and the buttons pressed and released since the last call.
    virtual MouseInput mouse() = 0;
    // Loads a music block; returns false if it is not a piece the player can play.
    virtual bool music_load(uint32_t offset, uint32_t length) = 0;
    virtual void music_play() = 0;
    virtual void music_stop() = 0;
    // A far call into the program with DS as given; returns DX:AX.
    virtual uint32_t far_call(FarPtr proc, uint16_t ds) = 0;
    virtual void trace(const char* line) = 0;
    // A request the host will not carry out. The simulator stops the run with a machine fault.
    virtual void refuse(const char* what, FarPtr where) = 0;

protected:
    ~HostMachine() = default;
};

struct HostConfig {
    FarPtr shared_area;
    FarPtr key_table;
    FarPtr callback_table;
    bool no_music;
    bool tracing;
    uint8_t fail_open_count;
    uint32_t fail_open[16];
};

constexpr uint16_t HOST_BLOCK_HANDLE_SEGMENT = 0xB10C;
constexpr uint16_t HOST_BLOCK_SLOTS = 8;
constexpr uint32_t HOST_MUSIC_HANDLE = 0x4D550001;  // "MU", piece 1

class HostCore {
public:
    HostCore(HostMachine& machine, const HostConfig& config);

    // One INT 3 request: traced as the program passed it, then served.
    void serve(Regs& r);
    void trace_exit(int code);

    // What the core keeps between requests, field by field, for a machine state (any Io with
    // value(T&)); the configuration is the run's and stays out.
    template <typename Io>
    void visit_state(Io& io) {
        for (bool& open : slot_open_) io.flag(open);
        for (uint32_t& at : slot_position_) io.value(at);
        io.value(music_handle_);
        io.value(music_offset_);
        io.value(music_length_);
        io.value(player_state_block_);
        io.value(music_copy_block_);
        mouse_.visit_state(io);
    }

private:
    void block_open(Regs& r);
    void block_read(Regs& r);
    void block_close(Regs& r);
    void music_load(Regs& r);
    void music_play(Regs& r);
    void music_release(Regs& r);
    int slot_of(const Regs& r) const;
    bool refused_offset(uint32_t offset) const;
    void trace_request(const Regs& r);
    uint32_t call_back(uint16_t table_offset, const char* name);
    bool lent_block_usable(uint32_t block, uint16_t size);

    HostMachine& m_;
    HostConfig config_;
    bool slot_open_[HOST_BLOCK_SLOTS];
    uint32_t slot_position_[HOST_BLOCK_SLOTS];
    uint32_t music_handle_;
    uint32_t music_offset_;
    uint32_t music_length_;
    uint32_t player_state_block_;  // far addresses the program lent, 0 if none
    uint32_t music_copy_block_;
    MouseLatch mouse_;
};
