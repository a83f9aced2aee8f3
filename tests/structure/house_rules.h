// The rules of the house that no compiler holds, checked over a source tree: which folder may
// include which (the table in docs/ARCHITECTURE.md, read from there), the facts that have one home
// each, the one way in and out of brim's files, no machine #if above the seam, and fuzz findings
// kept and replayed. structure_check runs it on the tree; the tests run it on small trees with one
// rule broken in each.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace house {

struct Violation {
    std::string rule;  // "include", "one-home", "one-way", "machine-if", "fuzz-regressions", "table"
    std::string where;  // path (relative to the tree) and line, "path:line"
    std::string what;
};

// The folders of the include table and what each may include; "*" in `allowed` for any folder.
struct IncludeTable {
    std::map<std::string, std::set<std::string>> allowed;  // folder (with its '/') -> folders
    std::vector<Violation> problems;                       // rows that could not be read
};

// The table under the heading "## What may include what" of docs/ARCHITECTURE.md in `root`.
IncludeTable read_include_table(const std::filesystem::path& root);

// The folder of the table that holds `path` (relative, with '/'): the longest that is a prefix.
std::string folder_of(const IncludeTable& table, const std::string& path);

std::vector<Violation> check_includes(const std::filesystem::path& root, const IncludeTable& table);
std::vector<Violation> check_one_home_facts(const std::filesystem::path& root);
std::vector<Violation> check_one_way_in_and_out(const std::filesystem::path& root);
std::vector<Violation> check_no_machine_if_above_the_seam(const std::filesystem::path& root);
std::vector<Violation> check_fuzz_regressions(const std::filesystem::path& root);

// Every rule over the tree at `root`.
std::vector<Violation> check_house(const std::filesystem::path& root);

// `text` with comments and the insides of string and character literals blanked out (line breaks
// kept, so line numbers hold): what the code itself says.
std::string code_only(const std::string& text);

}  // namespace house
