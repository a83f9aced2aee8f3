// The sample archive of original art, built on first use into the user's cache folder
// ($XDG_CACHE_HOME/brim/, else ~/.cache/brim/), one file per brim program (an installed brim and
// a build tree may hold different art), made anew when it is older than the code of the art.
// The cache is used only when it and the folder it lies in are the user's own and no one else may
// write them, checked on their descriptors; without such a folder (no HOME, a cache others may
// write) the archive is built in memory for the one run, never into a shared temporary folder.
// Archives of other brim programs are pruned to the few made last (and any made within a day).
#pragma once

#include <string>

// A path that opens the archive (in memory: the /proc path of its descriptor). Throws
// brim::archive::ArchiveError (naming the file) when it cannot be made.
std::string sample_archive_path();
