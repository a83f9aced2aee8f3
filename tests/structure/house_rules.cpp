/*
 * Checks a source tree against the project's own rules and returns what breaks them as a list,
 * without stopping at the first find. sources() reads the C++ and JavaScript files once per check
 * and keeps each one twice: as written, and as code_only() leaves it, with comments and quoted
 * text blanked. Both forms have the same length and line breaks, so an offset found in either
 * gives the right line number. read_include_table() must run before check_includes(), which takes
 * its result; the other checks need just the root, and check_house() joins them all. A document or
 * script that cannot be read counts as empty text, which then shows up as a violation.
 */
#include "tests/structure/house_rules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace house {

namespace {

namespace fs = std::filesystem;

// brim, its programs, its host and its page: where the rules hold. Tests, benchmarks and fuzzers
// may do what they like (they hold literals as independent checks, and write their own files).
const char* const PRODUCT_FOLDERS[] = {"platform/", "hostlink/", "display/", "sprites/", "titlemenu/",
                                       "animscene/", "host/", "archive/", "art/", "tools/", "web/"};
// These lie inside "web/" and "tools/", so is_product() must subtract them after the prefix match:
// "web/tests/a.js" starts with "web/" and would otherwise count as product.
const char* const NOT_PRODUCT[] = {"web/tests/", "web/deps/", "tools/dos/dosbox-x/"};
// Above the seam: one text for every machine.
const char* const ABOVE_THE_SEAM[] = {"hostlink/", "display/", "sprites/", "titlemenu/", "animscene/"};
// Where files may be opened directly: brim's file side, and DOS's own calls in the DOS build.
const char* const FILE_OPENERS[] = {"tools/files/", "platform/dos/", "host/dos/"};

// rfind with position 0 can match at the start alone, so the rest of a long text is not searched.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// N is deduced from the array, so a folder list can grow without a count to keep in step. The
// folders need their closing '/', or "art/" written as "art" would also take in "artwork/x.h".
template <std::size_t N>
bool under_any(const std::string& path, const char* const (&folders)[N]) {
    return std::any_of(std::begin(folders), std::end(folders), [&](const char* f) { return starts_with(path, f); });
}

// The comparison is case-sensitive and wants the dot: "a.cpp" passes, "a.CPP" does not.
bool is_cpp(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".c" || e == ".inc";
}
bool is_js(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".js" || e == ".mjs";
}

// Binary mode keeps each byte as it lies on disk, so offsets are the same on every platform. A
// file that does not open gives "" and no error; callers notice by not finding what they look for.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An offset into code is also an offset into text. Rules about program text search code; rules
// about quoted content, such as include paths, must search text because code has it blanked.
struct Source {
    std::string path;  // relative, with '/'
    std::string text;
    std::string code;  // code_only(text)
};

// Every C++ and JavaScript file of the tree that is the project's own (not built, not fetched).
std::vector<Source> sources(const fs::path& root) {
    std::vector<Source> out;
    std::error_code ec;
    // The error_code forms make a missing root, or a failing step of the walk, end the loop
    // without throwing; what was gathered up to then is still returned.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Matches by the folder's own name at any depth, and by prefix for builds: "build" and
        // "build-dos" are both left out. disable_recursion_pending() must come before the next
        // increment, which is what would enter the folder.
        if (it->is_directory() && (name == ".git" || name == "node_modules" || starts_with(name, "build"))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !(is_cpp(it->path()) || is_js(it->path()))) continue;
        // generic_string() gives '/' on every platform, which the folder prefixes rely on.
        const std::string rel = fs::relative(it->path(), root).generic_string();
        const std::string text = read(it->path());
        out.push_back({rel, text, code_only(text)});
    }
    // Directory order is unspecified. Sorting makes reports repeatable, and check_one_home_facts()
    // depends on it when it takes the first file that defines a fact as the home.
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

bool is_product(const std::string& path) {
    return under_any(path, PRODUCT_FOLDERS) && !under_any(path, NOT_PRODUCT);
}

// Counts the newlines before offset, so lines start at 1: in "a\nb", offset 0 gives 1 and offset 2
// gives 2. The offset must not exceed the text's size.
int line_of(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string at(const Source& s, std::size_t offset) { return s.path + ":" + std::to_string(line_of(s.text, offset)); }

// The matches handed to f point into text, so they hold good during the call; f must copy what it
// wants to keep.
void each_match(const std::string& text, const std::regex& re, const std::function<void(const std::smatch&)>& f) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) f(*it);
}

std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    // A string of nothing but blanks has no first character to keep, and substr would throw on
    // npos, hence the empty result.
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// `a/`, `b/` -> {"a/", "b/"}: the words in backquotes of a table cell.
std::set<std::string> quoted_words(const std::string& cell) {
    std::set<std::string> words;
    static const std::regex word("`([^`]+)`");
    each_match(cell, word, [&](const std::smatch& m) { words.insert(m[1]); });
    return words;
}

// The hex literals of `code`, as numbers, with their offsets.
std::vector<std::pair<uint64_t, std::size_t>> hex_literals(const std::string& code) {
    std::vector<std::pair<uint64_t, std::size_t>> out;
    static const std::regex hex(R"re(\b0[xX]([0-9A-Fa-f]+)\b)re");
    each_match(code, hex, [&](const std::smatch& m) {
        // Twelve hex digits fit easily in 64 bits, so stoull cannot throw out of range here;
        // longer literals are passed over.
        if (m[1].length() <= 12) out.emplace_back(std::stoull(m[1].str(), nullptr, 16), static_cast<std::size_t>(m.position(0)));
    });
    return out;
}

// The hex digits of the literal at `offset` (which points at its "0x").
std::size_t hex_digits(const std::string& code, std::size_t offset) {
    std::size_t n = 0;
    while (offset + 2 + n < code.size() && std::isxdigit(static_cast<unsigned char>(code[offset + 2 + n]))) ++n;
    return n;
}

// The text of a call's arguments, from its '(' to the ')' that closes it.
std::string arguments_at(const std::string& code, std::size_t open_paren) {
    int depth = 0;
    for (std::size_t i = open_paren; i < code.size(); ++i) {
        if (code[i] == '(') ++depth;
        if (code[i] == ')' && --depth == 0) return code.substr(open_paren + 1, i - open_paren - 1);
    }
    return code.substr(open_paren + 1);
}

}  // namespace

// A small state machine over the characters. It overwrites in place and never inserts or removes,
// because at() turns offsets in the result into line numbers of the original text. The quote marks
// themselves stay, and so do newlines.
std::string code_only(const std::string& text) {
    std::string out = text;
    enum class In { Code, Line, Block, Quote } in = In::Code;
    char quote = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Characters are read from text and not from out, so a blank already written cannot change
        // how a later character is judged.
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::Line;
                // Only the first slash is blanked here; the second falls to the Line state on the
                // next step.
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::Block;
                out[i] = ' ';
            } else if (c == '"' || c == '`' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
                // (a ' between digits is C++'s digit separator, not a character literal)
                in = In::Quote;
                // The kind of quote is remembered so that an apostrophe inside "it's" does not end
                // the string.
                quote = c;
            }
            break;
        case In::Line:
            if (c == '\n') in = In::Code;
            else out[i] = ' ';
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                // Both characters of the closing mark are consumed at once, so its '/' cannot be
                // taken for the start of another comment.
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::Quote:
            // An escape is taken as a pair, so the \" in "a\"b" does not close the string. If the
            // pair ends in a newline, as in a continued line, the newline is kept for the line
            // count.
            if (c == '\\' && next != '\0') {
                out[i] = ' ';
                if (next != '\n') out[i + 1] = ' ';
                ++i;
            } else if (c == quote) {
                in = In::Code;
            } else if (c == '\n' && quote != '`') {
                in = In::Code;  // an unclosed quote ends with its line
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

// Reads the rules from the Markdown table itself, so the document is what the check enforces.
// Faults in the table are collected as problems and do not stop the parse.
IncludeTable read_include_table(const fs::path& root) {
    IncludeTable t;
    const std::string doc = read(root / "docs" / "ARCHITECTURE.md");
    const std::string heading = "## What may include what";
    const auto start = doc.find(heading);
    if (start == std::string::npos) {
        t.problems.push_back({"table", "docs/ARCHITECTURE.md", "has no section \"" + heading + "\""});
        return t;
    }
    std::istringstream in(doc.substr(start));
    std::string line;
    // One less than the heading's line, because the loop adds one before it looks at a line. The
    // heading is the first line read and so gets its true number.
    int number = line_of(doc, start) - 1;
    bool in_table = false;
    while (std::getline(in, line)) {
        ++number;
        // The heading starts with "## " too, so the line number must be past it before such a line
        // ends the section.
        if (number > line_of(doc, start) && starts_with(line, "## ")) break;
        if (!starts_with(line, "|")) {
            // The first table under the heading counts: prose before it is skipped, and the first
            // line without a '|' after it ends the search.
            if (in_table) break;
            continue;
        }
        in_table = true;
        std::vector<std::string> cells;
        // The leading '|' is dropped first, or every row would begin with an empty cell. "| `a/` |
        // `b/` |" gives "`a/`" and "`b/`".
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trim(cell));
        // Passes over the header row, the dashes below it and rows with fewer than two cells.
        if (cells.size() < 2 || starts_with(cells[0], "---") || cells[0] == "folder") continue;
        const std::set<std::string> folders = quoted_words(cells[0]);
        // "*" stands for no limit. A cell without backquoted words gives an empty set, which
        // leaves a folder its own files and nothing else.
        const std::set<std::string> allowed = cells[1] == "anything" ? std::set<std::string>{"*"} : quoted_words(cells[1]);
        if (folders.empty()) {
            t.problems.push_back({"table", "docs/ARCHITECTURE.md:" + std::to_string(number), "a row names no folder"});
            continue;
        }
        for (const std::string& f : folders) {
            if (f.back() != '/')
                t.problems.push_back({"table", "docs/ARCHITECTURE.md:" + std::to_string(number), f + " is not a folder (no '/')"});
            if (t.allowed.count(f))
                t.problems.push_back({"table", "docs/ARCHITECTURE.md:" + std::to_string(number), f + " has two rows"});
            // With two rows for one folder the later one wins, after the duplicate has been
            // reported.
            t.allowed[f] = allowed;
        }
    }
    if (t.allowed.empty()) t.problems.push_back({"table", "docs/ARCHITECTURE.md", "the include table has no rows"});
    // Runs after the whole table is read, since a row may name a folder whose own row comes
    // further down.
    for (const auto& [folder, allowed] : t.allowed)
        for (const std::string& a : allowed)
            if (a != "*" && !t.allowed.count(a))
                t.problems.push_back({"table", "docs/ARCHITECTURE.md", folder + " may include " + a + ", which has no row"});
    return t;
}

// The longest matching folder wins, so a row for a subfolder overrides its parent's: with rows
// "a/" and "a/b/", the path "a/b/c.h" belongs to "a/b/". Returns "" when no row matches.
std::string folder_of(const IncludeTable& table, const std::string& path) {
    std::string best;
    for (const auto& [folder, allowed] : table.allowed)
        if (starts_with(path, folder) && folder.size() > best.size()) best = folder;
    return best;
}

std::vector<Violation> check_includes(const fs::path& root, const IncludeTable& table) {
    // Starts from the table's own problems, so a broken table fails this check even if every
    // include passes.
    std::vector<Violation> v = table.problems;
    static const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re", std::regex::multiline);
    for (const Source& s : sources(root)) {
        // Files directly in the root have no '/' in their path and are under no folder's rule.
        if (!is_cpp(s.path) || s.path.find('/') == std::string::npos) continue;
        const std::string from = folder_of(table, s.path);
        if (from.empty()) {
            v.push_back({"table", s.path, "lies in no folder of the include table"});
            continue;
        }
        const std::set<std::string>& allowed = table.allowed.at(from);
        if (allowed.count("*")) continue;
        // Searches text and not code, because code_only() blanks the path between the quotes.
        each_match(s.text, include, [&](const std::smatch& m) {
            const std::string target = m[1];
            if (!fs::exists(root / target)) return;  // generated, or beside the file
            const std::string to = folder_of(table, target);
            // Including from one's own folder needs no entry in the table. With rows "a/" and
            // "a/b/", though, a file in "a/" that includes "a/b/c.h" crosses folders and needs
            // "a/b/" in its row.
            if (to.empty() || to == from || allowed.count(to)) return;
            v.push_back({"include", at(s, static_cast<std::size_t>(m.position(0))),
                         from + " may not include " + to + " (" + target + ")"});
        });
    }
    return v;
}

std::vector<Violation> check_one_home_facts(const fs::path& root) {
    std::vector<Violation> v;
    const std::vector<Source> all = sources(root);
    // These pointers refer into all, which therefore has to stay alive and unchanged until the
    // function returns.
    std::vector<const Source*> product;
    for (const Source& s : all)
        if (is_product(s.path)) product.push_back(&s);

    // Facts defined by a name: exactly one file may define them.
    struct Named {
        // The name used in messages; the pattern beside it is matched against blanked code, so a
        // mention in a comment is no definition.
        const char* fact;
        std::regex definition;
        const char* home;  // nullptr: wherever the one definition is
    };
    const Named named[] = {
        {"the service codes", std::regex(R"re(\bSVC_[A-Z0-9_]+\s*=)re"), "hostlink/host_contract.h"},
        {"the host's signature", std::regex(R"re(\bHOST_SIGNATURE\w*\s*=|#\s*define\s+HOST_SIGNATURE)re"),
         "hostlink/host_contract.h"},
        {"the exit statuses", std::regex(R"re(\bconstexpr\s+[\w:]+\s+EXIT_[A-Z0-9_]+\s*=)re"), "host/exit_status.h"},
        {"PALETTE_BYTES", std::regex(R"re(\bPALETTE_BYTES\s*=)re"), nullptr},
        {"the frame rate", std::regex(R"re(\bFRAME_RATE_HZ\s*=)re"), "platform/sim/raster_clock.h"},
    };
    for (const Named& n : named) {
        std::vector<std::pair<const Source*, std::size_t>> sites;
        for (const Source* s : product)
            each_match(s->code, n.definition,
                       [&](const std::smatch& m) { sites.emplace_back(s, static_cast<std::size_t>(m.position(0))); });
        if (sites.empty()) {
            v.push_back({"one-home", n.home ? n.home : "", std::string(n.fact) + ": defined nowhere"});
            continue;
        }
        // With no fixed home the first site in path order becomes it, and sites in other files are
        // reported against it. With a fixed home, a definition found elsewhere is reported even if
        // the home has none.
        const std::string home = n.home ? n.home : sites.front().first->path;
        for (const auto& [s, pos] : sites)
            if (s->path != home)
                v.push_back({"one-home", at(*s, pos), std::string(n.fact) + ": a second home; the one home is " + home});
    }

    // Facts that are numbers: their values written as literals anywhere but their home.
    const auto values_in = [&](const std::string& home, const std::regex& definition) {
        std::set<uint64_t> values;
        for (const Source& s : all)
            if (s.path == home)
                each_match(s.code, definition, [&](const std::smatch& m) { values.insert(std::stoull(m[1].str(), nullptr, 16)); });
        return values;
    };
    struct Numbers {
        const char* fact;
        std::set<uint64_t> values;
        // Compared by prefix, which lets one list hold whole file paths and folders alike. The
        // first entry is the one that messages name.
        std::vector<std::string> homes;  // files or folders (with '/')
        std::size_t digits;              // of the literal as such values are written; 0 for any
    };
    const std::regex port(R"re(=\s*0[xX](3[CcDd][0-9A-Fa-f])\b)re");
    const std::regex offset(R"re(\b0[xX]([0-9A-Fa-f]{5,8})\b)re");
    std::set<uint64_t> offsets = values_in("titlemenu/menu_blocks.h", offset);
    for (uint64_t o : values_in("animscene/scene_blocks.h", offset)) offsets.insert(o);
    const Numbers numbers[] = {
        // A port is written 0x3DA; 0x03C4 is another thing (a code point, a mask).
        {"a VGA port", values_in("platform/vga_ports.h", port), {"platform/vga_ports.h", "platform/sim/"}, 3},
        {"a block's ArchiveOffset", offsets, {"titlemenu/menu_blocks.h", "animscene/scene_blocks.h"}, 0},
    };
    for (const Numbers& n : numbers) {
        // An empty set would let the check pass without testing anything, so it is reported: the
        // home has moved or its way of writing the values has changed.
        if (n.values.empty()) v.push_back({"one-home", n.homes.front(), std::string(n.fact) + ": no values found in the home"});
        for (const Source* s : product) {
            if (std::any_of(n.homes.begin(), n.homes.end(), [&](const std::string& h) { return starts_with(s->path, h); })) continue;
            // The value is compared as a number, so the case of the digits does not matter: 0x3da
            // and 0x3DA are the same port.
            for (const auto& [value, offset_in] : hex_literals(s->code))
                if (n.values.count(value) && (n.digits == 0 || hex_digits(s->code, offset_in) == n.digits))
                    v.push_back({"one-home", at(*s, offset_in),
                                 std::string(n.fact) + " written as a literal; its home is " + n.homes.front()});
        }
    }
    // The frame rate is worked out from the dot clock: a written-down 70.08... is a second home.
    const std::regex rate(R"re(\b70\.0[89]\d*)re");
    // Matches 70.08, 70.086 or 70.09 in code; the same figure in a comment is blanked and does not
    // count.
    for (const Source* s : product)
        each_match(s->code, rate, [&](const std::smatch& m) {
            v.push_back({"one-home", at(*s, static_cast<std::size_t>(m.position(0))),
                         "the frame rate written as a literal; its home is RasterTiming::FRAME_RATE_HZ"});
        });
    // The signature's words, in any string of the product but their home.
    static const std::regex signature_define(R"re(#\s*define\s+HOST_SIGNATURE_TEXT\s+"([^"]+)")re");
    std::smatch m;
    // The text needs a name of its own because the match results point into it; a temporary would
    // be gone before m[1] is read.
    const std::string contract = read(root / "hostlink" / "host_contract.h");
    if (std::regex_search(contract, m, signature_define)) {
        const std::string words = m[1];
        for (const Source* s : product)
            if (s->path != "hostlink/host_contract.h")
                for (auto pos = s->text.find(words); pos != std::string::npos; pos = s->text.find(words, pos + 1))
                    v.push_back({"one-home", at(*s, pos), "the host's signature written out; its home is hostlink/host_contract.h"});
    } else {
        // Without the define there are no words to look for, so its absence is itself a violation.
        v.push_back({"one-home", "hostlink/host_contract.h", "HOST_SIGNATURE_TEXT not found"});
    }
    return v;
}

// Stream types are reported wherever they are named, but the plain functions share their names
// with methods and declarations, so those matches are filtered by what stands before them and, for
// open and openat, by their arguments.
std::vector<Violation> check_one_way_in_and_out(const fs::path& root) {
    std::vector<Violation> v;
    static const std::regex stream(R"re(\bstd::(i|o)?fstream\b|\bstd::filebuf\b)re");
    static const std::regex call(R"re(\b(fopen|freopen|open|openat|creat|mkstemp|mkostemp)\s*\()re");
    for (const Source& s : sources(root)) {
        if (!is_cpp(s.path) || !is_product(s.path) || under_any(s.path, FILE_OPENERS)) continue;
        each_match(s.code, stream, [&](const std::smatch& m) {
            v.push_back({"one-way", at(s, static_cast<std::size_t>(m.position(0))),
                         m.str() + ": files are opened through tools/files (input_file.h, output_file.h)"});
        });
        each_match(s.code, call, [&](const std::smatch& m) {
            // What stands before the name on its line tells a call from a method or a declaration.
            const auto pos = static_cast<std::size_t>(m.position(0));
            // The search starts before the name, so this finds the newline that ends the previous
            // line; npos means the name is on the first line.
            const auto line_start = s.code.rfind('\n', pos == 0 ? 0 : pos - 1);
            std::string before = trim(s.code.substr(line_start == std::string::npos ? 0 : line_start + 1,
                                                    pos - (line_start == std::string::npos ? 0 : line_start + 1)));
            // True for a name qualified by a bare "::" or by "std::". "return ::open(" passes
            // because a space stands before the colons, and "std::fopen(" by its prefix, while
            // "archive::open(" does not.
            const bool global = before.size() >= 2 && before.compare(before.size() - 2, 2, "::") == 0 &&
                                (before.size() == 2 || !(std::isalnum(static_cast<unsigned char>(before[before.size() - 3])) ||
                                                         before[before.size() - 3] == '_') ||
                                 (before.size() >= 5 && before.compare(before.size() - 5, 5, "std::") == 0));
            if (!global && !before.empty()) {
                const char last = before.back();
                if (last == '.' || last == ':' || (last == '>' && before.size() >= 2 && before[before.size() - 2] == '-'))
                    return;  // a method, or a function of another namespace
                // A type before the name marks a declaration, as in "int open(" or "File* open(".
                // "return" also ends in a letter but is followed by a call, so it is let through:
                // "return fopen(" is reported.
                const bool word = std::isalnum(static_cast<unsigned char>(last)) || last == '_' || last == '*' || last == '&';
                if (word && !(before.size() >= 6 && before.compare(before.size() - 6, 6, "return") == 0)) return;  // a declaration
            }
            // A plain open( is POSIX's when it is given O_ flags; anything else of that name is
            // some function object of the caller's.
            const std::string name = m[1];
            // The match ends with '(', so its last character is where the arguments start.
            // "open(path, O_RDONLY)" is reported and "open(path)" is not; a call written "::open("
            // is reported whatever its arguments.
            if (!global && (name == "open" || name == "openat") &&
                arguments_at(s.code, pos + m.length(0) - 1).find("O_") == std::string::npos)
                return;
            v.push_back({"one-way", at(s, pos), name + "(): files are opened through tools/files"});
        });
    }
    return v;
}

std::vector<Violation> check_no_machine_if_above_the_seam(const fs::path& root) {
    std::vector<Violation> v;
    static const std::regex conditional(R"re(^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|elifdef|elifndef)\b[^\n]*)re", std::regex::multiline);
    for (const Source& s : sources(root)) {
        if (!is_cpp(s.path) || !under_any(s.path, ABOVE_THE_SEAM)) continue;
        each_match(s.code, conditional, [&](const std::smatch& m) {
            v.push_back({"machine-if", at(s, static_cast<std::size_t>(m.position(0))),
                         trim(m.str()) + ": above the seam the text is one for every machine (platform/ decides)"});
        });
    }
    return v;
}

// Ties four places together for each harness: its source in fuzz/, a kept finding, the build file
// and the script that runs it. Adding a harness means touching all four.
std::vector<Violation> check_fuzz_regressions(const fs::path& root) {
    std::vector<Violation> v;
    const std::string cmake = read(root / "fuzz" / "CMakeLists.txt");
    const std::string script = read(root / "scripts" / "fuzz");
    std::smatch m;
    // Takes the names up to the ';' or the end of the line: "for harness in a b; do" lists a and
    // b.
    static const std::regex harness_list(R"re(for harness in ([^;\n]+))re");
    std::set<std::string> listed;
    if (std::regex_search(script, m, harness_list)) {
        std::istringstream words(m[1].str());
        for (std::string w; words >> w;) listed.insert(w);
    }
    if (script.find("fuzz/regressions/$harness") == std::string::npos)
        v.push_back({"fuzz-regressions", "scripts/fuzz", "does not give the fuzzers fuzz/regressions/$harness"});
    if (cmake.find("regressions/") == std::string::npos)
        v.push_back({"fuzz-regressions", "fuzz/CMakeLists.txt", "does not replay regressions/ as tests"});
    std::error_code ec;
    int harnesses = 0;
    for (const auto& e : fs::directory_iterator(root / "fuzz", ec)) {
        const std::string file = e.path().filename().string();
        const std::string suffix = "_fuzzer.cpp";
        // The name must be longer than the suffix, so that something is left to call the harness:
        // "menu_fuzzer.cpp" gives "menu".
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        ++harnesses;
        const std::string name = file.substr(0, file.size() - suffix.size());
        const fs::path folder = root / "fuzz" / "regressions" / name;
        bool any = false;
        // A missing folder sets ec and the loop does not run, so it is reported just like an empty
        // one. Files in subfolders count.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            any |= it->is_regular_file();
        if (!any) v.push_back({"fuzz-regressions", "fuzz/regressions/" + name + "/", "holds no kept finding of fuzz/" + file});
        if (cmake.find("brim_fuzzer(" + name + "_fuzzer") == std::string::npos)
            v.push_back({"fuzz-regressions", "fuzz/CMakeLists.txt", "does not build fuzz/" + file + " with brim_fuzzer()"});
        if (!listed.count(name)) v.push_back({"fuzz-regressions", "scripts/fuzz", "does not run " + name});
    }
    // Also catches a fuzz/ folder that cannot be opened, since the loop above then sees no
    // entries.
    if (harnesses == 0) v.push_back({"fuzz-regressions", "fuzz/", "holds no harness"});
    return v;
}

// The violations come in the order the checks are listed, and an empty result means none of them
// found anything. Each check reads the tree for itself, so a new one can be added to the list
// without regard to the others.
std::vector<Violation> check_house(const fs::path& root) {
    std::vector<Violation> all;
    for (auto&& found : {check_includes(root, read_include_table(root)), check_one_home_facts(root),
                         check_one_way_in_and_out(root), check_no_machine_if_above_the_seam(root),
                         check_fuzz_regressions(root)})
        all.insert(all.end(), found.begin(), found.end());
    return all;
}

}  // namespace house
