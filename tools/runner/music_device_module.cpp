// brim's own music device: AdPlug is loaded with brim-music.so when music is first played.
#include "tools/files/brim_module.h"
#include "tools/runner/music_device.h"

const BrimMusicDevice& music_device() {
    return module_table<BrimMusicDevice>("brim-music.so", "brim_music_device", BRIM_MUSIC_DEVICE_VERSION);
}
