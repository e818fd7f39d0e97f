// The shipped chapters' content beside their layouts, in both language
// folders: every chapter of both modes has music the game synthesises, its
// monsters drop coins and experience, its boss has one bounty naming it, with
// a picture and an ally for each mode, and the hard mode fields monsters at
// least as strong as the normal one's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/resources.h"
#include "shell/tables/csv_reader.h"
#include "support/shipped_tables.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test_support::ShippedTable;
const std::string kRes = std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/";

// The monster ids placed in a chapter layout, by level.
std::vector<std::vector<int>> LayoutMonsters(const std::string& layout) {
    std::ifstream f(kRes + "chapter/config/" + layout + ".prefab.json");
    EXPECT_TRUE(f.good()) << layout;
    std::stringstream s;
    s << f.rdbuf();
    std::vector<std::vector<int>> out;
    const Json j = Json::parse(s.str(), nullptr, false);
    if (!j.is_object() || !j.contains("children")) return out;
    for (const auto& lvl : j["children"]) {
        if (!lvl.contains("children")) continue;
        for (const auto& c : lvl["children"])
            if (c.value("name", "") == "monsters") {
                out.emplace_back();
                for (const auto& m : c["children"])
                    out.back().push_back(std::stoi(m["name"].get<std::string>()));
            }
    }
    return out;
}

float Num(const SdRecord* r, const char* col) {
    return r ? std::stof(r->Get(col)) : 0.f;
}

class ShippedChapters : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedChapters, EachChapterHasMusicDropsAndABounty) {
    const std::string lang = GetParam();
    const SdTable monsters = ShippedTable("monsters", lang), wanted = ShippedTable("wanted", lang);
    const SdTable normal = ShippedTable("chapters", lang), hard = ShippedTable("chapters_h", lang);
    ASSERT_EQ(normal.size(), 14u);
    ASSERT_EQ(hard.size(), 14u);
    std::map<int, int> bounties;  // chapter -> rows
    for (const auto& [sid, row] : wanted) ++bounties[std::stoi(row.Get("chapter"))];
    for (int mode = 0; mode < 2; ++mode) {
        for (const auto& [ch, row] : mode ? hard : normal) {
            SCOPED_TRACE((mode ? "hard " : "normal ") + std::to_string(ch));
            EXPECT_TRUE(fs::exists(std::string(QV_RES_DIR) + "/" + row.Get("music") + ".wav"))
                << row.Get("music");
            const auto levels = LayoutMonsters(row.Get("monsters"));
            ASSERT_EQ(std::to_string(levels.size()), row.Get("lvls"));
            for (const auto& lvl : levels)
                for (int id : lvl) {
                    const SdRecord* m = monsters.Find(id);
                    ASSERT_NE(m, nullptr) << id;
                    EXPECT_GT(Num(m, "drop_coin"), 0) << id;
                    EXPECT_GT(Num(m, "drop_exp"), 0) << id;
                    EXPECT_GT(Num(m, "drop_item_rate"), 0) << id;
                }
            // The last level holds the boss; its bounty is the chapter's one row.
            const SdRecord* boss = monsters.Find(levels.back().front());
            ASSERT_NE(boss, nullptr);
            EXPECT_EQ(boss->Get("isboss"), "1");
            ASSERT_EQ(bounties[ch], 1);
            for (const auto& [sid, b] : wanted) {
                if (std::stoi(b.Get("chapter")) != ch) continue;
                EXPECT_EQ(b.Get("lvl"), normal.Find(ch)->Get("lvls"));
                EXPECT_EQ(b.Get("name"), boss->Get("name"));
                EXPECT_TRUE(fs::exists(kRes + b.Get("icon") + ".sprite.json")) << b.Get("icon");
                for (const char* col : {"bossid", "bossid2", "bossid3"}) {
                    const SdRecord* ally = monsters.Find(std::stoi(b.Get(col)));
                    ASSERT_NE(ally, nullptr) << col;
                    EXPECT_EQ(ally->Get("isboss"), "0") << col;  // an ally carries no boss bar
                }
            }
        }
    }
}

TEST_P(ShippedChapters, HardMonstersAreNoWeakerThanNormalOnes) {
    // Level by level the hard layout has at least as many monsters, and the
    // strongest kinds of a hard chapter have no less life and attack.
    const std::string lang = GetParam();
    const SdTable monsters = ShippedTable("monsters", lang);
    const SdTable normal = ShippedTable("chapters", lang), hard = ShippedTable("chapters_h", lang);
    for (const auto& [ch, row] : normal) {
        SCOPED_TRACE(ch);
        const auto n = LayoutMonsters(row.Get("monsters"));
        const auto h = LayoutMonsters(hard.Find(ch)->Get("monsters"));
        ASSERT_EQ(n.size(), h.size());
        for (size_t i = 0; i < n.size(); ++i)
            EXPECT_GE(h[i].size(), n[i].size()) << "level " << i + 1;
        const SdRecord* nb = monsters.Find(n.back().front());
        const SdRecord* hb = monsters.Find(h.back().front());
        EXPECT_GE(Num(hb, "hp"), Num(nb, "hp"));
        EXPECT_GE(Num(hb, "atk"), Num(nb, "atk"));
    }
}

TEST(ShippedChapters, MonsterRowsAreTheSameInBothLanguages) {
    const SdTable zh = ShippedTable("monsters", ""), en = ShippedTable("monsters", "english/");
    ASSERT_EQ(zh.size(), en.size());
    for (const auto& [id, row] : en) {
        const SdRecord* other = zh.Find(id);
        ASSERT_NE(other, nullptr) << id;
        for (const char* col :
             {"hp", "atk", "drop_coin", "drop_exp", "isboss", "skill1", "resname"})
            EXPECT_EQ(row.Get(col), other->Get(col)) << id << " " << col;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedChapters, ::testing::Values("", "english/"));

}  // namespace
}  // namespace qv
