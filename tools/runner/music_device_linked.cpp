// The music device linked into the program (the tests, the benchmarks).
#include "tools/runner/music_device.h"

const BrimMusicDevice& music_device() { return *brim_music_device(BRIM_MUSIC_DEVICE_VERSION); }
