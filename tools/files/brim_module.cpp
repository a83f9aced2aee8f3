#include "tools/files/brim_module.h"

#include <dlfcn.h>

#include <map>
#include <stdexcept>

#include "tools/files/executable_path.h"

namespace fs = std::filesystem;

fs::path find_module(const std::string& file_name, std::string& tried) {
    const fs::path here = executable_path().parent_path();
    // An installed brim is PREFIX/libexec/brim/brim and its modules are in PREFIX/lib/brim/: the way
    // from one to the other holds wherever the installation was put.
    const fs::path places[] = {here / file_name, (here / BRIM_MODULE_FOLDER / file_name).lexically_normal()};
    tried.clear();
    for (const fs::path& p : places) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
        if (!tried.empty()) tried += " nor ";
        tried += p.string();
    }
    return {};
}

void* module_symbol(const std::string& file_name, const char* symbol) {
    static std::map<std::string, void*> loaded;  // never closed: the module's code runs until the end
    void*& handle = loaded[file_name];
    if (!handle) {
        std::string tried;
        const fs::path path = find_module(file_name, tried);
        if (path.empty()) throw std::runtime_error(file_name + " is not installed (not in " + tried + ")");
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(path.string() + " cannot be loaded (" + ::dlerror() + ")");
    }
    void* address = ::dlsym(handle, symbol);
    if (!address) throw std::runtime_error(file_name + " has no " + symbol + " (a module of another brim?)");
    return address;
}
