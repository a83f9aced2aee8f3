// The running program's own file, from which brim finds what lies beside it or its installation:
// its modules, the DOS programs, and the folder whose art a cached sample archive was made by.
#pragma once

#include <filesystem>

// Empty when the system cannot say (no /proc).
std::filesystem::path executable_path();
