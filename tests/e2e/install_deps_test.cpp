// Every library CMake finds for the native build is installed by the group of scripts/install-deps
// that needs it: what the programs, brim and its modules find (make demo) by the group demo, what the
// tests and the benchmarks find by the group build. The package is the one that owns the file this
// tree found (dpkg -S), so a new find_package whose package was installed by hand fails here and not
// on a fresh machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "tests/e2e/run_brim.h"

namespace fs = std::filesystem;

namespace {

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    static const std::regex word("[a-z0-9][a-z0-9+.-]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// The group's packages and the packages they depend on (pkg-config is pkgconf's, for instance).
std::set<std::string> installed_by(const std::string& group) {
    std::set<std::string> out;
    const fs::path script = fs::path(BRIM_SOURCE_DIR) / "scripts/install-deps";
    for (const std::string& p : words(output_of(script.string() + " --list --for " + group))) {
        out.insert(p);
        const std::string depends = output_of("dpkg-query -W -f='${Depends}' " + p + " 2>/dev/null");
        static const std::regex name("(^|, |\\| )([a-z0-9][a-z0-9+.-]+)");
        for (auto it = std::sregex_iterator(depends.begin(), depends.end(), name); it != std::sregex_iterator(); ++it)
            out.insert((*it)[2]);
    }
    return out;
}

struct Find {
    std::string name;  // find_package's package or pkg_check_modules's prefix
    bool pkg_config;
    std::string group;  // of install-deps
    std::string where;  // the CMakeLists.txt
};

// The native tree's finds: the browser's and the fuzzers' trees are configured apart.
std::vector<Find> finds_of_the_native_tree() {
    std::vector<Find> out;
    const fs::path root(BRIM_SOURCE_DIR);
    static const std::regex find("(find_package|pkg_check_modules)\\(\\s*([A-Za-z0-9_]+)");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory() && (rel == "build" || rel == "web" || rel == "fuzz" || rel[0] == '.' ||
                                   it->path().filename() == "node_modules")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() != "CMakeLists.txt") continue;
        const std::string text = read_text(it->path());
        const bool for_tests = rel.rfind("tests/", 0) == 0 || rel.rfind("bench/", 0) == 0;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), find); m != std::sregex_iterator(); ++m)
            out.push_back({(*m)[2], (*m)[1] == "pkg_check_modules", for_tests ? "build" : "demo", rel});
    }
    return out;
}

// The files of the find that the cache names: a package's config file, libraries, a tool.
std::vector<fs::path> files_found(const Find& f, const std::map<std::string, std::string>& cache) {
    std::vector<fs::path> out;
    for (const auto& [key, value] : cache) {
        const bool mine = f.pkg_config ? key.rfind("pkgcfg_lib_" + f.name + "_", 0) == 0
                          : f.name == "PkgConfig" ? key == "PKG_CONFIG_EXECUTABLE"
                                                  : key.rfind(f.name + "_", 0) == 0 && key.find("LIBRARY") != std::string::npos;
        if (mine && fs::is_regular_file(value)) out.emplace_back(value);
        if (!f.pkg_config && key == f.name + "_DIR")
            for (const fs::directory_entry& e : fs::directory_iterator(value)) {
                const std::string file = e.path().filename().string();
                if (file.ends_with("Config.cmake") || file.ends_with("-config.cmake")) out.push_back(e.path());
            }
    }
    return out;
}

TEST(InstallDeps, InstallsThePackageOfEveryLibraryCMakeFinds) {
    if (std::system("command -v dpkg >/dev/null 2>&1") != 0) GTEST_SKIP() << "not a Debian machine";
    std::map<std::string, std::string> cache;
    static const std::regex entry("^([A-Za-z0-9_]+):[A-Z]+=(.*)$");
    std::istringstream lines(read_text(fs::path(BRIM_BUILD_DIR) / "CMakeCache.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) cache[m[1]] = m[2];
    }
    const std::map<std::string, std::set<std::string>> groups{{"demo", installed_by("demo")},
                                                              {"build", installed_by("build")}};
    ASSERT_FALSE(groups.at("demo").empty());
    const std::vector<Find> finds = finds_of_the_native_tree();
    EXPECT_GT(finds.size(), 5u);
    for (const Find& f : finds) {
        const std::vector<fs::path> files = files_found(f, cache);
        EXPECT_FALSE(files.empty()) << f.name << " of " << f.where << ": the cache names no file it found";
        for (const fs::path& file : files) {
            // "libpng-dev:amd64: /usr/lib/x86_64-linux-gnu/libpng.so"
            const std::string owner = output_of("dpkg -S " + file.string() + " 2>/dev/null | head -1 | cut -d: -f1");
            const std::vector<std::string> package = words(owner);
            ASSERT_EQ(package.size(), 1u) << file << " belongs to no package: '" << owner << "'";
            EXPECT_TRUE(groups.at(f.group).count(package[0]))
                << f.name << " of " << f.where << " is " << file << " of " << package[0]
                << ", which scripts/install-deps --for " << f.group << " does not install";
        }
    }
}

}  // namespace
