// The far stubs and the programs' plain start and end requests. A Regs record starts zeroed, so a
// register that carries nothing goes to the host as 0 on both machines.
#include "hostlink/host_services.h"

namespace {

Regs request(uint16_t service) {
    Regs r{};
    r.ax = service;
    r.ds = data_segment();
    return r;
}

uint32_t dx_ax(const Regs& r) { return uint32_t{r.dx} << 16 | r.ax; }

}  // namespace

FarPtr svc_shared_area() {
    Regs r = request(SVC_SHARED_AREA);
    host_request(r);
    return FarPtr{r.es, r.dx};
}

FarPtr svc_callbacks() {
    Regs r = request(SVC_CALLBACKS);
    host_request(r);
    return FarPtr{r.dx, r.ax};
}

uint32_t svc_music_load(uint32_t archive_offset, uint32_t length) {
    Regs r = request(SVC_MUSIC_LOAD);
    r.es = static_cast<uint16_t>(archive_offset >> 16);
    r.dx = static_cast<uint16_t>(archive_offset);
    r.ds = static_cast<uint16_t>(length >> 16);  // DS holds the high word of the length here
    r.di = static_cast<uint16_t>(length);
    host_request(r);
    return dx_ax(r);
}

uint32_t svc_music_release(uint32_t handle) {
    Regs r = request(SVC_MUSIC_RELEASE);
    r.es = static_cast<uint16_t>(handle >> 16);
    r.dx = static_cast<uint16_t>(handle);
    host_request(r);
    return dx_ax(r);
}

uint32_t svc_music_play(uint32_t handle, uint16_t bx) {
    Regs r = request(SVC_MUSIC_PLAY);
    r.es = static_cast<uint16_t>(handle >> 16);
    r.dx = static_cast<uint16_t>(handle);
    r.bx = bx;
    host_request(r);
    return dx_ax(r);
}

void svc_73() {
    Regs r = request(SVC_73);
    host_request(r);
}

void svc_77() {
    Regs r = request(SVC_77);
    r.bx = 1;
    host_request(r);
}
