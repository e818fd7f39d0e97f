// quivra-layout: checks every chapter layout in a folder.
//
//   quivra-layout [--db DIR] [--layouts DIR] [FILE.prefab.json ...]
//
// DIR defaults are the repository's Assets/Game/Config/db/english and
// Assets/Game/Resources/chapter/config. Each layout is checked for its level
// structure and its monster and NPC ids; a layout named in the "monsters"
// column of "chapters" or "chapters_h" must have as many levels as the row's
// "lvls". Prints one line per problem and a summary; exit status 1 when any
// layout has a problem or cannot be read, 2 on bad arguments.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/level/layout_check.h"
#include "shell/tables/csv_reader.h"

namespace fs = std::filesystem;
using namespace qv;

namespace {
// Returns false when the file cannot be opened, and then leaves `out` alone. An empty file counts
// as read and gives empty text.
bool Slurp(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

bool LoadTable(const fs::path& dir, const std::string& name, SdTable& t, bool required) {
    std::string text;
    if (!Slurp(dir / (name + ".csv"), text)) {
        if (required) std::cerr << "cannot read " << (dir / (name + ".csv")).string() << "\n";
        // A missing optional table counts as success and leaves `t` as it came in, here empty; one
        // that exists but does not parse fails the run either way.
        return !required;
    }
    try {
        t = CSVReader::ExplainString(text, nullptr, name);
    } catch (const std::exception& e) {
        std::cerr << name << ": " << e.what() << "\n";
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path db = fs::path(QV_SOURCE_DIR) / "Assets/Game/Config/db/english";
    fs::path dir = fs::path(QV_SOURCE_DIR) / "Assets/Game/Resources/chapter/config";
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, with no value after it, fails this test and is reported below as
        // unknown.
        if ((a == "--db" || a == "--layouts") && i + 1 < argc) {
            (a == "--db" ? db : dir) = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: quivra-layout [--db DIR] [--layouts DIR] [FILE ...]\n";
            return 0;
        } else if (!a.empty() && a[0] != '-') {
            files.emplace_back(a);
        } else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    SdTable monsters, npcs, chapters, chaptersH;
    if (!LoadTable(db, "monsters", monsters, true) || !LoadTable(db, "npc", npcs, true) ||
        !LoadTable(db, "chapters", chapters, true) ||
        !LoadTable(db, "chapters_h", chaptersH, false))
        return 1;
    if (files.empty()) {
        std::error_code ec;
        // With `ec`, a folder that cannot be opened gives an empty range instead of an exception,
        // so the loop is skipped and the test below reports it.
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().string().ends_with(".prefab.json")) files.push_back(e.path());
        if (ec) {
            std::cerr << "cannot list " << dir.string() << ": " << ec.message() << "\n";
            return 1;
        }
        // Directory order is unspecified; sorting keeps the output order the same from run to run.
        std::sort(files.begin(), files.end());
    }
    // Layout name -> the chapter rows that use it.
    std::multimap<std::string, std::pair<std::string, std::string>> users;
    // Several rows, in either table, may share a layout. The value pairs the row's label, such as
    // "chapters 3", with its "lvls" text.
    for (auto* t : {&chapters, &chaptersH})
        for (const auto& [key, row] : *t)
            users.emplace(
                row.Get("monsters"),
                std::make_pair((t == &chapters ? "chapters " : "chapters_h ") + std::to_string(key),
                               row.Get("lvls")));
    LayoutIds ids;
    ids.monster = [&](int id) { return monsters.Contains(id); };
    ids.boss = [&](int id) {
        const SdRecord* r = monsters.Find(id);
        return r && r->Get("isboss") == "1";
    };
    ids.npc = [&](int id) { return npcs.Contains(id); };

    int bad = 0;
    for (const fs::path& f : files) {
        std::string text;
        std::string name = f.filename().string();
        // The lookup key is the name without its 12-character suffix: "woods.prefab.json" becomes
        // "woods". Files given by name need that suffix too.
        name = name.substr(0, name.size() - std::string(".prefab.json").size());
        std::vector<std::string> errors;
        // Stays 0 when the file cannot be read or parsed, which turns off the level comparison
        // below, so that failure is not followed by false mismatches.
        int levels = 0;
        if (!Slurp(f, text)) {
            errors.push_back("cannot read the file");
        } else {
            try {
                LayoutReport rep = CheckLayout(Json::parse(text), ids);
                errors = rep.errors;
                levels = rep.levels;
            } catch (const std::exception& e) {
                errors.push_back(std::string("not JSON: ") + e.what());
            }
        }
        // A layout no row uses gives an empty range and skips the comparison. Counts are compared
        // as text: if row 3 has "lvls" 50 and the layout 48 levels, the problem reads "chapters 3
        // says 50 levels, the layout has 48".
        auto [lo, hi] = users.equal_range(name);
        for (auto it = lo; it != hi; ++it)
            if (levels > 0 && it->second.second != std::to_string(levels))
                errors.push_back(it->second.first + " says " + it->second.second +
                                 " levels, the layout has " + std::to_string(levels));
        for (const auto& e : errors) std::cout << f.string() << ": " << e << "\n";
        std::cout << name << ": " << levels << " levels, "
                  << (errors.empty() ? "ok" : std::to_string(errors.size()) + " problem(s)")
                  << "\n";
        if (!errors.empty()) ++bad;
    }
    // `bad` counts layouts, not problems, and is reduced to 1 because a large count would not
    // survive as an exit status: on POSIX 256 reads as 0.
    return bad ? 1 : 0;
}
