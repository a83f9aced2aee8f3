// The sample archive of original art, built on first use into the user's cache folder
// ($XDG_CACHE_HOME/brim/, else ~/.cache/brim/), one file per brim program (an installed brim and
// a build tree may hold different art), made anew when it is older than the code of the art.
#pragma once

#include <string>

// Throws brim::archive::ArchiveError (naming the file) when it cannot be made.
std::string sample_archive_path();
