// The skill table readers: the game's own tables in both languages, and the
// malformed tables that stop loading.
#include <filesystem>
#include <set>

#include "combat/buffs/buff_sd.h"
#include "platform/core/resources.h"
#include "skill_fixture.h"

namespace qv {
namespace {

using skills_test::Errors;
using skills_test::World;

// The name carries its folder, so "db/buff" reads Assets/Game/Config/db/buff.csv from the source
// tree. An unreadable file fails the test and yields an empty table instead of dereferencing
// missing bytes.
SdTable ReadCsv(const std::string& file) {
    auto bytes = ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Assets/Game/Config/" + file + ".csv");
    EXPECT_TRUE(bytes) << file;
    if (!bytes) return {};
    return CSVReader::ExplainString(std::string(bytes->begin(), bytes->end()), nullptr, file);
}

// Gives the number of entries a reader should have produced from a family of columns. Both an
// empty cell and "0" mean no entry, so cells of "12", "0" and "" count as 1.
int CellsStarting(const SdRecord& r, std::string_view prefix) {
    int n = 0;
    for (const auto& [col, cell] : r)
        if (std::string_view(col).starts_with(prefix) && !cell.empty() && cell != "0") ++n;
    return n;
}

// The parameter is the folder prefix of one language's tables.
class GameTables : public ::testing::TestWithParam<const char*> {};

TEST_P(GameTables, EveryCellTheReadersUseResolves) {
    const std::string dir = GetParam();
    World w;
    Errors errors;
    // Each table is read after the one it refers to: affects name buffs, and monster skills name
    // affects. In another order valid ids would look unknown and be dropped.
    BuffSD::read(ReadCsv(dir + "buff"));
    const SdTable affects = ReadCsv(dir + "saffect"), skills = ReadCsv(dir + "mskills"),
                  perks = ReadCsv(dir + "skills");
    ASSERT_NO_THROW(SkillHitAffectSD::read(affects));
    ASSERT_NO_THROW(MSkillSD::read(skills));
    ASSERT_NO_THROW(SkillSD::read(perks));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

    // An effect name that is filled in but did not load leaves the field empty, which shows up
    // here as a mismatch with its cell.
    for (const auto& [id, r] : affects) {
        auto sd = SkillHitAffectSD::safeget(id);
        for (auto [col, got] :
             {std::pair{"hurt_eff", &sd->hurt_eff}, {"eff", &sd->eff}, {"cfly_eff", &sd->cfly_eff}})
            EXPECT_EQ(r.Get(col).empty(), got->empty()) << "saffect " << id << " " << col;
    }
    // Only these kinds are attached to a unit below. Rows of other kinds get the cell checks and
    // are then skipped.
    const std::set<std::string> mine = {"shoot", "fanshoot", "mshoot", "rfs", "laser"};
    for (const auto& [id, r] : skills) {
        auto sd = MSkillSD::safeget(id);
        // The reader skips bad cells instead of failing, so a lost reference shows only as a
        // smaller count than the table has.
        EXPECT_EQ(int(sd->HitAffect.size()), CellsStarting(r, "ha_")) << "mskills " << id;
        EXPECT_EQ(int(sd->AtkDieAffect.size()), CellsStarting(r, "hda_")) << "mskills " << id;
        EXPECT_EQ(r.Get("yj_tx").empty(), sd->yj_tx.empty()) << "mskills " << id;
        EXPECT_EQ(sd->atkEffs.size(), r.Get("atk_e1").empty() ? 0u : 1u) << "mskills " << id;
        if (!mine.count(sd->ctype)) continue;
        ASSERT_NE(sd->data, nullptr) << "mskills " << id;
        // A kind's template resolves: attach it to a unit and look.
        Actor* u = w.Unit("u" + std::to_string(id), Vec3(0), Actor::team_monster, {id});
        Skill* s = World::SkillOf(u);
        ASSERT_NE(s, nullptr) << "mskills " << id;
        // Each kind keeps its template in its own data type, hence the casts. The name stays empty
        // when the template is missing and also when the skill is none of these classes, so either
        // case fails.
        std::string tpl;
        if (auto* k = dynamic_cast<SkillShoot*>(s)) tpl = k->pdata()->bulletEff;
        if (auto* k = dynamic_cast<SkillFanShoot*>(s)) tpl = k->pdata()->bulletEff;
        if (auto* k = dynamic_cast<SkillMultiShoot*>(s)) tpl = k->pdata()->bulletEff;
        if (auto* k = dynamic_cast<SkillRichFanShoot*>(s)) tpl = k->pdata()->bulletEff;
        if (auto* k = dynamic_cast<SkillLaser*>(s)) tpl = k->pdata()->laserEff;
        EXPECT_FALSE(tpl.empty()) << "mskills " << id;
    }
    for (const auto& [id, r] : perks) {
        auto sd = SkillSD::safeget(id);
        EXPECT_EQ(int(sd->ams.size()), CellsStarting(r, "am")) << "skills " << id;
        EXPECT_EQ(int(sd->ads.size()), CellsStarting(r, "ad")) << "skills " << id;
        EXPECT_FALSE(sd->showeff.empty()) << "skills " << id;
    }
    // The buff table is static and would otherwise carry over into the next language or test.
    BuffSD::all.clear();
}

// The prefix is joined directly to the table name, so the trailing slash is required.
INSTANTIATE_TEST_SUITE_P(Languages, GameTables, ::testing::Values("db/", "db/english/"));

// Every effect and projectile template builds, wakes and plays out cleanly.
TEST(SkillTemplates, AllBuildAndRun) {
    World w;
    Errors errors;
    const std::string dir = std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/Prefabs/eff/skill";
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        const std::string ext = ".prefab.json";
        // The suffix has two parts, so path::extension() would give only ".json".
        // "slash_claw.prefab.json" is cut to "slash_claw" and loaded as "eff/skill/slash_claw".
        if (!name.ends_with(ext)) continue;
        name.resize(name.size() - ext.size());
        auto tpl = LoadSkillTemplate("eff/skill/" + name);
        ASSERT_NE(tpl, nullptr) << name;
        GameObject* go = w.engine.Instantiate(*tpl);
        ASSERT_NE(go, nullptr) << name;
        ++n;
    }
    // Guards against a pass with nothing tested, should the folder or the name filter stop
    // matching.
    EXPECT_GT(n, 40);
    w.Frames(300);
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

TEST(SkillTables, MalformedTablesStopLoading) {
    World w;
    const std::string head = skills_test::kMskillsHead;
    const char* bad[] = {
        "1,x,probe,,0,,,sometimes,,20,,,0,,,,,,,,,\n",  // ttype outside the five names
    };
    for (const char* row : bad) EXPECT_THROW(World::Skills(row), TableError) << row;
    // Without a "ctype" or "ttype" column.
    EXPECT_THROW(MSkillSD::read(CSVReader::ExplainString("id,name,ttype\nc\nc\n1,x,def\n")),
                 TableError);
    // The mirror case: ctype is there and ttype is missing. Lines two and three of a table are
    // header rows, so the data starts on the fourth line.
    EXPECT_THROW(MSkillSD::read(CSVReader::ExplainString("id,name,ctype\nc\nc\n1,x,probe\n")),
                 TableError);
    // A cast effect that loads needs its anchor column.
    EXPECT_THROW(MSkillSD::read(CSVReader::ExplainString(
                     "id,ctype,ttype,atk_e1\nc\nc\n1,probe,def,slash_claw\n")),
                 TableError);
    // The same effect with its anchor: manualDel follows the template's own timer.
    MSkillSD::read(
        CSVReader::ExplainString("id,ctype,ttype,atk_e1,atk_e1p,atk_e1f,atk_e2,atk_e2p\nc\nc\n"
                                 "1,probe,def,slash_claw,2,1,yj_laser,0\n"));
    auto sd = MSkillSD::safeget(1);
    // Stops here on a wrong count, since the lines below index both effects.
    ASSERT_EQ(sd->atkEffs.size(), 2u);
    EXPECT_EQ(sd->atkEffs[0].pos, 2);
    EXPECT_TRUE(sd->atkEffs[0].forwardTarget);
    // The two effects are chosen to differ: slash_claw gives false and yj_laser true, so both
    // outcomes are covered.
    EXPECT_FALSE(sd->atkEffs[0].manualDel);
    EXPECT_TRUE(sd->atkEffs[1].manualDel);
}

TEST(SkillTables, BadCellsAreSkippedNotFatal) {
    World w;
    Errors errors;
    // Row 1 names an effect that does not exist and row 2 a buff that does not exist. Both rows
    // still load, with only the bad field left empty or 0. They come before the skills, which
    // refer to them by id.
    World::Affects("1,hit,no_such_effect,1,1,,,,0,0,0,,,\n2,buffed,,1,0,,,,0,999,0,,,\n");
    EXPECT_TRUE(SkillHitAffectSD::safeget(1)->hurt_eff.empty());
    EXPECT_EQ(SkillHitAffectSD::safeget(2)->buff, 0);
    EXPECT_TRUE(errors.Has("buff id error id=999"));
    // An unknown kind in row 3 does not stop loading, unlike an unknown ttype. It is reported only
    // when the row is attached to a unit.
    World::Skills(
        "1,x,probe,,0,,,def,,20,,,0,,,1x,77,,,,,\n2,y,laser,,0,,,def,,20,,,0,,,2,1,,,,,\n"
        "3,z,no_such_kind,,0,,,def,,20,,,0,,,,,,,,,\n");
    EXPECT_TRUE(MSkillSD::safeget(1)->HitAffect.empty());     // "1x" is not a whole number
    EXPECT_TRUE(MSkillSD::safeget(1)->AtkDieAffect.empty());  // no row 77
    // Attaching a row without its kind, or an unknown row, fails and is logged;
    // the unit keeps the skills that attach.
    Actor* u = w.Unit("u", Vec3(0), Actor::team_monster, {3, 404, 1});
    // Of the three ids only 1 attaches, and it sits at index 0, so failed rows leave no gap in the
    // list.
    EXPECT_EQ(u->skills->Count(), 1);
    EXPECT_EQ(u->skills->SkillId(0), 1);
    EXPECT_TRUE(errors.Has("no kind"));
    EXPECT_TRUE(errors.Has("no monster skill row 404"));
}

}  // namespace
}  // namespace qv
