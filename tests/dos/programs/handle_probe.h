// What HANDPROB.COM does, for the test that reads what it left.
#pragma once

// Mouse requests, one at each BIOS tick, after the handles are closed.
#define HANDLE_PROBE_REQUESTS 24
// What the program writes to MINE.TXT, and all that file may hold.
#define HANDLE_PROBE_TEXT "the program's own file"
