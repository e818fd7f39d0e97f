// The kinds that strike in place: the melee blow, the fire breath and the
// falling rocks.
#include <cmath>

#include "melee_fixture.h"
#include "skills/melee/strike_skills.h"

namespace qv {
namespace {

using melee_test::Melee;
using melee_test::Row;
using skills_test::World;

// Casts skills that strike without moving the caster and checks whom they hurt and when. Each test
// builds a one-row skill table, puts a monster at the origin and heroes at measured spots, casts
// through the fixture, then steps the clock and reads hp, where one hit costs 10 of 1000. Moving
// or destroying the target right after the cast shows what a skill aims at: the melee blow follows
// the target itself, while the rocks keep to the spot where it stood.
TEST(Near, HitsTheTargetWhereverItSteppedDuringTheSwing) {
    struct Case {
        const char* name;
        Vec3 moveTo;  // where the target steps during the swing
        bool hit;
    };
    // The row's reach is 2 plus the target's half depth 0.5; the blow lands
    // at once on a target that is not destroyed, wherever it went.
    const Case cases[] = {{"stays", Vec3(0, 0, 2), true},
                          {"steps out of reach", Vec3(0, 0, 3), true},
                          {"steps behind", Vec3(0, 0, -1.5f), true},
                          {"steps to the flank", Vec3(2, 0, 0.2f), true}};
    for (const Case& c : cases) {
        Melee m(Row(1, "near", "", "0.3", "2", "", 1, ""));
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        Actor* hero = m.w.Unit("hero", Vec3(0, 0, 2), Actor::team_hero);
        Skill* s = World::SkillOf(mon);
        ASSERT_NE(dynamic_cast<SkillNear*>(s), nullptr);
        m.Cast(s, hero);
        // No frame has run since the cast, so the step falls inside the 0.3 s before the blow.
        hero->transform().setPosition(c.moveTo);
        m.RunTo(0.5);
        EXPECT_EQ(World::Hp(hero), c.hit ? 990 : 1000) << c.name;
        EXPECT_EQ(m.done.type, Skill::cmpt) << c.name;
    }
}

TEST(Near, ADestroyedTargetIsNotHit) {
    Melee m(Row(1, "near", "", "0.2", "2", "", 1, ""));
    Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
    Actor* hero = m.w.Unit("hero", Vec3(0, 0, 1), Actor::team_hero);
    m.Cast(World::SkillOf(mon), hero);
    // Destroyed within the 0.2 s swing. The blow then finds no target, yet the cast must still
    // complete; the hero's hp is not read because he is gone.
    m.w.engine.Destroy(hero->gameObject());
    m.RunTo(0.5);
    EXPECT_EQ(m.done.type, Skill::cmpt);
}

TEST(PengHuo, BreathHurtsTheFanHitCountLessOneTimes) {
    // Fan of radius 4.5 and 50 degrees; 4 rounds asked, so 3 at 0, 0.5, 1.
    Melee m(Row(1, "penghuo", "1.6", "0", "4.5", "", 1, "breath_fire,,50,4,0.5"));
    Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
    Actor* hero = m.w.Unit("hero", Vec3(0, 0, 3), Actor::team_hero);
    // The fan reaches 25 degrees to each side. This unit, at 21.5 degrees and about 4.09 away, is
    // inside by angle and by radius.
    Actor* edge = m.w.Unit("edge", Vec3(1.5f, 0, 3.8f), Actor::team_hero);  // 21.5 degrees
    // About 3.54 away, so it is within the radius and left out by its angle alone.
    Actor* side = m.w.Unit("side", Vec3(2.5f, 0, 2.5f), Actor::team_hero);  // 45 degrees
    // Straight ahead, so only the distance leaves it out.
    Actor* far = m.w.Unit("far", Vec3(0, 0, 5), Actor::team_hero);          // beyond 4.5
    // Well inside the fan and closer than the hero, so only its team spares it.
    Actor* ally = m.w.Unit("ally", Vec3(0, 0, 2), Actor::team_monster);
    auto* s = dynamic_cast<SkillPengHuo*>(World::SkillOf(mon));
    ASSERT_NE(s, nullptr);
    m.Cast(s, hero);
    ASSERT_NE(s->fireobj.get(), nullptr);
    // The first round lands inside Play, before a frame has run.
    EXPECT_EQ(World::Hp(hero), 990);
    // The stops at 0.45 and 0.55 bracket the round due at 0.5, which pins its time as well as its
    // damage.
    m.RunTo(0.45);
    EXPECT_EQ(World::Hp(hero), 990);
    m.RunTo(0.55);
    EXPECT_EQ(World::Hp(hero), 980);
    m.RunTo(1.05);
    EXPECT_EQ(World::Hp(hero), 970);
    // Runs past the end of the cast to show that no fourth round comes.
    m.RunTo(1.7);
    EXPECT_EQ(World::Hp(hero), 970);
    EXPECT_EQ(World::Hp(edge), 970);
    for (Actor* u : {side, far, ally}) EXPECT_EQ(World::Hp(u), 1000) << u->gameObject()->name();
    EXPECT_EQ(m.done.type, Skill::cmpt);
    // The cast ends after the row's 1.6 s, not with the last round at 1 s, and the fire object is
    // gone by then.
    EXPECT_NEAR(m.done.at, 1.6, 0.02);
    EXPECT_EQ(s->fireobj.get(), nullptr);
}

TEST(PengHuo, ZeroIntervalStillSpacesTheRoundsByAFrame) {
    Melee m(Row(1, "penghuo", "1", "0", "4", "", 1, ",,90,3,0"));
    Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
    Actor* hero = m.w.Unit("hero", Vec3(0, 0, 2), Actor::team_hero);
    m.Cast(World::SkillOf(mon), hero);
    // Three rounds asked give two. The first lands in the cast and the second has to wait for a
    // later frame, even with an interval of 0.
    EXPECT_EQ(World::Hp(hero), 990);
    m.w.Frames(3);
    EXPECT_EQ(World::Hp(hero), 980);
}

TEST(DropRock, StrikesWhereTheTargetStoodOnlyInsideTheSplash) {
    struct Case {
        int hitCount;
        std::vector<double> strikes;  // seconds after the cast
    };
    // With an interval of 1, three rocks strike at 0, 1 and 2 s. A count of 0 still drops one
    // rock, the same as a count of 1.
    const Case cases[] = {{3, {0, 1, 2}}, {0, {0}}, {1, {0}}};
    for (const Case& c : cases) {
        Melee m(Row(1, "droprock", "", "0", "", "", 2,
                    "rock_fall," + std::to_string(c.hitCount) + ",1"));
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        Actor* hero = m.w.Unit("hero", Vec3(5, 0, 0), Actor::team_hero);
        // The row uses hit effect 2, a splash of radius 1.8. Measured from the hero's first spot,
        // near at 1.5 is inside it and out at 2.5 is not.
        Actor* near = m.w.Unit("near", Vec3(5, 0, 1.5f), Actor::team_hero);
        Actor* out = m.w.Unit("out", Vec3(5, 0, 2.5f), Actor::team_hero);
        auto* s = dynamic_cast<SkillDropRock*>(World::SkillOf(mon));
        ASSERT_NE(s, nullptr);
        m.Cast(s, hero);
        // The hero runs off after the first rock; the rest land on the old spot.
        hero->transform().setPosition(Vec3(-5, 0, 0));
        const int n = int(c.strikes.size());
        for (int i = 0; i < n; ++i) {
            m.RunTo(c.strikes[size_t(i)] + 0.05);
            // With three rocks, near has 990, 980 and 970 after strikes 0, 1 and 2.
            EXPECT_EQ(World::Hp(near), 1000 - 10 * (i + 1)) << c.hitCount << " strike " << i;
        }
        m.RunTo(3.5);
        EXPECT_EQ(World::Hp(near), 1000 - 10 * n) << c.hitCount;
        // Hit once, by the rock that struck inside Cast before he was moved.
        EXPECT_EQ(World::Hp(hero), 990) << c.hitCount;
        EXPECT_EQ(World::Hp(out), 1000) << c.hitCount;
        EXPECT_EQ(s->count, n);
        EXPECT_EQ(m.done.type, Skill::cmpt);
        // The cast completes with its last strike, so at 2 s for three rocks and at once for a
        // single one.
        EXPECT_NEAR(m.done.at, c.strikes.back(), 0.02) << c.hitCount;
    }
}

TEST(DropRock, WithoutATargetTheCastEndsAtOnce) {
    Melee m(Row(1, "droprock", "", "0", "", "", 2, "rock_fall,3,1"));
    Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
    // Stands half a unit from the caster, so rocks falling on the caster's own spot for want of a
    // target would show in its hp.
    Actor* near = m.w.Unit("near", Vec3(0, 0, 0.5f), Actor::team_hero);
    m.Cast(World::SkillOf(mon), nullptr);
    EXPECT_EQ(m.done.type, Skill::cmpt);
    m.RunTo(2.5);
    EXPECT_EQ(World::Hp(near), 1000);
}

}  // namespace
}  // namespace qv
