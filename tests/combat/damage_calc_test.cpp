// The damage rule with scripted draws, life steal, the blocked cases, and the
// skill heal (also through the rhp modifier).
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "combat/attri/amodifier.h"
#include "combat/damage/game_logic.h"
#include "combat/damage/skill_heal.h"

namespace qv {
namespace {

using combat_test::Draws;
using combat_test::World;
using E = damageshow::etype;

struct Stat {
    int id;
    float v;
};

struct HurtCase {
    const char* what;
    std::vector<Stat> attacker, target;
    float atks_add;
    float scale;
    std::vector<float> draws;
    damageshow want;
    float targetHp;  // after the hit
    // Not the same as targetHp being 0: the last row leaves 0.5 hp and still expects a death.
    bool dead;
};

TEST(DamageCalcHurt, Cases) {
    using A = AAttri;
    // With atks_add 0.5 and hurt_dec 0.2, an attack of 100 gives 100 * 1.5 * 0.8 = 120; the
    // critical row turns that into 300, a factor of 2.5 with critf2 at 0.5. A hurt_dec of 1.5
    // would make the factor -0.5, and the result is held at 0 instead of healing. A one-hit kill
    // reports the target's whole 5000 hp as damage, and its type wins over a crit that also
    // rolled.
    const HurtCase cases[] = {
        {"plain", {{A::atk, 100}}, {{A::hp, 500}}, 0, 1, {0.5f, 0.5f}, {100, E::none}, 400, false},
        {"miss draws once",
         {{A::atk, 100}},
         {{A::hp, 500}, {A::miss, 1}},
         0,
         1,
         {0.99f},
         {0, E::miss},
         500,
         false},
        {"invulnerable draws nothing",
         {{A::atk, 100}},
         {{A::hp, 500}, {A::wd, 1}},
         0,
         1,
         {},
         {0, E::none},
         500,
         false},
        {"atks_add and hurt_dec",
         {{A::atk, 100}},
         {{A::hp, 500}, {A::hurt_dec, 0.2f}},
         0.5f,
         1,
         {0.5f, 0.5f},
         {120, E::none},
         380,
         false},
        {"critical with critf2",
         {{A::atk, 100}, {A::crit, 0.5f}, {A::critf2, 0.5f}},
         {{A::hp, 500}, {A::hurt_dec, 0.2f}},
         0.5f,
         1,
         {0.5f, 0.49f},
         {300, E::crit},
         200,
         false},
        {"crit chance not met",
         {{A::atk, 100}, {A::crit, 0.5f}},
         {{A::hp, 500}},
         0,
         1,
         {0.5f, 0.5f},
         {100, E::none},
         400,
         false},
        {"one-hit kill replaces crit",
         {{A::atk, 100}, {A::crit, 1}, {A::killone, 1}},
         {{A::hp, 5000}, {A::killbyone, 1}},
         0,
         1,
         {0.5f, 0.1f, 0.99f},
         {5000, E::killone},
         0,
         true},
        {"one-hit kill chance not met",
         {{A::atk, 100}, {A::killone, 0.3f}},
         {{A::hp, 5000}, {A::killbyone, 1}},
         0,
         1,
         {0.5f, 0.5f, 0.3f},
         {100, E::none},
         4900,
         false},
        {"scale truncates",
         {{A::atk, 10}},
         {{A::hp, 500}},
         0,
         2.55f,
         {0.5f, 0.5f},
         {25, E::none},
         475,
         false},
        {"over-full reduction does nothing",
         {{A::atk, 100}},
         {{A::hp, 500}, {A::hurt_dec, 1.5f}},
         0,
         1,
         {0.5f, 0.5f},
         {0, E::none},
         500,
         false},
        {"hp below 1 kills",
         {{A::atk, 100}},
         {{A::hp, 100.5f}},
         0,
         1,
         {0.5f, 0.5f},
         {100, E::none},
         0.5f,
         true},
    };
    // A new World and Draws per row keep stats, deaths and leftover draws out of the next one.
    for (const auto& c : cases) {
        World w;
        Draws draws;
        draws.next.assign(c.draws.begin(), c.draws.end());
        Actor* atk = w.Unit("atk", Vec3(0), Actor::team_hero, 100, 0);
        float hp = 0;
        // hp is handed to w.Unit, so the target starts with it; the Base loop below skips it.
        for (auto s : c.target)
            if (s.id == AAttri::hp) hp = s.v;
        Actor* tgt = w.Unit("tgt", Vec3(2, 0, 0), Actor::team_monster, hp, 0);
        for (auto s : c.attacker) World::Base(atk, s.id, s.v);
        for (auto s : c.target)
            if (s.id != AAttri::hp) World::Base(tgt, s.id, s.v);
        damageshow got = GameLogic::CalcHurt({atk, c.atks_add}, tgt, c.scale);
        EXPECT_EQ(got.num, c.want.num) << c.what;
        EXPECT_EQ(got.type, c.want.type) << c.what;
        EXPECT_FLOAT_EQ(tgt->mCurAttri.getv(AAttri::hp), c.targetHp) << c.what;
        EXPECT_EQ(tgt->isDead(), c.dead) << c.what;
        EXPECT_EQ(tgt->inTeamList(), !c.dead) << c.what;
        // The exact count catches a draw added to or dropped from the rule even when the damage
        // happens to come out the same.
        EXPECT_EQ(draws.taken, int(c.draws.size())) << c.what;
        EXPECT_FALSE(draws.overrun) << c.what;
    }
}

TEST(DamageCalcHurt, NothingHappensOutsideAFight) {
    World w;
    Draws draws;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, 100, 50);
    Actor::SetHero(hero);
    Actor* m = w.Unit("m", Vec3(1, 0, 0), Actor::team_monster, 100, 50);
    Actor* gone = w.Unit("gone", Vec3(2, 0, 0), Actor::team_monster, 100, 50);
    // Runs one hit that must be refused. No draws are scripted and taken is never reset, so a
    // single draw fails this check and the later ones too.
    auto blocked = [&](const char* what, Actor* from, Actor* to) {
        damageshow d = GameLogic::CalcHurt({from, 0}, to, 1);
        EXPECT_EQ(d, damageshow(0, E::none)) << what;
        EXPECT_EQ(draws.taken, 0) << what;
    };
    bool fight = false;
    w.run.fireing = [&] { return fight; };
    blocked("fireing off", hero, m);
    fight = true;
    m->setAvoidHurt(true);
    blocked("avoid hurt", hero, m);
    // Cleared because m is the target of later checks, which must be refused for their own reason.
    m->setAvoidHurt(false);
    w.engine.Destroy(gone->gameObject());
    blocked("target destroyed", hero, gone);
    blocked("no attacker", nullptr, m);
    Actor* corpse = w.Unit("corpse", Vec3(3, 0, 0), Actor::team_monster);
    corpse->EnterAction<ActDeath>();
    blocked("target dead", hero, corpse);
    EXPECT_FALSE(GameLogic::CanAtk(hero, corpse));
    EXPECT_TRUE(GameLogic::CanAtk(hero, m));
    // Has to come last: once the hero is dead even a hit of m on itself is refused, which would
    // hide the reason of a check placed after it.
    hero->EnterAction<ActDeath>();
    blocked("hero dead", m, hero);
    blocked("hero dead stops every hit", m, m);
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::hp), 100);
}

// The hits deal 80, so suck_hp 0.1 is worth 8 hp. The rows share one hero and depend on their
// order: the first target survives with 120 and heals nothing, the second dies and lifts him from
// 500 to 508, the third dies in team 2 and leaves him at 508.
TEST(DamageCalcHurt, LifeStealOnlyOnAKillingHitOnAMonster) {
    World w;
    w.Camera();
    HurtTextCanvas* canvas = w.engine.Create("canvas")->AddComponent<HurtTextCanvas>();
    Draws draws;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, 1000, 80);
    Actor::SetHero(hero);
    World::Base(hero, AAttri::suck_hp, 0.1f);
    // Below his maximum of 1000, or the ceiling would swallow the heal.
    hero->mCurAttri.setv(AAttri::hp, 500);
    struct Case {
        const char* what;
        int team;
        float hp;
        float heroHp;
    } cases[] = {
        {"non-killing hit", Actor::team_monster, 200, 500},
        {"killing hit on a monster", Actor::team_monster, 80, 508},
        {"killing hit on another team", 2, 80, 508},
    };
    // A quiet second lets the heal number appear at once instead of waiting for a tick.
    w.Seconds(1);
    for (auto& c : cases) {
        Actor* t = w.Unit(c.what, Vec3(3, 0, 0), c.team, c.hp, 0);
        draws.next = {0.5f, 0.5f};
        EXPECT_EQ(GameLogic::CalcHurt({hero, 0}, t, 1).num, 80) << c.what;
        EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::hp), c.heroHp) << c.what;
    }
    // The heal was shown at once, green, over the hero.
    std::vector<HurtText*> texts;
    canvas->gameObject()->GetComponentsInChildren(texts);
    // One text after three hits: the damage itself puts up no number here, only the heal does.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->ptext, "8");
    EXPECT_EQ(texts[0]->color, "green");
}

TEST(DamageSkillHeal, TruncatesAndRespectsTheCeiling) {
    World w;
    ConnectSkillHeal();
    Actor* u = w.Unit("u", Vec3(0), Actor::team_hero, 100);
    u->mCurAttri.setv(AAttri::hp, 50);
    World::Base(u, AAttri::rhpf1, 0.25f);
    GameLogic::SkillAddHp(u, 10);
    EXPECT_FLOAT_EQ(u->mCurAttri.getv(AAttri::hp), 62);  // 12.5 truncated
    amodifier m;
    ASSERT_EQ(amodifier::parser("rhp+100", m), 0);
    m.affect(*u, false);
    EXPECT_FLOAT_EQ(u->mCurAttri.getv(AAttri::hp), 100);  // capped at hpmax
    // Far from both 0 and the ceiling, so that either a loss or a second heal would show.
    u->mCurAttri.setv(AAttri::hp, 10);
    m.affect(*u, true);  // reversing a heal takes nothing back
    EXPECT_FLOAT_EQ(u->mCurAttri.getv(AAttri::hp), 10);
}

}  // namespace
}  // namespace qv
