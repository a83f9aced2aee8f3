// brim's modules: shared objects of its own that it loads only for what needs them, so that a run
// does not load their libraries (SDL for the window, FreeType for the sample art). A module is
// found beside the executable (a build tree) or in the installation's library folder for brim.
#pragma once

#include <filesystem>
#include <string>

// Where the module `file_name` is; empty when it is in neither place, with the places tried in
// `tried` (as one text, for a message).
std::filesystem::path find_module(const std::string& file_name, std::string& tried);

// The address of `symbol` in the module `file_name`, loaded once for the process. Throws
// std::runtime_error saying what is missing: the module, a library it needs, or the symbol.
void* module_symbol(const std::string& file_name, const char* symbol);
