/*
 * Walks the source folders of a tree, reads the include lines of each file and reports those that
 * a text table of folder rules forbids. Check parses the table with ReadTable and gives it to a
 * CChecker, whose Run finds each file's layer, the folders that layer reaches, and whether an
 * include names a repository file or a system header. Breaks are strings in one vector: table
 * errors, then files in path order, then leftover exceptions, which can only be known once the
 * file pass has marked the used ones. One test runs over the real tree, the others over small
 * trees in a TempDir.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

// Checks every source file's includes against tests/house/layers.txt: which folder may include
// which, which system headers belong to which folders, and the exceptions with their reasons.

namespace fs = std::filesystem;

namespace {

// An allow line: files at or under path may include headers whose written name starts with header.
// The reason must be present in the table but is not kept.
struct SException {
    std::string path;
    std::string header;
    bool used = false;
};

struct STable {
    std::map<std::string, std::vector<std::string>> layers;  // folder -> folders it names
    // A vector, since table order matters: the first prefix that fits a header decides, so a
    // narrower prefix has to stand before a wider one.
    std::vector<std::pair<std::string, std::vector<std::string>>> onlyRules;  // header prefix -> folders
    std::vector<SException> exceptions;
    // Run reports these as breaks, so a malformed line fails the check instead of silently
    // dropping a rule.
    std::vector<std::string> errors;
};

// Matches whole path segments: "Engine/src/ui/A.cpp" is under "Engine/src/ui" but
// "Engine/src/uikit/A.cpp" is not, as the character after the folder must be '/'. Folders in the
// table are therefore written without a trailing slash.
bool IsUnder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// compare clamps to the end of text, so a text shorter than the prefix is simply unequal.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

STable ReadTable(const std::string& text) {
    STable table;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. Blank and comment lines
        // yield no words but still count in number.
        const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        // The colon must be a word of its own: "layer tests:" holds the word "tests:" and is
        // reported as having none.
        const auto colon = std::find(words.begin(), words.end(), ":");
        const std::string where = "layers.txt:" + std::to_string(number) + ": ";
        if (colon == words.end()) {
            table.errors.push_back(where + "no ':' in the line");
            continue;
        }
        const std::vector<std::string> head(words.begin(), colon), tail(colon + 1, words.end());
        if (head.size() == 2 && head[0] == "layer") {
            // An empty tail is valid here and means the layer may include only itself. A second
            // line for the same folder replaces the first.
            table.layers[head[1]] = tail;
        } else if (head.size() == 2 && head[0] == "only" && !tail.empty()) {
            table.onlyRules.push_back({head[1], tail});
        } else if (head.size() == 3 && head[0] == "allow" && !tail.empty()) {
            table.exceptions.push_back({head[1], head[2]});
        } else {
            table.errors.push_back(where + "not a layer, only or allow line (an exception needs its reason)");
        }
    }
    return table;
}

// Owns its copy of the table because Excepted marks exceptions in it during the run; the marks are
// not cleared afterwards.
class CChecker {
public:
    CChecker(const fs::path& root, STable table) : m_root(root), m_table(std::move(table)) {}

    std::vector<std::string> Run() {
        std::vector<std::string> breaks = m_table.errors;
        std::vector<std::string> files;
        for (const char* top : {"Engine", "Game", "tests", "bench", "tools"}) {
            // A tree need not have all the top folders, and the iterator would throw on a missing
            // one.
            if (!fs::is_directory(m_root / top)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(m_root / top)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c")) continue;
                // Relative with forward slashes, the form in which the table writes its folders,
                // so the two compare as plain strings.
                const std::string rel = fs::relative(entry.path(), m_root).generic_string();
                if (StartsWith(rel, "tests/data/") || rel.find("/corpus/") != std::string::npos) continue;
                files.push_back(rel);
            }
        }
        // Directory iteration has no specified order; sorting keeps the report the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) CheckFile(file, breaks);
        for (const SException& e : m_table.exceptions)
            if (!e.used) breaks.push_back("layers.txt: the exception for " + e.path + " " + e.header + " is no longer needed");
        return breaks;
    }

private:
    // The longest table folder the path lies in; empty when none.
    std::string LayerOf(const std::string& path) const {
        // With both "Engine/src" and "Engine/src/ui" as layers, a file in ui belongs to the
        // second. Two matching folders are prefixes of one path, so they cannot tie in length.
        std::string best;
        for (const auto& [folder, below] : m_table.layers)
            if (IsUnder(path, folder) && folder.size() > best.size()) best = folder;
        return best;
    }

    // The folders a layer may include: its own, those it names and theirs in turn.
    std::set<std::string> Reach(const std::string& layer) const {
        std::set<std::string> reach {layer};
        std::vector<std::string> todo {layer};
        while (!todo.empty()) {
            const std::string at = todo.back();
            todo.pop_back();
            const auto it = m_table.layers.find(at);
            // A named folder may have no layer line itself, like Engine/src in the test table; it
            // stays in the reach but leads no further.
            if (it == m_table.layers.end()) continue;
            for (const std::string& next : it->second)
                if (reach.insert(next).second) todo.push_back(next);
        }
        return reach;
    }

    // Ask only after a rule has failed, as both callers do: a call marks the exception used, and
    // one that covers only permitted includes should show up as unneeded. The first match wins, so
    // a second exception for the same include stays unmarked.
    bool Excepted(const std::string& file, const std::string& header) {
        for (SException& e : m_table.exceptions) {
            if (IsUnder(file, e.path) && StartsWith(header, e.header)) {
                e.used = true;
                return true;
            }
        }
        return false;
    }

    // The repository file an include names, or empty for a system header.
    std::string Resolve(const std::string& file, const std::string& header, bool quoted) const {
        std::vector<fs::path> bases;
        // A quoted include is looked up beside its own file first, then in the shared roots. An
        // angle include skips the first step but can still name a repository file and then falls
        // under the layer rules.
        if (quoted) bases.push_back(fs::path(file).parent_path());
        for (const char* root : {"Engine/src", "Game", "tests/support"}) bases.push_back(root);
        for (const fs::path& base : bases) {
            // Folds ".." by text alone, so "Engine/src/ui/../core/B.h" becomes
            // "Engine/src/core/B.h" and is judged by the folder it really lies in.
            const fs::path candidate = (base / header).lexically_normal();
            if (fs::is_regular_file(m_root / candidate)) return candidate.generic_string();
        }
        return {};
    }

    void CheckFile(const std::string& file, std::vector<std::string>& breaks) {
        const std::string layer = LayerOf(file);
        if (layer.empty()) {
            breaks.push_back(file + ":1: the folder is in no layer of layers.txt");
            return;
        }
        const std::set<std::string> reach = Reach(layer);
        std::ifstream in(m_root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // From here i moves from '#' to "include" to the opening quote or bracket, with blanks
            // allowed between. A line that starts with "//" drops out at once. Conditionals are
            // not evaluated, so includes in every #if branch are read.
            size_t i = line.find_first_not_of(" \t");
            if (i == std::string::npos || line[i] != '#') continue;
            i = line.find_first_not_of(" \t", i + 1);
            if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
            i = line.find_first_not_of(" \t", i + 7);
            // Also passes over includes given by a macro, which have neither quote nor bracket.
            if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) continue;
            const bool quoted = line[i] == '"';
            const size_t end = line.find(quoted ? '"' : '>', i + 1);
            if (end == std::string::npos) continue;
            // For "#include <SDL.h>" i is 9 and end is 15, so 15 - 9 - 1 = 5 characters: "SDL.h".
            const std::string header = line.substr(i + 1, end - i - 1);
            const std::string where = file + ":" + std::to_string(number) + ": ";
            CheckInclude(file, layer, reach, header, quoted, where, breaks);
        }
    }

    void CheckInclude(const std::string& file, const std::string& layer, const std::set<std::string>& reach,
                      const std::string& header, bool quoted, const std::string& where,
                      std::vector<std::string>& breaks) {
        const std::string target = Resolve(file, header, quoted);
        // No repository file: a quoted include is then a break in itself, while an angle one is
        // taken as a system header, free to all unless an only rule fits.
        if (target.empty()) {
            if (quoted) {
                breaks.push_back(where + "\"" + header + "\" is not in the tree");
                return;
            }
            for (const auto& [prefix, folders] : m_table.onlyRules) {
                if (!StartsWith(header, prefix)) continue;
                const bool inside = std::any_of(folders.begin(), folders.end(),
                                                [&](const std::string& f) { return IsUnder(file, f); });
                if (!inside && !Excepted(file, header))
                    breaks.push_back(where + "<" + header + "> belongs only under " + folders.front());
                return;
            }
            return;
        }
        // Tests the resolved path, not the written name; the layer's own folder is in reach, so
        // includes within it pass.
        const bool allowed = std::any_of(reach.begin(), reach.end(), [&](const std::string& f) { return IsUnder(target, f); });
        if (!allowed && !Excepted(file, header)) breaks.push_back(where + layer + " may not include " + target);
    }

    fs::path m_root;
    STable m_table;
};

std::vector<std::string> Check(const fs::path& root, const std::string& tableText) {
    return CChecker(root, ReadTable(tableText)).Run();
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(Layers, EverySourceFileIncludesOnlyWhatItsLayerMay) {
    const fs::path root = MORVANE_SOURCE_DIR;
    std::ifstream in(root / "tests/house/layers.txt");
    // Stops here, since an empty table would report each file as being in no layer.
    ASSERT_TRUE(in) << "tests/house/layers.txt is missing";
    std::stringstream table;
    table << in.rdbuf();
    const std::vector<std::string> breaks = Check(root, table.str());
    for (const std::string& b : breaks) std::cout << b << "\n";
    EXPECT_TRUE(breaks.empty()) << Join(breaks);
}

// The checker on a small tree: each kind of break is found, with its file and line.
TEST(Layers, CheckerFindsEachKindOfBreak) {
    // bench is left out on purpose of the cases: the bench/X.cpp one expects the message for a
    // folder in no layer.
    const std::string table =
        "layer Engine/src/core : Engine/src/platform\n"
        "layer Engine/src/platform :\n"
        "layer Engine/src/ui : Engine/src/core\n"
        "layer Game/frontend : Engine/src\n"
        "layer tests : Engine/src\n"
        "only SDL : Engine/src/platform\n"
        "only sys/ : Engine/src/platform\n"
        "allow tests/support/Gl.cpp SDL : a test window\n";
    struct SCase {
        const char* file;
        const char* text;
        const char* expected;  // empty: no break
    };
    const SCase cases[] = {
        {"Engine/src/ui/A.cpp", "#include \"core/B.h\"\n", ""},
        {"Engine/src/ui/A.cpp", "#include \"platform/P.h\"\n", ""},  // through core
        {"Engine/src/core/B.cpp", "\n#include \"ui/A.h\"\n", "Engine/src/core/B.cpp:2: Engine/src/core may not include Engine/src/ui/A.h"},
        {"Engine/src/core/B.cpp", "#include \"frontend/F.h\"\n", "Engine/src/core/B.cpp:1: Engine/src/core may not include Game/frontend/F.h"},
        {"Engine/src/core/B.cpp", "  #  include <SDL.h>\n", "Engine/src/core/B.cpp:1: <SDL.h> belongs only under Engine/src/platform"},
        {"Engine/src/platform/P.cpp", "#include <SDL.h>\n#include <sys/stat.h>\n", ""},
        {"Engine/src/ui/A.cpp", "#include <sys/stat.h>\n", "Engine/src/ui/A.cpp:1: <sys/stat.h> belongs only under Engine/src/platform"},
        {"tests/support/Gl.cpp", "#include <SDL.h>\n", ""},
        {"tests/Other.cpp", "#include <SDL.h>\n", "tests/Other.cpp:1: <SDL.h> belongs only under Engine/src/platform"},
        {"Engine/src/ui/A.cpp", "#include \"core/Missing.h\"\n", "Engine/src/ui/A.cpp:1: \"core/Missing.h\" is not in the tree"},
        {"bench/X.cpp", "#include <vector>\n", "bench/X.cpp:1: the folder is in no layer of layers.txt"},
        {"Engine/src/ui/A.cpp", "// #include \"ui/../../Game/frontend/F.h\"\n", ""},
    };
    // A fresh folder per case, so one case's file cannot add breaks to the next.
    for (const SCase& c : cases) {
        TempDir dir;
        // Empty files are enough: Resolve only asks whether a header exists, and with no includes
        // they cause no breaks of their own.
        for (const char* header : {"Engine/src/core/B.h", "Engine/src/platform/P.h", "Engine/src/ui/A.h", "Game/frontend/F.h"})
            dir.Write(header, "");
        dir.Write("tests/support/Gl.cpp", "#include <SDL.h>\n");  // keeps the exception in use
        dir.Write(c.file, c.text);
        const std::vector<std::string> breaks = Check(dir.Path(), table);
        // The whole list is compared, so a case fails on an extra break as well as on a missing
        // one.
        const std::vector<std::string> expected = *c.expected ? std::vector<std::string> {c.expected} : std::vector<std::string> {};
        EXPECT_EQ(breaks, expected) << c.file << ": " << c.text;
    }
}

// Without the colon the allow line becomes a table error and no exception is stored, hence a
// single message. With a reason it is stored, but <vector> matches no only rule, so nothing ever
// marks it used.
TEST(Layers, ExceptionsNeedAReasonAndGoWhenUnused) {
    TempDir dir;
    dir.Write("tests/A.cpp", "#include <vector>\n");
    EXPECT_EQ(Check(dir.Path(), "layer tests :\nallow tests SDL\n"),
              (std::vector<std::string> {"layers.txt:2: no ':' in the line"}));
    EXPECT_EQ(Check(dir.Path(), "layer tests :\nallow tests SDL : a reason\n"),
              (std::vector<std::string> {"layers.txt: the exception for tests SDL is no longer needed"}));
}
