// The art linked into the program that asks for it.
#include "art/sample_blocks.h"
#include "tools/archive/sample_art.h"
#include "tools/files/executable_path.h"

std::vector<uint8_t> sample_art_image() { return brim::art::build_sample_archive_image(); }

std::filesystem::path sample_art_file() { return executable_path(); }
