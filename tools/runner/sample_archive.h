// The sample archive of original art, built next to the brim command on first use.
#pragma once

#include <string>

std::string sample_archive_path();
