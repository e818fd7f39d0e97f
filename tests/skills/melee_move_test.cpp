// The kinds that move the unit: the spin, the jump, the dash and the rush,
// with their walls and landing ground.
#include <cmath>

#include "combat/actions/act_scroll.h"
#include "combat/actions/act_walk.h"
#include "melee_fixture.h"
#include "platform/nav/nav_components.h"
#include "platform/nav/scripted_navigation.h"
#include "skills/melee/move_skills.h"

namespace qv {
namespace {

using melee_test::Melee;
using melee_test::Row;
using skills_test::World;

struct MoveCase {
    const char* name;
    std::string row;
    float targetZ;    // the target stands on the z axis
    float halfDepth;  // the target's half depth
    float travel;     // distance the unit moves
    double moveTime;  // seconds until it stops
    int result;       // completion type
    double doneAt;    // seconds until completion
    float targetHp;   // after the cast
};

TEST(MovingKinds, TravelTimeAndOutcome) {
    const MoveCase cases[] = {
        // 8 away, half depth 1: it moves 7.5 units at 9.375 per second, lands
        // at 0.8 s, and of its ring of 4 the shot toward the target hits.
        {"jump", Row(1, "jumpatk", "1", "0", "", "", 1, "bullet_seed,0,8,4,0.8"), 8, 1, 7.5f, 0.8,
         Skill::cmpt, 1, 990},
        {"dash too close", Row(1, "fsm", "", "0", "", "2", 1, "16"), 1.5f, 0.5f, 0, 0, Skill::cmpt,
         0, 1000},
        {"dash", Row(1, "fsm", "", "0", "", "2", 1, "16"), 10, 0.5f, 8, 0.5,
         Skill::cmpt_donext_immediately, 0.5, 1000},
        // 10 away, half depth 1: 9.5 units in 0.475 seconds, then the blow.
        {"rush", Row(1, "knockhit", "", "0", "", "", 1, "20"), 10, 1, 9.5f, 0.475, Skill::cmpt,
         0.475, 990},
        // Already in reach (half the half depth away): the blow lands at once.
        {"rush from up close", Row(1, "knockhit", "", "0", "", "", 1, "20"), 0.5f, 1, 0, 0,
         Skill::cmpt, 0, 990},
        // Spin (circle of 2 around the unit; it stops atk_d 1 + half depth
        // 0.5 short): one strike and no movement; or three strikes 0.3 apart
        // while moving 5 per second, stopping at the third with 0.3 left; the
        // target is first within 2 at the third strike.
        {"spin once", Row(1, "moverot", "1", "0", "", "", 3, "5,1,0.3"), 1.5f, 0.5f, 0, 0,
         Skill::cmpt, 1, 990},
        {"spin thrice", Row(1, "moverot", "1", "0", "", "", 3, "5,3,0.3"), 4.8f, 0.5f, 3, 0.6,
         Skill::cmpt, 1, 990},
    };
    for (const MoveCase& c : cases) {
        Melee m(c.row);
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        World::Cur(mon, AAttri::atk_d, 1);
        Actor* hero = m.w.Unit("hero", Vec3(0, 0, c.targetZ), Actor::team_hero);
        hero->bodyHalfSize.z = c.halfDepth;
        Skill* s = World::SkillOf(mon);
        m.Cast(s, hero);
        // Record when the unit stops moving.
        double stopped = 0;
        float last = Melee::Z(mon);
        while (m.Since() < 1.5) {
            m.w.engine.Frame(0.01f);
            if (std::abs(Melee::Z(mon) - last) > 1e-5f) stopped = m.Since();
            last = Melee::Z(mon);
        }
        EXPECT_NEAR(Melee::Z(mon), c.travel, 0.06f) << c.name;  // a frame of the spin
        EXPECT_NEAR(Melee::X(mon), 0, 1e-4f) << c.name;
        EXPECT_NEAR(stopped, c.moveTime, 0.015) << c.name;
        EXPECT_EQ(m.done.type, c.result) << c.name;
        EXPECT_NEAR(m.done.at, c.doneAt, 0.015) << c.name;
        EXPECT_EQ(World::Hp(hero), c.targetHp) << c.name;
    }
}

TEST(JumpAtk, LandsWithARingThatHurtsAround) {
    Melee m(Row(1, "jumpatk", "1", "0", "", "", 1, "bullet_seed,0,8,4,0.8"));
    Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
    Actor* hero = m.w.Unit("hero", Vec3(0, 0, 8), Actor::team_hero);
    hero->bodyHalfSize.z = 1;
    // It lands at z 7.5. Without a dummy object the ring starts at 180
    // degrees: -z, -x, +z, +x.
    Actor* east = m.w.Unit("east", Vec3(3, 0, 7.5f), Actor::team_hero);
    Actor* west = m.w.Unit("west", Vec3(-3, 0, 7.5f), Actor::team_hero);
    Actor* off = m.w.Unit("off", Vec3(2.5f, 0, 10), Actor::team_hero);
    m.Cast(World::SkillOf(mon), hero);
    m.RunTo(0.75);
    EXPECT_EQ(World::Hp(east), 1000);  // nothing flies before the landing
    m.RunTo(2);
    EXPECT_EQ(World::Hp(east), 990);
    EXPECT_EQ(World::Hp(west), 990);
    EXPECT_EQ(World::Hp(off), 1000);
}

TEST(JumpAtk, LandsOnlyOnWalkableGround) {
    struct Case {
        const char* name;
        std::function<std::optional<Vec3>(const Vec3&, float)> nearest;
        Vec3 land;
    };
    const Case cases[] = {
        {"walkable", [](const Vec3& p, float) { return std::optional<Vec3>(p); }, Vec3(0, 0, 7.5f)},
        {"edge nearby",
         [](const Vec3& p, float) { return std::optional<Vec3>(p - Vec3(1, 0, 1.5f)); },
         Vec3(-1, 0, 6)},
        {"no ground", [](const Vec3&, float) { return std::optional<Vec3>(); }, Vec3(0)},
    };
    for (const Case& c : cases) {
        Melee m(Row(1, "jumpatk", "1", "0", "", "", 1, "bullet_seed,0,8,4,0.8"));
        ScriptedNavigation nav;
        nav.nearest = c.nearest;
        NavSystem ns(m.w.engine, &nav);
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        Actor* hero = m.w.Unit("hero", Vec3(0, 0, 8), Actor::team_hero);
        hero->bodyHalfSize.z = 1;
        m.Cast(World::SkillOf(mon), hero);
        m.RunTo(1.2);
        const Vec3 p = mon->transform().position();
        EXPECT_NEAR(glm::length(p - c.land), 0, 0.02f) << c.name;
    }
}

TEST(MovingKinds, DashAndRushStopAtWalls) {
    for (const std::string ctype : {"fsm", "knockhit"}) {
        Melee m(Row(1, ctype, "", "0", "", "1", 1, ctype == "fsm" ? "16" : "20"));
        m.w.Wall(Vec3(0, 0, 5), Vec2(6, 1));  // its near face at z 4.5
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        World::Cur(mon, AAttri::atk_d, 1);
        Actor* hero = m.w.Unit("hero", Vec3(0, 0, 10), Actor::team_hero);
        m.Cast(World::SkillOf(mon), hero);
        m.RunTo(1.5);
        // The unit's half width is 0.5: it stops with its side at the wall.
        EXPECT_LT(Melee::Z(mon), 4.01f) << ctype;
        EXPECT_GT(Melee::Z(mon), 3.8f) << ctype;
        EXPECT_NE(m.done.type, -1) << ctype;
        EXPECT_EQ(World::Hp(hero), 1000) << ctype << ": no blow through the wall";
    }
}

TEST(KnockHit, TheBlowLeavesTheTargetInItsOwnAction) {
    // The rush ends in a plain hit: a walking hero keeps walking (the stick
    // still steers him) and a rolling hero keeps his roll and its
    // protection.
    struct Case {
        const char* name;
        bool roll;
        float hp;  // after the blow
    };
    const Case cases[] = {{"walking", false, 990}, {"rolling", true, 1000}};
    for (const Case& c : cases) {
        Melee m(Row(1, "knockhit", "", "0", "", "", 1, "20"));
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        Actor* hero = m.w.Unit("hero", Vec3(6, 0, 0), Actor::team_hero);
        AAction* act = nullptr;
        if (c.roll)
            act = hero->EnterAction<ActScroll>();
        else
            act = hero->EnterAction<ActWalk>();
        m.Cast(World::SkillOf(mon), hero);
        m.RunTo(0.5);
        EXPECT_EQ(m.done.type, Skill::cmpt) << c.name;
        EXPECT_EQ(World::Hp(hero), c.hp) << c.name;
        m.RunTo(0.8);
        EXPECT_EQ(hero->curAction.get(), act) << c.name;
        EXPECT_NEAR(Melee::X(hero), 6, 1e-3f) << c.name;
    }
}

TEST(MovingKinds, AnInterruptedDashDoesNotCompleteTheNextCast) {
    Melee m(Row(1, "fsm", "", "0", "", "1", 1, "10") + Row(2, "probe", "5", "0", "", "", 1, ""));
    Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1, 2});
    Actor* hero = m.w.Unit("hero", Vec3(0, 0, 10), Actor::team_hero);
    Skill* dash = World::SkillOf(mon, 0);
    m.Cast(dash, hero);
    m.w.Frames(10);
    dash->Break();
    EXPECT_EQ(m.done.type, Skill::breaked);
    // A new cast of the same skill starts while the old dash still runs.
    m.w.Frames(5);
    const float at = Melee::Z(mon);
    EXPECT_GT(at, 1);
    m.Cast(dash, hero);
    m.RunTo(2);
    EXPECT_EQ(m.done.type, Skill::cmpt_donext_immediately);
    EXPECT_NEAR(Melee::Z(mon), 9, 0.02f);
}

}  // namespace
}  // namespace qv
