/*
 * Reads the link /proc/self/exe and turns a failed read into an empty path.
 */
#include "tools/files/executable_path.h"

#include <system_error>

std::filesystem::path executable_path() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}
