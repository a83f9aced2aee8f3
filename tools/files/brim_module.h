// brim's modules: shared objects of its own that it loads only for what needs them, so that a run
// does not load their libraries (SDL for the window, FreeType for the sample art, AdPlug for
// music that is heard). A module is
// found beside the executable (a build tree) or in the installation's library folder for brim.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// Where the module `file_name` is; empty when it is in neither place, with the places tried in
// `tried` (as one text, for a message).
std::filesystem::path find_module(const std::string& file_name, std::string& tried);

// The address of `symbol` in the module `file_name`, loaded once for the process. Throws
// std::runtime_error saying what is missing: the module, a library it needs, or the symbol.
void* module_symbol(const std::string& file_name, const char* symbol);

// The table of calls a module hands out through its entry point `symbol` for `version`. Throws
// std::runtime_error as module_symbol does, or when the module was built for another version.
template <class Table>
const Table& module_table(const std::string& file_name, const char* symbol, uint32_t version) {
    using Entry = const Table* (*)(uint32_t);
    if (const Table* table = reinterpret_cast<Entry>(module_symbol(file_name, symbol))(version)) return *table;
    throw std::runtime_error(file_name + " belongs to another version of brim");
}
