// The frame both programs share: the host check, the two messages when the host is missing, and the
// SharedArea that the host lends for the whole run.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

extern const char absence_message_1[];
extern const char absence_message_2[];

// The SharedArea as service 0x63 returned it.
extern FarPtr shared_area;

// Writes a NUL-terminated string through DOS; every line feed is followed by a carriage return.
void print_message(const char* text);

// Step 1 of both programs' main function: false (after printing the two messages) when the host is
// not there.
bool program_frame_host_check();

// Each program's main function; the start-up calls it and exits with the low 8 bits of its result.
int16_t program_main();
