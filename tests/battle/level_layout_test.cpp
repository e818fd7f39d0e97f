// The layout check: every shipped chapter layout passes it and matches its
// chapter rows, and each kind of broken layout is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/level/layout_check.h"
#include "shell/tables/csv_reader.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
// Callers append relative paths straight onto this, so the trailing slash has to stay.
const std::string kRoot = std::string(QV_SOURCE_DIR) + "/Assets/Game/";

// A file that cannot be opened gives an empty string and no error, so a caller that cares has to
// look for the file first. Binary mode keeps the bytes as they are on disk.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
SdTable Table(const std::string& name) {
    return CSVReader::ExplainString(Slurp(kRoot + "Config/db/english/" + name + ".csv"), nullptr,
                                    name);
}

TEST(LevelLayout, EveryShippedLayoutPassesAndMatchesItsChapterRows) {
    const SdTable monsters = Table("monsters"), npcs = Table("npc");
    LayoutIds ids;
    ids.monster = [&](int id) { return monsters.Contains(id); };
    // A boss needs both a row in the monster table and an "isboss" cell that is exactly the text
    // "1"; an id without a row is simply not a boss.
    ids.boss = [&](int id) {
        const SdRecord* r = monsters.Find(id);
        return r && r->Get("isboss") == "1";
    };
    ids.npc = [&](int id) { return npcs.Contains(id); };
    int checked = 0;
    for (const char* list : {"chapters", "chapters_h"}) {
        const SdTable chapters = Table(list);
        for (const auto& [key, row] : chapters) {
            // The row's "monsters" cell is the bare layout name: "c01" leads to
            // Resources/chapter/config/c01.prefab.json.
            const fs::path file =
                kRoot + "Resources/chapter/config/" + row.Get("monsters") + ".prefab.json";
            // A missing layout is recorded and skipped, so one run names all the missing ones, and
            // the empty text Slurp would return never reaches the parser.
            if (!fs::exists(file)) {
                ADD_FAILURE() << list << " chapter " << key << ": no layout " << file.string();
                continue;
            }
            SCOPED_TRACE(file.string());
            LayoutReport rep = CheckLayout(Json::parse(Slurp(file)), ids);
            for (const auto& e : rep.errors) ADD_FAILURE() << e;
            // Table cells are text, so the level count is turned into text too; a cell written
            // "03" would not match 3 levels.
            EXPECT_EQ(std::to_string(rep.levels), row.Get("lvls"));
            ++checked;
        }
    }
    // Without this total, a chapter table that loaded empty would run the loop zero times and the
    // test would pass.
    EXPECT_EQ(checked, 28);  // fourteen chapters in each mode
}

// Builds one level node that is sound by default, so a case can break one thing at a time. Null
// monsters leave the "monsters" node out, while an empty array keeps the node without children;
// the check words these two errors differently.
Json Level(int n, Json monsters, bool gate = true, bool entrance = true) {
    Json lvl = {{"name", std::to_string(n)}, {"children", Json::array()}};
    if (!monsters.is_null()) {
        Json m = Json::array();
        for (auto& name : monsters) m.push_back({{"name", name}});
        lvl["children"].push_back({{"name", "monsters"}, {"children", m}});
    }
    lvl["children"].push_back({{"name", "enterPoint"}});
    lvl["children"].push_back({{"name", "path_arrow"}});
    if (entrance)
        lvl["children"].push_back(
            {{"name", "entrance"},
             {"components",
              {{{"type", "Collider"}, {"isTrigger", true}}, {{"type", "LvlEnterTrigger"}}}}});
    Json cfg = {{"type", "LvlConfig"}};
    if (gate) {
        // The gate node and the path that opens it are added together. The path starts at the
        // level's name, so level 2 refers to "2/gate".
        lvl["children"].push_back({{"name", "gate"}, {"components", {{{"type", "LvlGate"}}}}});
        cfg["LvlCmptOpenGate"] = {std::to_string(n) + "/gate"};
    }
    lvl["components"] = {cfg};
    return lvl;
}
// Always puts LvlsConfig on the root, which is why the "no root config" case writes its root by
// hand.
Json Layout(Json levels) {
    return {{"name", "c"}, {"components", {{{"type", "LvlsConfig"}}}}, {"children", levels}};
}

TEST(LevelLayout, BrokenLayoutsAreReported) {
    LayoutIds ids;
    // Id 1 is a plain monster, 9 a boss and 5 an NPC. The boss id has to be accepted as a monster
    // as well, or each last level holding 9 would be reported as unknown.
    ids.monster = [](int id) { return id == 1 || id == 9; };
    ids.boss = [](int id) { return id == 9; };
    ids.npc = [](int id) { return id == 5; };
    struct Case {
        const char* name;
        Json layout;
        // Part of the expected message, or null when the layout must pass. The good case pads its
        // boss as " 9 ", so spaces round an id have to be accepted.
        const char* error;
    } cases[] = {
        {"good", Layout({Level(1, {"1"}), Level(2, {" 9 "}, false)}), nullptr},
        {"gap", Layout({Level(1, {"1"}), Level(3, {"9"}, false)}), "unreachable"},
        {"no monsters", Layout({Level(1, nullptr), Level(2, {"9"}, false)}), "no \"monsters\""},
        {"empty monsters", Layout({Level(1, Json::array()), Level(2, {"9"}, false)}),
         "holds no placeholder"},
        {"bad placeholder", Layout({Level(1, {"x1"}), Level(2, {"9"}, false)}), "not a monster id"},
        {"unknown monster", Layout({Level(1, {"77"}), Level(2, {"9"}, false)}),
         "not in the monster"},
        {"no boss", Layout({Level(1, {"1"}), Level(2, {"1"}, false)}), "no boss"},
        {"no gate", Layout({Level(1, {"1"}, false), Level(2, {"9"}, false)}), "opens no gate"},
        {"no entrance", Layout({Level(1, {"1"}, true, false), Level(2, {"9"}, false)}),
         "no entrance"},
        {"no root config", Json{{"name", "c"}, {"children", {Level(1, {"9"}, false)}}},
         "no LvlsConfig"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutReport rep = CheckLayout(c.layout, ids);
        if (!c.error) {
            EXPECT_TRUE(rep.ok()) << (rep.errors.empty() ? "" : rep.errors.front());
            continue;
        }
        bool found = false;
        // One fault may raise several errors, so it is enough that one of them holds the wanted
        // text.
        for (auto& e : rep.errors) found |= e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << "wanted \"" << c.error << "\"";
    }
    // A gate reference that points nowhere, and an NPC id not in the table.
    Json l = Layout({Level(1, {"1"}), Level(2, {"9"}, false)});
    // Only the reference changes; level 1 keeps its gate node. The bad path therefore gives two
    // errors, one for the path and one for a level that opens no gate.
    l["children"][0]["components"][0]["LvlCmptOpenGate"] = {"1/nothing"};
    l["children"][1]["children"].push_back({{"name", "npc"}, {"children", {{{"name", "6"}}}}});
    LayoutReport rep = CheckLayout(l, ids);
    // Asserted, not expected, because the lines below index up to errors[2]. They also rely on the
    // order: level 1's two errors come before level 2's NPC.
    ASSERT_EQ(rep.errors.size(), 3u);  // gate missing, so no gate opens; npc 6
    EXPECT_NE(rep.errors[0].find("not found"), std::string::npos);
    EXPECT_NE(rep.errors[2].find("npc 6"), std::string::npos);
}

}  // namespace
}  // namespace qv
