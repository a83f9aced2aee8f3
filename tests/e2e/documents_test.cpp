// The documents a user reads: the modding guide's example runs as printed and prints what the guide
// says it prints, and every link between the documents reaches a file and a heading that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "tests/e2e/run_brim.h"

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = BRIM_SOURCE_DIR;

// The lines of the first block fenced as `opening` after `heading`.
std::string block_after(const std::string& doc, const std::string& heading, const std::string& opening) {
    const auto at = doc.find(heading);
    if (at == std::string::npos) return {};
    const auto begin = doc.find(opening + "\n", at);
    if (begin == std::string::npos) return {};
    const auto first = begin + opening.size() + 1;
    return doc.substr(first, doc.find("```", first) - first);
}

// The indented block that follows the paragraph holding `words`.
std::vector<std::string> indented_lines_after(const std::string& doc, const std::string& words) {
    std::vector<std::string> lines;
    const auto at = doc.find(words);
    if (at == std::string::npos) return lines;
    std::istringstream in(doc.substr(at));
    std::string line;
    while (std::getline(in, line) && line.rfind("    ", 0) != 0) {
    }
    do {
        if (line.rfind("    ", 0) != 0) break;
        lines.push_back(line.substr(4));
    } while (std::getline(in, line));
    return lines;
}

TEST(Documents, TheModdingGuidesExampleRunsAndPrintsWhatTheGuideSays) {
    const std::string guide = read_text(SOURCE / "docs" / "modding.md");
    const std::string script = block_after(guide, "## An example", "```sh");
    ASSERT_NE(script.find("brim archive pack"), std::string::npos) << "no example in the guide";
    const std::vector<std::string> shown = indented_lines_after(guide, "it prints");
    ASSERT_FALSE(shown.empty()) << "the guide shows no output";

    ScratchDir dir;
    {
        std::ofstream(dir / "example.sh") << "set -e\nexec 2>&1\ncd " << dir.path.string() << "\n" << script;
    }
    // The sample archive of the plain run lands in the scratch folder's cache, not the user's.
    const auto r = run_command("PATH=" + std::string(BRIM_BUILD_DIR) + ":$PATH XDG_CACHE_HOME=" +
                                   (dir / "cache").string(),
                               "bash", (dir / "example.sh").string());
    EXPECT_EQ(r.status, 0) << r.out;
    for (const std::string& line : shown) EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << " in\n" << r.out;
}

// GitHub's anchor of a heading: lower case, spaces to '-', everything but letters, digits, '-' and
// '_' dropped.
std::string anchor_of(const std::string& heading) {
    std::string a;
    for (char c : heading) {
        if (c == ' ') a += '-';
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') a += static_cast<char>(std::tolower(c));
    }
    return a;
}

std::set<std::string> anchors_in(const fs::path& doc) {
    std::set<std::string> anchors;
    static const std::regex heading("(^|\n)#+ ([^\n]+)");
    const std::string text = read_text(doc);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), heading); it != std::sregex_iterator(); ++it)
        anchors.insert(anchor_of((*it)[2]));
    return anchors;
}

TEST(Documents, EveryLinkBetweenTheDocumentsReachesAFileAndHeading) {
    std::vector<fs::path> docs{SOURCE / "README.md"};
    for (const auto& e : fs::directory_iterator(SOURCE / "docs"))
        if (e.path().extension() == ".md") docs.push_back(e.path());
    static const std::regex link("\\]\\(([^)#:]*)(#[^)]*)?\\)");
    int links = 0;
    for (const fs::path& doc : docs) {
        const std::string text = read_text(doc);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string file = (*it)[1];
            const std::string anchor = (*it)[2].matched ? std::string((*it)[2]).substr(1) : "";
            const fs::path target = file.empty() ? doc : doc.parent_path() / file;
            ++links;
            ASSERT_TRUE(fs::exists(target)) << doc.filename() << " links to " << file;
            if (!anchor.empty()) {
                EXPECT_EQ(anchors_in(target).count(anchor), 1u) << doc.filename() << " links to " << (*it)[0];
            }
        }
    }
    EXPECT_GT(links, 0);
}

}  // namespace
