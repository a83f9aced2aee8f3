// The host link: finding the host behind INT 3 (the service codes and the signature are in
// host_contract.h) and the far stubs through which some requests are made. Every request is one
// INT 3 with the service code in AX.
#pragma once

#include <stdint.h>

#include "hostlink/host_contract.h"
#include "platform/platform.h"

// -1 if the signature was found behind the INT 3 vector, 0 if not.
int16_t host_present();

// The far stubs. Far results come back as the host's ES:DX (converting) or DX:AX (plain).
FarPtr svc_shared_area();
FarPtr svc_callbacks();
uint32_t svc_music_load(uint32_t archive_offset, uint32_t length);
uint32_t svc_music_release(uint32_t handle);
uint32_t svc_music_play(uint32_t handle, uint16_t bx);

// The request routines of the programs' own start and end.
void svc_73();
void svc_77();
