#include "hostlink/archive_read.h"

#include "hostlink/host_services.h"

uint16_t archive_read(uint32_t offset, uint16_t length, FarPtr destination) {
    Regs open{};
    open.ax = SVC_BLOCK_OPEN;
    open.es = static_cast<uint16_t>(offset >> 16);
    open.dx = static_cast<uint16_t>(offset);
    open.ds = data_segment();
    host_request(open);
    const uint16_t handle_seg = open.es;
    const uint16_t handle_off = open.dx;
    if (handle_seg == 0 && handle_off == 0) return 0;

    // The read and the close get the handle from our copy, whatever the host left in ES:DX.
    Regs read{};
    read.ax = SVC_BLOCK_READ;
    read.es = handle_seg;
    read.dx = handle_off;
    read.ds = destination.seg;
    read.di = destination.off;
    read.bx = 1;
    read.cx = length;
    host_request(read);

    Regs close{};
    close.ax = SVC_BLOCK_CLOSE;
    close.es = handle_seg;
    close.dx = handle_off;
    close.ds = destination.seg;  // still the destination's segment, as after the read
    close.di = destination.off;
    close.bx = 1;
    close.cx = length;
    host_request(close);

    return static_cast<uint16_t>(handle_seg | handle_off);
}
