/*
 * Sorts an exception by its type into bad input or an internal error, prints the matching lines
 * and returns the exit status. report_failure() is given the exception, while
 * report_current_failure() gets its words from current_failure_words(), which rethrows the one
 * being handled.
 */
#include "tools/files/failure_report.h"

#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

#include "tools/files/bad_input.h"

namespace {

// "std::logic_error" rather than the mangled name: a report should say what was thrown.
std::string type_name(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                       std::free);
    return status == 0 && name ? name.get() : type.name();
}

std::string internal_words(const std::exception& e) { return std::string(e.what()) + " (" + type_name(typeid(e)) + ")"; }

}  // namespace

void ask_for_a_report() {
    say("this is a fault of brim, not of what it was given; please report it with the command line that caused it");
}

// Derived types count too: a std::filesystem::filesystem_error is a std::runtime_error, a
// std::bad_alloc is not.
bool is_bad_input(const std::exception& e) { return dynamic_cast<const std::runtime_error*>(&e) != nullptr; }

int report_internal_error(const std::string& what) {
    say("internal error: " + what);
    ask_for_a_report();
    return EXIT_INTERNAL_ERROR;
}

int report_failure(const std::exception& e) {
    if (is_bad_input(e)) return report_bad_input(e);
    return report_internal_error(internal_words(e));
}

FailureWords current_failure_words() {
    try {
        // Rethrowing recovers the type inside catch (...); with no exception being handled it
        // would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        if (is_bad_input(e)) return {true, e.what()};
        return {false, internal_words(e)};
    } catch (...) {
        return {false, "an exception that is not a std::exception"};
    }
}

int report_current_failure() {
    const FailureWords words = current_failure_words();
    // Just the words are left here, so they are wrapped again for report_bad_input().
    if (words.bad_input) return report_bad_input(std::runtime_error(words.what));
    return report_internal_error(words.what);
}

