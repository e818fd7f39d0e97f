// Buffs on units and the ground: refresh versus replace, exact speed undo,
// damage ticks, one ground buff per cell, overlapping ice, the buff table.
#include "combat/buffs/buff.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "actions_test_skills.h"
#include "actor_fixture.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actions/act_iced.h"
#include "platform/core/resources.h"
#include "shell/tables/csv_reader.h"
#include "support/shipped_tables.h"

namespace qv {
namespace {

using combat_test::Errors;
using combat_test::World;

// Makes a buff row in code. The hit chance is 1, so with the scripted draw of 0.5 a buff is
// refused for its chance only where a test lowers hitp.
BuffSD Row(int id, int type, int ltype, float life, float arg1 = 0, float aff_i = 0) {
    BuffSD b;
    b.id = id;
    b.type = type;
    b.ltype = ltype;
    b.life = life;
    b.arg1 = arg1;
    b.aff_i = aff_i;
    b.hitp = 1;
    return b;
}

// The buff table outlives the world: live buffs point at its rows until the
// engine has destroyed their units.
struct BuffTable {
    // Cleared at both ends because the table is static: rows from an earlier test must not be
    // found here, nor these rows later.
    BuffTable() { BuffSD::all.clear(); }
    ~BuffTable() { BuffSD::all.clear(); }
};

// The order of the bases matters. They are destroyed in reverse, so World takes down the engine
// and its units first, and only then does BuffTable clear the rows their buffs point at.
struct BuffWorld : BuffTable, World {
    BuffWorld() {
        // Every random draw is 0.5, which makes the chance rolls repeatable.
        rnd::SetSource([] { return 0.5f; });
    }
    ~BuffWorld() { rnd::SetSource(nullptr); }
    // Returns the address of the row inside the table, not of the argument. Putting the same id
    // again overwrites that row in place.
    const BuffSD* Put(BuffSD b) { return &(BuffSD::all[b.id] = b); }
};

// A layer holds one buff. Adding the same id restarts the life of the buff already there, while
// another id in that layer ends the old buff and makes a new one.
TEST(Buff, SameIdRefreshesItsLifeAndAnotherIdOfTheLayerReplacesIt) {
    BuffWorld w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    World::Base(m, AAttri::mspeed, 4);
    const BuffSD* slow = w.Put(Row(1, BuffSD::type_speed, 3, 1, 0.5f));
    const BuffSD* slower = w.Put(Row(2, BuffSD::type_speed, 3, 1, 0.25f));
    BuffList& bl = BuffList::Of(*m);
    Buff* first = bl.Add({m, 0}, slow);
    w.Seconds(0.8f);
    EXPECT_EQ(bl.Add({m, 0}, slow), first);  // refreshed in place
    // Still 4 x 0.5 = 2. A refresh that applied the slow again would give 1.
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::mspeed), 2);
    // 1.4 s after the first add. The original life ended at 1 s, but the refresh at 0.8 s moved
    // the end to 1.8 s.
    w.Seconds(0.6f);  // past the first life, within the restarted one
    EXPECT_EQ(bl.Get(3), first);
    EXPECT_EQ(bl.Count(), 1);

    // The old slow is undone before the new one applies: 4 x 0.25, not 2 x 0.25.
    Buff* second = bl.Add({m, 0}, slower);
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::mspeed), 1);
    w.Seconds(1.1f);
    EXPECT_EQ(bl.Get(3), nullptr);
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::mspeed), 4);
}

// The slow takes 2 from a speed of 4 and the perk then makes it 3.5. Ending the slow gives back
// those 2, for 5.5. Restoring the saved 4 would lose the perk, and dividing by 0.5 would give 7.
TEST(Buff, SpeedUndoTakesBackItsOwnChangeAfterOtherChanges) {
    BuffWorld w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    World::Base(m, AAttri::mspeed, 4);
    BuffList::Of(*m).Add({m, 0}, w.Put(Row(1, BuffSD::type_speed, 3, 1, 0.5f)));
    m->mCurAttri.shiftv(AAttri::mspeed, 1.5f);  // a perk meanwhile
    w.Seconds(1.1f);
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::mspeed), 5.5f);
}

TEST(Buff, PoisonTicksAtOnceThenEveryIntervalThroughTheDamageRule) {
    BuffWorld w;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, 100, 100);
    Actor* m = w.Unit("m", Vec3(2, 0, 0), Actor::team_monster, 1000);
    // With an attack of 100, the factor -0.5 makes each tick cost 50. The last argument is the
    // interval of 1 s, and the life of 3.5 s leaves room for four ticks.
    BuffList::Of(*m).Add({hero, 0}, w.Put(Row(1, BuffSD::type_hp, 1, 3.5f, -0.5f, 1)));
    std::vector<float> hp;
    float at = 0;
    for (float t : {0.5f, 1.5f, 2.5f, 3.6f, 4.6f}) {  // between the ticks
        // Seconds advances by a span, so the time already run is subtracted from the wanted
        // moment.
        w.Seconds(t - at);
        at = t;
        hp.push_back(m->mCurAttri.getv(AAttri::hp));
    }
    // Ticks at 0, 1, 2 and 3 s of 50 each (half the source's hit); gone at 3.5.
    EXPECT_EQ(hp, (std::vector<float>{950, 900, 850, 800, 800}));
    EXPECT_EQ(BuffList::Of(*m).Count(), 0);

    // A tick is a hit: it can miss.
    World::Base(m, AAttri::miss, 1);
    BuffList::Of(*m).Add({hero, 0}, BuffSD::safeget(1));
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::hp), 800);
}

// Add returns null when the chance roll fails, when the id has no row and when the unit is dead.
TEST(Buff, HitChanceAndBadRowsGiveNoBuff) {
    BuffWorld w;
    Errors errors;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    BuffSD r = Row(1, BuffSD::type_wd, 2, 1);
    r.hitp = 0.5f;  // the scripted draw is 0.5: at least hitp misses
    EXPECT_EQ(BuffList::Of(*m).Add({m, 0}, w.Put(r)), nullptr);
    // The draw must be below hitp: 0.5 is not below 0.5, but it is below 0.51.
    r.hitp = 0.51f;
    EXPECT_NE(BuffList::Of(*m).Add({m, 0}, w.Put(r)), nullptr);
    EXPECT_GT(m->mCurAttri.getv(AAttri::wd), 0.1f);
    EXPECT_EQ(BuffList::Of(*m).Add({m, 0}, 999), nullptr);  // no such row

    m->EnterAction<ActDeath>();
    // A new id in an unused layer with a full hit chance, so that death is the only reason left to
    // refuse it.
    EXPECT_EQ(BuffList::Of(*m).Add({m, 0}, w.Put(Row(3, BuffSD::type_wd, 5, 1))), nullptr);
}

TEST(Buff, TwoIceBuffsHoldTheUnitUntilTheLastEnds) {
    BuffWorld w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    combat_test::GiveFakeSkill(m, 1);
    m->EnterAction<ActAutoAtk>();
    BuffList& bl = BuffList::Of(*m);
    // The two rows use layers 4 and 9 so that they stand side by side. In one layer the second
    // would replace the first and nothing would overlap.
    bl.Add({m, 0}, w.Put(Row(1, BuffSD::type_ice, 4, 1)));
    bl.Add({m, 0}, w.Put(Row(2, BuffSD::type_ice, 9, 2)));
    EXPECT_EQ(m->curAction.get(), m->GetComponent<ActIced>());
    EXPECT_FALSE(m->mCanPlayAni);
    w.Seconds(1.1f);
    EXPECT_EQ(m->curAction.get(), m->GetComponent<ActIced>());  // the second still holds
    EXPECT_FALSE(m->mCanPlayAni);
    // 2.1 s in all, past the second buff's 2 s. Only now does the unit return to its fighting
    // action and may play animations again.
    w.Seconds(1.0f);
    EXPECT_EQ(m->curAction.get(), m->GetComponent<ActAutoAtk>());
    EXPECT_TRUE(m->mCanPlayAni);
    EXPECT_EQ(bl.IceCount(), 0);
}

TEST(Buff, OneGroundBuffPerCellAndKindsThatNeedAUnit) {
    BuffWorld w;
    Errors errors;
    const auto root =
        std::filesystem::temp_directory_path() / ("qv_buff_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Prefabs/eff/skill");
    // The smallest template the effect needs. The stream is a temporary, so the file is written
    // and closed by the end of this statement, before anything loads it.
    std::ofstream(root / "Prefabs/eff/skill/gb_test.prefab.json") << R"({"name": "gb_test"})";
    Resources::Get().SetRoots({root.string()});
    BuffSD g = Row(1, BuffSD::type_area_hp, 0, 1, 1.0f, 0.5f);
    g.eff = std::string(BuffSD::kEffRoot) + "gb_test";
    const BuffSD* row = w.Put(g);
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero);
    // The list covers every buff in the process, so the checks compare against its size here
    // rather than against zero.
    const size_t existed = Buff::Existing().size();
    // Positions are reduced to cells: x 0.21 and 0.31 share one, so the second add is refused,
    // while x 0.41 falls in another.
    Buff* first = GroundBuffMgr::Add({hero, 0}, row, Vec3(0.21f, 0, 0.05f));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GroundBuffMgr::Add({hero, 0}, row, Vec3(0.31f, 0, 0.15f)), nullptr);  // same cell
    Buff* second = GroundBuffMgr::Add({hero, 0}, row, Vec3(0.41f, 0, 0.05f));
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(GroundBuffMgr::Count(), 2u);
    // Every buff there is, in the list of them until its object goes.
    const auto& all = Buff::Existing();
    EXPECT_EQ(all.size(), existed + 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), first), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), second), 1);
    w.Seconds(1.1f);
    EXPECT_EQ(GroundBuffMgr::Count(), 0u);  // cells freed when the buffs end
    EXPECT_EQ(Buff::Existing().size(), existed);
    // The position that was taken earlier accepts a buff again once its cell is free.
    EXPECT_NE(GroundBuffMgr::Add({hero, 0}, row, Vec3(0.21f, 0, 0.05f)), nullptr);

    g = Row(2, BuffSD::type_speed, 0, 5, 0.5f);
    g.eff = std::string(BuffSD::kEffRoot) + "gb_test";
    // A speed buff needs a unit to act on. On the ground it is still created and returned, but it
    // logs an error and is gone within 0.2 s despite its life of 5 s.
    Buff* bad = GroundBuffMgr::Add({hero, 0}, w.Put(g), Vec3(5, 0, 5));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(errors.Has("buff type error"));
    w.Seconds(0.2f);
    EXPECT_EQ(GroundBuffMgr::Get(GroundBuffMgr::CellKey(Vec3(5, 0, 5))), nullptr);
    Resources::Get().SetRoots({});
    std::filesystem::remove_all(root);
}

SdTable LoadCsv(const std::string& lang) {
    return test_support::ShippedTable("buff", lang);
}

TEST(BuffTable, ShippedRowsReadAndBadLayersOrTicksAreRejected) {
    for (const char* lang : {"", "english/"}) {
        SdTable t = LoadCsv(lang);
        ASSERT_GT(t.size(), 5u) << lang;
        // A result of 0 together with as many rows as the source table shows that no shipped row
        // was turned away.
        EXPECT_EQ(BuffSD::read(t), 0) << lang;
        EXPECT_EQ(BuffSD::all.size(), t.size()) << lang;
    }
    struct Case {
        const char* ltype;
        const char* type;
        const char* aff_i;
        bool ok;
    };
    // Layers 0 and 29 are the accepted ends of the range, and 30 and -1 lie just outside it. Types
    // 2 and 6 are refused when aff_i is 0 or blank.
    for (const Case& c :
         {Case{"0", "1", "", true}, Case{"29", "2", "1", true}, Case{"30", "1", "", false},
          Case{"-1", "1", "", false}, Case{"3", "2", "0", false}, Case{"3", "6", "", false}}) {
        SdRecord r;
        r.Set("type", c.type);
        r.Set("ltype", c.ltype);
        r.Set("aff_i", c.aff_i);
        BuffSD b;
        std::string err;
        EXPECT_EQ(BuffSD::readRow(7, r, b, err), c.ok) << c.ltype << " " << c.type << " " << err;
    }
    Errors errors;
    SdRecord cell;
    cell.Set("buff", "424242");
    // An id without a row gives null and a logged error naming it. The cell "0" further down gives
    // null too.
    EXPECT_EQ(BuffSD::parser(cell, "buff"), nullptr);
    EXPECT_TRUE(errors.Has("buff id error id=424242"));
    cell.Set("buff", "0");
    EXPECT_EQ(BuffSD::parser(cell, "buff"), nullptr);
    // This test does not use BuffWorld, so it has to empty the shared table itself.
    BuffSD::all.clear();
}

}  // namespace
}  // namespace qv
