// How a module's entry hands an exception back across its C table (brim_module.h): the text goes
// into the caller's buffer, its first character saying whose fault it was, so that brim still tells
// a fault of its own from bad input (failure_report.h) when the exception was thrown in a module.
// Header-only: the modules link nothing of brim's file side.
#pragma once

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>

namespace module_error {

constexpr char BAD_INPUT = '-';
constexpr char INTERNAL = '!';

inline const char* type_name(const std::type_info& type, char* held) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::snprintf(held, 64, "%s", status == 0 && name ? name : type.name());
    std::free(name);
    return held;
}

}  // namespace module_error

// Call inside catch (...): the exception being handled, as text with its kind, into `error`.
inline void put_module_error(char* error, size_t size, const char* prefix = "") noexcept {
    try {
        throw;
    } catch (const std::runtime_error& e) {
        std::snprintf(error, size, "%c%s%s", module_error::BAD_INPUT, prefix, e.what());
    } catch (const std::exception& e) {
        char type[64];
        std::snprintf(error, size, "%c%s%s (%s)", module_error::INTERNAL, prefix, e.what(),
                      module_error::type_name(typeid(e), type));
    } catch (...) {
        std::snprintf(error, size, "%c%san exception that is not a std::exception", module_error::INTERNAL, prefix);
    }
}

// On brim's side of the table: the module's error thrown again as its kind.
[[noreturn]] inline void throw_module_error(const char* error) {
    if (error[0] == module_error::INTERNAL) throw std::logic_error(error + 1);
    throw std::runtime_error(error[0] == module_error::BAD_INPUT ? error + 1 : error);
}
