// Units from table rows: attribute and skill columns, the failures that are
// logged, and every unit row of the shipped tables with its template.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "actor_fixture.h"
#include "combat/actor/actor_sd.h"
#include "combat/register_combat.h"
#include "platform/anim/animation.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_components.h"
#include "shell/tables/csv_reader.h"
#include "support/error_log.h"
#include "support/shipped_tables.h"

namespace qv {
namespace {

using combat_test::Errors;
using combat_test::World;

// Builds a table row from column and text pairs. Cells stay text, as in a CSV file, so a test can
// also pass a cell that does not parse.
SdRecord Row(std::initializer_list<std::pair<const char*, const char*>> cells) {
    SdRecord r;
    for (auto& [k, v] : cells) r.Set(k, v);
    return r;
}

// A skill list that knows only ids below 9000.
struct KnownSkills : ActorSkillList {
    // The id is tested first, so 9999 is refused without reaching the real list, while 2101 is
    // attached as usual. The false result is what makes an id count as unknown.
    bool Attach(Actor& a, int id) override { return id < 9000 && ActorSkillList::Attach(a, id); }
};

// Makes the bare object a unit is built on. Either component can be left out to provoke the
// matching failure.
GameObject* Body(World& w, bool withActor = true, bool withCollider = true) {
    GameObject* go = w.engine.Create("unit");
    if (withCollider) go->AddComponent<Collider>();
    if (withActor) go->AddComponent<Actor>();
    return go;
}

// Runs createActor over rows that differ only in their skill cells. A bad or unknown skill is
// logged and skipped, and the unit is still built with its other columns and the remaining skills.
TEST(ActorCreate, ColumnsFillBothBlocksAndSkills) {
    World w;
    struct MakeKnown : SkillListMaker {
        std::unique_ptr<ActorSkillList> Make() override { return std::make_unique<KnownSkills>(); }
    } known;
    // The seam makes new units use KnownSkills for the length of this test. It is declared after
    // the maker it points to, so it is destroyed first and never outlives it.
    ScopedSeam<SkillListMaker> provided(&known);
    struct Case {
        const char* what;
        SdRecord row;
        std::vector<int> skills;
        // Expected default skill index. It is the last attached skill: 1 for two skills, 0 for
        // one, and -1 when there are none.
        int def;
        bool logged;
    } cases[] = {
        {"skill 0 is none",
         Row({{"hp", "150"}, {"atk", "30"}, {"skill1", "0"}, {"skill2", ""}}),
         {},
         -1,
         false},
        {"two skills in column order",
         Row({{"hp", "150"}, {"atk", "30"}, {"skill1", "2101"}, {"skill2", "2105"}}),
         {2101, 2105},
         1,
         false},
        {"unknown skill skipped",
         Row({{"hp", "150"}, {"atk", "30"}, {"skill1", "9999"}, {"skill2", "2102"}}),
         {2102},
         0,
         true},
        {"bad skill cell skipped",
         Row({{"hp", "150"}, {"atk", "30"}, {"skill1", "x1"}, {"skill2", "2102"}}),
         {2102},
         0,
         true},
    };
    for (auto& c : cases) {
        // A new capture for each row, so an error logged by one case cannot count for the next.
        Errors errors;
        Actor* a = ActorSD::createActor(Body(w), c.row, 0, nullptr);
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_FLOAT_EQ(a->mBaseAttri.getv(AAttri::hp), 150) << c.what;
        EXPECT_FLOAT_EQ(a->mCurAttri.getv(AAttri::hp), 150) << c.what;
        EXPECT_FLOAT_EQ(a->mCurAttri.getv(AAttri::hpmax), 150) << c.what;  // derived
        EXPECT_FLOAT_EQ(a->mCurAttri.getv(AAttri::atk), 30) << c.what;
        // Read back by index, since the order of the skills matters as well as which ones were
        // attached.
        std::vector<int> ids;
        for (int i = 0; i < a->skills->Count(); ++i) ids.push_back(a->skills->SkillId(i));
        EXPECT_EQ(ids, c.skills) << c.what;
        EXPECT_EQ(a->skills->defIndex(), c.def) << c.what;
        // Checked both ways: a bad row must log something, and a good row, including one with
        // skill 0 or an empty cell, must log nothing.
        EXPECT_EQ(!errors.lines.empty(), c.logged) << c.what;
    }
}

// Columns that do not go through the attribute blocks land on the unit or its skill list, pairs
// such as "1.5,3" become vectors, and the unit takes the position and heading of the given
// transform. One unreadable number does not stop the rest.
TEST(ActorCreate, PlainColumnsAndPlacement) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    World w;
    GameObject* spot = w.engine.Create("spot");
    spot->transform().setPosition(Vec3(3, 0, 4));
    spot->transform().setEulerAngles(Vec3(0, 90, 0));
    Actor* a = ActorSD::createActor(Body(w),
                                    Row({{"hp", "10"},
                                         {"hitback", "6"},
                                         {"bodysize", "2"},
                                         {"isboss", "1"},
                                         {"rwd", "1.5,3"},
                                         {"rwt", "0.8,1.6"},
                                         {"name", "Thing"},
                                         {"mspeed", "bad"}}),
                                    0, &spot->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->skills->hitback, 6);
    EXPECT_EQ(a->bsize, 2);
    EXPECT_TRUE(a->isboss);
    EXPECT_EQ(a->FireRandomWalkDistPer, Vec2(1.5f, 3));
    EXPECT_EQ(a->FireRandomWalkTime, Vec2(0.8f, 1.6f));
    EXPECT_NEAR(a->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(a->mCurAttri.getv(AAttri::mspeed), 0);  // the bad cell is skipped
    EXPECT_TRUE(logged.Has("column mspeed is not a number"));
}

// The two missing parts are treated differently. Without an Actor there is nothing to return, so
// the result is null; without a collider the unit is still made, with a body size of 1 on each
// axis, and the problem is logged.
TEST(ActorCreate, MissingActorOrColliderIsLogged) {
    World w;
    {
        Errors errors;
        EXPECT_EQ(ActorSD::createActor(Body(w, false), Row({{"hp", "1"}}), 0, nullptr), nullptr);
        EXPECT_TRUE(errors.Has("Actor component not found!"));
    }
    {
        Errors errors;
        Actor* a = ActorSD::createActor(Body(w, true, false), Row({{"hp", "1"}}), 0, nullptr);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(errors.Has("actor has no collider attached"));
        EXPECT_EQ(a->bodysize.size, Vec3(1));
    }
}

// A failed creation returns null and leaves no object in the engine, whether the row names a
// template that cannot be loaded or the row itself is absent.
TEST(ActorCreate, MissingTemplateLeavesNothing) {
    World w;
    SdTable t;
    t.Set(7, Row({{"resname", "actor/monster/no_such_thing"}, {"hp", "5"}}));
    Errors errors;
    // Taken before the attempts, so that a half-built object left behind would show as a higher
    // count.
    size_t before = w.engine.ObjectCount();
    EXPECT_EQ(ActorSD::createActor(t, 7, nullptr, -1), nullptr);
    EXPECT_TRUE(errors.Has("load actor res failed:actor/monster/no_such_thing"));
    EXPECT_EQ(ActorSD::createActor(t, 8, nullptr, -1), nullptr);  // no row
    EXPECT_EQ(w.engine.ObjectCount(), before);
    EXPECT_EQ(MonsterSD::createActor("12x", nullptr, 1), nullptr);
}

// `name` with its ".csv": the shipped English table.
SdTable LoadCsv(const std::string& name) {
    // Cuts the last four characters, so "monsters.csv" asks for "monsters". The name must
    // therefore end in its extension.
    return test_support::ShippedTable(name.substr(0, name.size() - 4));
}

// Every unit row of the shipped tables builds from its template, with a
// collider, the clips the actions play and no error.
TEST(ActorCreate, ShippedUnitsBuildFromTheirTemplates) {
    World w;
    // Registration and the resource root come before the first unit, because the units below are
    // built from templates loaded from under that root.
    RegisterEngineComponents();
    RegisterCombatComponents();
    Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources"});
    MonsterSD::table = LoadCsv("monsters.csv");
    HeroSD::table = LoadCsv("hero.csv");
    // With an empty table the loop below would pass without checking a single unit.
    ASSERT_FALSE(MonsterSD::table.empty());
    // One capture spans both loops, so an error from any monster or hero row fails the check at
    // the end.
    Errors errors;
    for (const auto& [id, row] : MonsterSD::table) {
        Actor* a = MonsterSD::createActor(id, nullptr, Actor::team_monster);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_NE(a->GetComponent<CharacterController>(), nullptr) << id;
        // An assertion rather than an expectation, because the next line goes through this
        // pointer.
        ASSERT_TRUE(a->ani) << id;
        EXPECT_TRUE(a->ani->HasClip("idle") && a->ani->HasClip("run")) << id;
        EXPECT_GT(a->mCurAttri.getv(AAttri::hpmax), 0) << id;
        EXPECT_GT(a->skills->Count(), 0) << id;
        EXPECT_EQ(a->isboss, row.Get("isboss") == "1") << id;
        if (a->isboss) {
            EXPECT_GT(a->bodyHalfSize.y, 1.f) << id;  // bosses stand taller
        }
    }
    for (const auto& [id, row] : HeroSD::table) {
        // Creating a hero also makes it the current hero, so each row's unit replaces the one
        // before it in Actor::Hero().
        Actor* h = CreateHeroFromProfile(id, nullptr);
        ASSERT_NE(h, nullptr) << id;
        EXPECT_EQ(Actor::Hero(), h);
        EXPECT_EQ(h->team(), Actor::team_hero);
        EXPECT_EQ(h->gameObject()->layer(), 9);
        ASSERT_FALSE(h->apoints.MultiShootConfig.empty());
        // Samples one fire point from each of the front, back and right groups of the first
        // configuration, enough to show that the template's references were resolved.
        const auto& fp = h->apoints.MultiShootConfig[0];
        EXPECT_TRUE(fp.fowrard.firePoint1 && fp.back.firePoint3[2] &&
                    fp.horizontal.right.firePoint2[1]);
        // Only the last skill starts active: with three skills, indexes 0 and 1 are off and 2 is
        // on, since 2 + 1 equals the count.
        for (int i = 0; i < h->skills->Count(); ++i)
            EXPECT_EQ(h->skills->IsActive(i), i + 1 == h->skills->Count()) << i;
        EXPECT_TRUE(h->HasDieAni);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
    // The resource roots are shared by the whole process, so they are emptied again for the tests
    // that follow.
    Resources::Get().SetRoots({});
}

}  // namespace
}  // namespace qv
