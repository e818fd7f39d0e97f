// Cast timing, cooldowns, the choice between skills and interruption.
#include <cmath>

#include "skill_fixture.h"
#include "support/error_log.h"

namespace qv {
namespace {

using skills_test::ProbeSkill;
using skills_test::World;

// Plays probe skills, which record the game time of each Fire, and compares firing, completion and
// cooldown with the values a table row should give. Time moves only when the test runs frames, so
// an event is seen at the first frame at or after its due time, and the tolerances are one frame
// plus one percent. Later tests cover the choice between skills, a broken cast, the death skill
// and a forced target that disappears.
struct TimingCase {
    const char* what;
    const char* row;  // probe row (id 1)
    float atksd;
    std::vector<std::string> clips;
    double fireAt, cmptAt;  // seconds after Play; cmptAt < 0: never within the run
};

class CastTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(CastTiming, FiresAndCompletesOnTime) {
    qv::test_support::ErrorLog logged;  // a bad clip name is logged by some of the cases
    const TimingCase& c = GetParam();
    World w;
    World::Skills(c.row);
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, {1}, 1000, 10, c.clips);
    // Replaces the atksd of 1 that Unit sets. It has to be in place before Play, as the cast
    // length and the firing delay follow from it.
    World::Cur(hero, AAttri::atksd, c.atksd);
    auto* s = dynamic_cast<ProbeSkill*>(World::SkillOf(hero));
    ASSERT_NE(s, nullptr);
    s->AsDefSkill();
    const double t0 = w.engine.clock().time();
    double doneAt = -1;
    int done = -1;
    s->Play(nullptr, [&](int t) {
        done = t;
        doneAt = w.engine.clock().time() - t0;
    });
    const float dt = 0.005f;
    // 1.5 s of frames outlast the longest expected time, 1.0 s, so a second shot or a late
    // completion would be caught as well.
    w.Frames(int(1.5 / dt), dt);
    ASSERT_EQ(s->fired.size(), 1u) << c.what;
    EXPECT_NEAR(s->fired[0] - t0, c.fireAt, dt * 1.01) << c.what;
    if (c.cmptAt < 0) {
        EXPECT_EQ(done, -1) << c.what;
        return;
    }
    EXPECT_EQ(done, Skill::cmpt) << c.what;
    EXPECT_NEAR(doneAt, c.cmptAt, dt * 1.01) << c.what;
}

// When the clip is shortened, the firing delay shrinks by the same factor: atksd 4 gives an
// interval of 1 / 4 = 0.25 s, the 1 s clip runs four times as fast, and atk_time 0.5 becomes
// 0.125. With atksd 0.5 the interval is 2 s, but the clip keeps its own length, so the times stay
// 0.5 and 1.0. Tests are named by index because gtest doesn't accept the spaces and commas of the
// case texts in a name.
INSTANTIATE_TEST_SUITE_P(
    Table, CastTiming,
    ::testing::Values(
        // The default skill shortens its 1 s clip to the 0.25 s attack interval.
        TimingCase{"1 s clip, atk_time 0.5, atksd 4",
                   "1,p,probe,attack,0,0,,def,,20,,,0.5,,,,,,,,,\n",
                   4,
                   {"attack 1 once"},
                   0.125,
                   0.25},
        TimingCase{"clip longer than needed is not stretched",
                   "1,p,probe,attack,0,0,,def,,20,,,0.5,,,,,,,,,\n",
                   0.5,
                   {"attack 1 once"},
                   0.5,
                   1.0},
        TimingCase{"dt wins over the clip",
                   "1,p,probe,attack,0,0.8,,def,,20,,,0.3,,,,,,,,,\n",
                   1,
                   {"attack 0.5 once"},
                   0.3,
                   0.8},
        // No animation and no cast length: the cast completes once it has fired.
        TimingCase{"no clip, no dt", "1,p,probe,,0,0,,def,,20,,,0.4,,,,,,,,,\n", 1, {}, 0.4, 0.4},
        TimingCase{"missing clip name is no animation",
                   "1,p,probe,swing,0,0,,def,,20,,,0.2,,,,,,,,,\n",
                   1,
                   {"attack 1 once"},
                   0.2,
                   0.2},
        TimingCase{"fires at once", "1,p,probe,,0,0.3,,def,,20,,,0,,,,,,,,,\n", 1, {}, 0.0, 0.3},
        // A cast shorter than its firing delay keeps both times: it completes
        // first and its shot still leaves at the delay.
        TimingCase{"dt shorter than the delay",
                   "1,p,probe,,0,0.2,,def,,20,,,0.5,,,,,,,,,\n",
                   1,
                   {},
                   0.5,
                   0.2},
        TimingCase{"clip shorter than the delay",
                   "1,p,probe,attack,0,0,,def,,20,,,0.5,,,,,,,,,\n",
                   1,
                   {"attack 0.3 once"},
                   0.5,
                   0.3}),
    [](const auto& i) { return std::to_string(i.index); });

// A cdt above zero is the cooldown itself, whatever atksd is: 3 s even at atksd 50. With cdt 0 it
// is 1 / atksd, kept between 0.05 and 10 s: atksd 2 gives 0.5, atksd 50 gives 0.05 instead of
// 0.02, and atksd 0 gives 10 with no division by zero.
TEST(Cooldown, FromCdtOrAttackInterval) {
    struct Case {
        const char* row;
        float atksd;
        double cd;
    } cases[] = {
        {"1,p,probe,,0,,,def,,20,,,0,,,,,,,,,\n", 2, 0.5},
        {"1,p,probe,,0,,,def,,20,,,0,,,,,,,,,\n", 0, 10},
        {"1,p,probe,,0,,,def,,20,,,0,,,,,,,,,\n", 50, 0.05},
        {"1,p,probe,,3,,,def,,20,,,0,,,,,,,,,\n", 50, 3},
    };
    for (const auto& c : cases) {
        World w;
        World::Skills(c.row);
        Actor* u = w.Unit("u", Vec3(0), Actor::team_monster, {1});
        World::Cur(u, AAttri::atksd, c.atksd);
        Skill* s = World::SkillOf(u);
        s->Play(nullptr, nullptr);
        const float dt = 0.01f;
        // Cooldowns are measured on the realtime clock, whereas the cast times above use game
        // time.
        const double start = w.engine.clock().realtimeSinceStartup();
        // 2000 frames of 0.01 s are 20 s, twice the longest cooldown expected.
        ASSERT_TRUE(w.Until([&] { return s->IfCDCmpt(); }, 2000, dt));
        EXPECT_NEAR(w.engine.clock().realtimeSinceStartup() - start, c.cd, dt * 1.01)
            << "atksd " << c.atksd;
    }
}

TEST(SelectSkill, PriorityRateAndDistance) {
    World w;
    // 1: rate 0.3, 2: dist 4..8, 3: default (last).
    World::Skills(
        "1,rate,probe,,0,,,rate,0.3,20,,,0,,,,,,,,,\n"
        "2,dist,probe,,0,,,dist,,20,,,0,8,4,,,,,,,\n"
        "3,def,probe,,0,,,def,,20,,,0,,,,,,,,,\n");
    Actor* u = w.Unit("u", Vec3(0), Actor::team_monster, {1, 2, 3});
    Actor* hero = w.Unit("hero", Vec3(0, 0, 6), Actor::team_hero);
    SkillList* l = SkillList::Of(u);
    struct Case {
        float draw, dist;
        int expect;  // skill row id
    } cases[] = {{0.2f, 6, 1}, {0.31f, 6, 2}, {0.9f, 3.9f, 3}, {0.9f, 8.2f, 3}, {0.9f, 4.5f, 2}};
    for (const auto& c : cases) {
        hero->transform().setPosition(Vec3(0, 0, c.dist));
        // The fixed draw replaces the global random source, so it is reset after the loop to keep
        // it from reaching later code.
        rnd::SetSource([d = c.draw] { return d; });
        Skill* s = l->SelectSkill();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->sd->sid, c.expect) << "draw " << c.draw << " dist " << c.dist;
    }
    rnd::SetSource(nullptr);
    // A cooling skill is passed over; inactive ones are never chosen.
    l->At(2)->Play(nullptr, nullptr);
    // With the default cooling and the other two switched off nothing can be chosen, and
    // SelectSkill returns null instead of falling back to a skill that isn't ready.
    l->At(0)->IsActive = false;
    l->At(1)->IsActive = false;
    EXPECT_EQ(l->SelectSkill(), nullptr);
}

TEST(Break, CompletesOnceAsBrokenAndNeverFires) {
    World w;
    World::Skills("1,p,probe,attack,0,1,,def,,20,,,0.5,,,,,,,,,\n");
    Actor* u = w.Unit("u", Vec3(0), Actor::team_monster, {1}, 100, 10, {"attack 1 once"});
    auto* s = dynamic_cast<ProbeSkill*>(World::SkillOf(u));
    std::vector<int> results;
    s->Play(nullptr, [&](int t) { results.push_back(t); });
    // Breaks at 0.1 s, before the shot due at 0.5 s. The second Break must not call the callback
    // again, and the 150 frames after it pass both the firing time and the 1 s cast length.
    w.Frames(10);
    s->Break();
    s->Break();
    w.Frames(150);
    EXPECT_EQ(results, std::vector<int>{Skill::breaked});
    EXPECT_TRUE(s->fired.empty());
    EXPECT_FALSE(s->isCasting());
}

TEST(DeathSkill, DeadUnitCastsItsDieSkillAndCompletes) {
    World w;
    World::Skills(
        "1,boom,probe,,0,,,die,,20,,,0.3,,,,,,,,,\n"
        "2,def,probe,,0,,,def,,20,,,0,,,,,,,,,\n");
    Actor* u = w.Unit("u", Vec3(0), Actor::team_monster, {1, 2});
    bool done = false;
    u->EnterAction<ActIdle>();
    // CastDeathSkill picks the row of type "die", not the default skill, and reports the end
    // through the callback. The row has no clip and no dt, so the cast completes when it fires at
    // 0.3 s, within the 0.4 s run below.
    ASSERT_TRUE(u->skills->CastDeathSkill(*u, [&] { done = true; }));
    w.Frames(40);
    EXPECT_TRUE(done);
    EXPECT_EQ(dynamic_cast<ProbeSkill*>(World::SkillOf(u, 0))->fired.size(), 1u);
    EXPECT_TRUE(dynamic_cast<ProbeSkill*>(World::SkillOf(u, 1))->fired.empty());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(ForcedTarget, AGoneForcedTargetFreesTheSearchAtOnce) {
    World w;
    World::Skills("1,p,probe,,0,0.3,,def,,20,,,0,,,,,,,,,\n");
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, {1});
    Actor* forced = w.Unit("forced", Vec3(0, 0, 8), Actor::team_monster);
    Actor* near = w.Unit("near", Vec3(0, 0, 3), Actor::team_monster);
    Skill* s = World::SkillOf(hero);
    // The forced unit stands at 8 and the other at 3, so a search by distance alone would return
    // the wrong one.
    s->ForceActor = forced;
    EXPECT_EQ(s->SearchTarget(-1), forced) << "the forced one, not the nearest";
    w.engine.Destroy(forced->gameObject());
    // The forced unit is destroyed and one frame runs. The next search must already return the
    // nearest unit, with no call to clear ForceActor by hand.
    w.engine.Frame(0.02f);
    EXPECT_EQ(s->SearchTarget(-1), near);
    EXPECT_TRUE(s->ForceActor.empty());
}

}  // namespace
}  // namespace qv
