// The summoner kind: where the summoned units appear, how they count toward
// the level's monster count (reserved at the cast, given back for every spot
// not filled, for a cast cut short and for a summoner destroyed mid-way), and
// their life time.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor_sd.h"
#include "combat/register_combat.h"
#include "platform/nav/nav_components.h"
#include "platform/nav/scripted_navigation.h"
#include "skill_fixture.h"
#include "skills/summon/register_summon.h"
#include "skills/summon/skill_summoner.h"
#include "support/fake_combat_run.h"

namespace qv {
namespace {

using skills_test::World;

// Summoned monster: no speed, no reach, a probe skill; 1101 has no template.
const char* kMonsters =
    "id,name,resname,hp,atk,mspeed,atksd,atk_d,ra_d,drop_coin,skill1\n"
    "int,string,res,float,float,float,float,float,float,int,mskill\n"
    "c,c,c,c,c,c,c,c,c,c,c\n"
    "1100,Sprout,actor/monster/thornling,50,5,0,1,0.5,0.5,3,9100\n"
    "1101,Ghost,actor/monster/no_such_model,50,5,0,1,0.5,0.5,3,9100\n";

// A world with scripted navigation and a fake level, in which the tests can follow a summoner's
// bookkeeping. The hooks write into count, passed and dropped, Cast() writes into results, and
// Summoned() reads the units from the team list.
struct SummonWorld : World {
    ScriptedNavigation navq;
    // Declared after navq because it holds a pointer to it: members are destroyed in reverse
    // order, so nav goes first.
    NavSystem nav{engine, &navq};
    test_support::FakeCombatRun run;
    int count = 0;  // the level's monster count
    std::vector<int> passed;
    std::vector<std::string> dropped;
    std::vector<int> results;  // cast completions

    SummonWorld() {
        RegisterCombatComponents();
        RegisterSummonKinds();
        MonsterSD::table = CSVReader::ExplainString(kMonsters);
        // The hooks capture this, so a SummonWorld must stay where it was built. This one returns
        // the new total, as the caller needs it to see the count reach zero.
        run.addMonsterCount = [this](int d) { return count += d; };
        run.passLvl = [this](int o) { passed.push_back(o); };
        run.fireing = [] { return true; };
        run.rollDrops = [this](Actor& a) { dropped.push_back(a.gameObject()->name()); };
    }
    // The monster table is static and outlives the world, so it is emptied for the tests that
    // follow.
    ~SummonWorld() { MonsterSD::table = {}; }

    // Summon row 9001: monster, count, life, dist, gab, bornPos; fires at 0.5 s.
    static void Row(int monster, int n, float life, float dist, float gab, int bornPos) {
        // Row 9100 is the probe skill that the monsters name as skill1, so it has to be loaded
        // along with the summoner's row 9001.
        Skills(
            "9100,Probe,probe,,0,,,def,,20,,,0,,,,,,,,,,,,\n"
            "9001,Summon,summoner,,5,,,def,,20,,,0.5,,,,," +
            std::to_string(monster) + "," + std::to_string(n) + "," + std::to_string(life) + "," +
            std::to_string(dist) + "," + std::to_string(gab) + ",born_root," +
            std::to_string(bornPos) + ",\n");
    }
    Actor* Summoner(Vec3 pos, float yaw, int team = Actor::team_monster) {
        // The name matters: Summoned() tells summoners and heroes from summoned units by it.
        Actor* a = Unit("summoner", pos, team, {9001});
        a->transform().setRotation(QuatFromEuler(Vec3(0, yaw, 0)));
        return a;
    }
    Skill* Cast(Actor* s, Actor* target) {
        Skill* k = SkillOf(s);
        // Each cast appends its result when it ends, so a non-empty results list is what the tests
        // wait for.
        k->Play(target, [this](int r) { results.push_back(r); });
        return k;
    }
    // Units of team t made by summoning (named after the template), in order.
    static std::vector<Actor*> Summoned(int t = Actor::team_monster) {
        // Reads the live team list, so a unit that has left its team no longer appears, and empty
        // references are skipped.
        std::vector<Actor*> out;
        for (auto& r : Actor::teams[t])
            if (Actor* a = r.get();
                a && a->gameObject()->name() != "summoner" && a->gameObject()->name() != "hero")
                out.push_back(a);
        return out;
    }
};

// Yaw (degrees) of the ground vector from c to p.
float YawFrom(const Vec3& c, const Vec3& p) {
    // Yaw 0 points along +z and 90 along +x, hence atan2 takes x first. From the origin, (3, 0, 0)
    // gives 90.
    return std::atan2(p.x - c.x, p.z - c.z) / kDeg2Rad;
}
float FlatDist(const Vec3& c, const Vec3& p) {
    return glm::length(Vec2(p.x - c.x, p.z - c.z));
}

// With three units and a gap of 30 the spots fan out around the facing of the centre: a facing of
// 90 gives 60, 90 and 120, in order of creation.
TEST(Summoner, SpotsSpreadEvenlyAroundTheChosenCentre) {
    struct Case {
        const char* name;
        // 1 centres the spots on the summoner and uses its facing, 0 does the same with the
        // target.
        int bornPos;
        float summonerYaw, targetYaw;
        Vec3 centre;  // where the spots must lie
        std::vector<float> yaws;
    };
    const Vec3 summonerAt(0, 0, 0), targetAt(0, 0, 30);
    const std::vector<Case> cases = {
        {"around self, facing 90", 1, 90, 0, summonerAt, {60, 90, 120}},
        {"around self, target far away", 1, 0, 180, summonerAt, {-30, 0, 30}},
        {"around the target, its facing", 0, 90, 180, targetAt, {150, 180, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummonWorld w;
        SummonWorld::Row(1100, 3, 10, 3, 30, c.bornPos);
        Actor* s = w.Summoner(summonerAt, c.summonerYaw);
        Actor* hero = w.Unit("hero", targetAt, Actor::team_hero);
        hero->transform().setRotation(QuatFromEuler(Vec3(0, c.targetYaw, 0)));
        // The 1 stands for the summoner itself, so three reservations make 4. No frame runs
        // between the cast and the check, so the places must be taken inside Play().
        w.count = 1;
        w.Cast(s, hero);
        EXPECT_EQ(w.count, 4) << "the three summons are reserved at once";
        EXPECT_NEAR(s->transform().eulerAngles().y, c.summonerYaw, 0.01f) << "no turning";
        ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
        EXPECT_EQ(w.results, std::vector<int>{Skill::cmpt});
        const auto made = SummonWorld::Summoned();
        ASSERT_EQ(made.size(), 3u);
        // A unit takes over the place reserved for it. If it were counted again on appearing, the
        // total would be 7.
        EXPECT_EQ(w.count, 4) << "each unit now holds its own place";
        for (size_t i = 0; i < made.size(); ++i) {
            const Vec3 p = made[i]->transform().position();
            EXPECT_NEAR(FlatDist(c.centre, p), 3.f, 0.02f);
            // atan2 gives angles from -180 to 180 while the expected yaws go up to 210. For that
            // spot it yields -150, the difference is -360, and remainder turns it into 0.
            float dy = std::remainder(YawFrom(c.centre, p) - c.yaws[i], 360.f);
            EXPECT_NEAR(dy, 0.f, 0.1f) << i;
            // The unit's own yaw equals the yaw of its spot seen from the centre, which means it
            // looks outward.
            dy = std::remainder(made[i]->transform().eulerAngles().y - c.yaws[i], 360.f);
            EXPECT_NEAR(dy, 0.f, 0.1f) << "faces away from the centre";
            EXPECT_EQ(made[i]->team(), Actor::team_monster);
            EXPECT_EQ(made[i]->gameObject()->layer(), s->gameObject()->layer());
            // Stops the test on a missing bar, because the next line dereferences it.
            ASSERT_TRUE(made[i]->ap_hp);
            EXPECT_FALSE(made[i]->ap_hp->activeSelf()) << "hp bar hidden";
            EXPECT_TRUE(dynamic_cast<ActAutoAtk*>(made[i]->curAction.get()));
        }
        EXPECT_TRUE(w.passed.empty());
    }
}

TEST(Summoner, SpotsWithoutAShortWalkBackAreSkippedAndGiveTheirPlaceBack) {
    // Spot 0 (yaw -30 from facing 0, so x < 0) is the one the navigation
    // refuses in each way; spots 1 and 2 always pass.
    struct Case {
        const char* name;
        // Takes a point and a search distance and returns the walkable point, or nothing when
        // there is none.
        std::function<std::optional<Vec3>(const Vec3&, float)> nearest;
        // Takes the spot first and the centre second, so the path is the walk back from the spot.
        std::function<NavPath(const Vec3&, const Vec3&)> path;
    };
    auto straight = [](const Vec3& a, const Vec3& b) {
        return NavPath{PathStatus::Complete, {a, b}};
    };
    auto onMesh = [](const Vec3& p, float) { return std::optional<Vec3>(p); };
    // At distance 4 the spots lie at x = -2, 0 and 2, so only the first is below -0.5.
    auto left = [](const Vec3& p) { return p.x < -0.5f; };
    const float dist = 4;
    const std::vector<Case> cases = {
        {"no walkable point within dist",
         [=](const Vec3& p, float d) { return left(p) ? std::nullopt : onMesh(p, d); }, straight},
        {"path back is a detour (longer than 2 x dist + 5)", onMesh,
         [=](const Vec3& a, const Vec3& b) {
             // The legs are 7, 4 and 7, which makes 18 against a limit of 2 x 4 + 5 = 13.
             if (!left(a)) return straight(a, b);
             return NavPath{PathStatus::Complete, {a, a + Vec3(0, 0, 7), b + Vec3(0, 0, 7), b}};
         }},
        {"path back has 4 corners", onMesh,
         [=](const Vec3& a, const Vec3& b) {
             // The repeated corners add no length: the walk is still 4, far below 13, so the
             // corner count alone must refuse it.
             if (!left(a)) return straight(a, b);
             return NavPath{PathStatus::Complete, {a, a, b, b}};
         }},
        {"no path back", onMesh,
         [=](const Vec3& a, const Vec3& b) { return left(a) ? NavPath{} : straight(a, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummonWorld w;
        // The script has to be in place before the cast, because the summoner asks the navigation
        // while it places its units.
        w.navq.nearest = c.nearest;
        w.navq.path = c.path;
        SummonWorld::Row(1100, 3, 10, dist, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 1;
        // No target is needed here, since bornPos 1 centres the spots on the summoner.
        w.Cast(s, nullptr);
        EXPECT_EQ(w.count, 4);
        ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
        const auto made = SummonWorld::Summoned();
        ASSERT_EQ(made.size(), 2u);
        for (Actor* m : made) EXPECT_GT(m->transform().position().x, -0.5f);
        // 1 for the summoner plus 3 reserved makes 4, and the refused spot gives one back.
        EXPECT_EQ(w.count, 3);
        EXPECT_TRUE(w.passed.empty());
    }
    // The walkable point is looked for within dist, and a path of exactly
    // 2 x dist + 5 is still short enough.
    ScriptedNavigation n;
    // A value no search distance can have, so the check below also proves that the lookup was
    // made.
    float asked = -1;
    n.nearest = [&](const Vec3& p, float d) {
        asked = d;
        return std::optional<Vec3>(p);
    };
    // From (0, 0, 4) the walk goes 4.5 out to z 8.5 and then 8.5 back to the centre, 13 in all,
    // which is exactly the limit.
    n.path = [](const Vec3& a, const Vec3& b) {
        return NavPath{PathStatus::Complete, {a, a + Vec3(0, 0, 4.5f), b}};
    };
    EXPECT_TRUE(SkillSummoner::WalkableSpot(&n, Vec3(0, 0, 4), Vec3(0), 4));
    EXPECT_EQ(asked, 4.f);
}

TEST(Summoner, EveryPlaceGivenBackLetsTheLevelEnd) {
    // All spots over a wall: the reservations go back and the level (whose
    // summoner was its last monster alive, already counted out) completes.
    SummonWorld w;
    w.navq.nearest = [](const Vec3&, float) { return std::nullopt; };
    SummonWorld::Row(1100, 2, 10, 3, 30, 1);
    Actor* s = w.Summoner(Vec3(0), 0);
    // The summoner is not counted here, so returning both places brings the count from 2 to 0.
    w.count = 0;
    w.Cast(s, nullptr);
    EXPECT_EQ(w.count, 2);
    ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
    EXPECT_EQ(w.count, 0);
    // The level must be passed exactly once, with the argument 0, although two places were given
    // back.
    EXPECT_EQ(w.passed, std::vector<int>{0});
    EXPECT_TRUE(SummonWorld::Summoned().empty());
}

TEST(Summoner, ACastCutShortOrASummonerGoneGivesItsPlacesBack) {
    {
        SCOPED_TRACE("interrupted before it fires");
        SummonWorld w;
        SummonWorld::Row(1100, 3, 10, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 5;
        Skill* k = w.Cast(s, nullptr);
        EXPECT_EQ(w.count, 8);
        w.Frames(20);  // 0.2 s of the 0.5 s before firing
        k->Break();
        // No frame runs after Break(), so both the result and the returned places must be settled
        // inside that call.
        EXPECT_EQ(w.results, std::vector<int>{Skill::breaked});
        EXPECT_EQ(w.count, 5);
        // One more second goes well past the 0.5 s firing point, so a timer that survived the
        // break would show up as a unit or a changed count.
        w.Frames(100);
        EXPECT_EQ(w.count, 5);
        EXPECT_TRUE(SummonWorld::Summoned().empty());
    }
    {
        SCOPED_TRACE("a new cast over a running one settles the old one once");
        SummonWorld w;
        SummonWorld::Row(1100, 3, 10, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 5;
        w.Cast(s, nullptr);
        w.Frames(20);
        w.Cast(s, nullptr);
        // The second cast returns the first one's 3 places and takes 3 of its own: 5 + 3 - 3 + 3 =
        // 8. Without the return it would be 11, and with a double return 5.
        EXPECT_EQ(w.count, 8);
        ASSERT_TRUE(w.Until([&] { return w.results.size() == 2; }, 200));
        EXPECT_EQ(w.results, (std::vector<int>{Skill::breaked, Skill::cmpt}));
        EXPECT_EQ(SummonWorld::Summoned().size(), 3u);
        EXPECT_EQ(w.count, 8);
    }
    {
        SCOPED_TRACE("summoner destroyed after the first unit");
        SummonWorld w;
        SummonWorld::Row(1100, 3, 10, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 0;
        w.Cast(s, nullptr);
        ASSERT_TRUE(w.Until([] { return SummonWorld::Summoned().size() == 1; }, 200));
        // Destroying the object, unlike Break(), tests that the places go back even when nobody
        // ends the cast. Of 3 reserved, one is held by the unit made and two return, which leaves
        // 1.
        w.engine.Destroy(s->gameObject());
        w.Frames(100);
        EXPECT_EQ(SummonWorld::Summoned().size(), 1u) << "no unit after the summoner is gone";
        EXPECT_EQ(w.count, 1) << "only the unit made still counts";
        EXPECT_TRUE(w.passed.empty());
    }
}

TEST(Summoner, SummonsLiveTheirTimeThenDieWithDrops) {
    SummonWorld w;
    SummonWorld::Row(1100, 2, 10, 3, 30, 1);
    Actor* s = w.Summoner(Vec3(0), 0);
    w.count = 1;  // the summoner
    w.Cast(s, nullptr);
    ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
    auto made = SummonWorld::Summoned();
    ASSERT_EQ(made.size(), 2u);
    // References instead of raw pointers, because a unit may be destroyed after its death and the
    // last check has to notice that.
    std::vector<Ref<Actor>> units(made.begin(), made.end());
    // The first is made at 0.6 s and the second at 0.7 s of the cast.
    w.Frames(985);  // 10.45 s after the cast
    EXPECT_FALSE(units[0]->isDead());
    w.Frames(10);  // 10.55 s: the first has lived 10 s
    // The two checks stand 0.1 s apart on either side of the first unit's end, and the second
    // unit, made later, must still be alive. This shows that each life runs from the unit's own
    // creation.
    EXPECT_TRUE(units[0]->isDead());
    EXPECT_FALSE(units[1]->isDead());
    w.Frames(20);
    // An empty reference means the unit has died and has already been removed.
    EXPECT_TRUE(!units[1] || units[1]->isDead());
    EXPECT_EQ(w.dropped.size(), 2u);
    // Both units gave up their places, so only the summoner is left in the count.
    EXPECT_EQ(w.count, 1);
    EXPECT_TRUE(w.passed.empty()) << "the summoner is still alive";
}

TEST(Summoner, RowsThatCannotSummonEndCleanly) {
    {
        SCOPED_TRACE("count 0 completes without touching the count");
        SummonWorld w;
        SummonWorld::Row(1100, 0, 10, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 2;
        w.Cast(s, nullptr);
        ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 100));
        EXPECT_EQ(w.results, std::vector<int>{Skill::cmpt});
        // Nothing is reserved for a count of 0, so nothing must be given back either.
        EXPECT_EQ(w.count, 2);
    }
    {
        SCOPED_TRACE("a monster without its model is skipped with an error");
        skills_test::Errors errors;
        SummonWorld w;
        SummonWorld::Row(1101, 2, 10, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 1;
        w.Cast(s, nullptr);
        ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
        EXPECT_TRUE(SummonWorld::Summoned().empty());
        // Both places are reserved at the cast, 1 + 2 = 3, and both return when creating the unit
        // fails.
        EXPECT_EQ(w.count, 1);
        EXPECT_FALSE(errors.lines.empty());
    }
    {
        SCOPED_TRACE("life 0: the units die as they appear and give their places back");
        SummonWorld w;
        SummonWorld::Row(1100, 2, 0, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0);
        w.count = 1;
        w.Cast(s, nullptr);
        EXPECT_EQ(w.count, 3);
        ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
        EXPECT_TRUE(SummonWorld::Summoned().empty()) << "out of the team list at once";
        EXPECT_EQ(w.dropped.size(), 2u) << "each death drops";
        // Here each place is given back by the death of its unit, not by the cast: 1 + 2 - 2 = 1.
        EXPECT_EQ(w.count, 1);
    }
    {
        SCOPED_TRACE("a hero-side summoner reserves nothing");
        SummonWorld w;
        SummonWorld::Row(1100, 2, 10, 3, 30, 1);
        Actor* s = w.Summoner(Vec3(0), 0, Actor::team_hero);
        w.count = 3;
        w.Cast(s, nullptr);
        EXPECT_EQ(w.count, 3);
        ASSERT_TRUE(w.Until([&] { return !w.results.empty(); }, 200));
        // The units join the summoner's team, so they are looked up among the heroes.
        EXPECT_EQ(SummonWorld::Summoned(Actor::team_hero).size(), 2u);
        // Only the monster side is counted, so neither the cast nor the finished units may move
        // the count from 3.
        EXPECT_EQ(w.count, 3);
    }
}

}  // namespace
}  // namespace qv
