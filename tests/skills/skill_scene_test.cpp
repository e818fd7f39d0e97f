// A fight in a walled room with real physics: the hero, from the game's own
// tables and templates, kills three shooting monsters with his auto-attack
// alone, and the same seed gives the same fight.
#include <cstdio>
#include <string>
#include <vector>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor_sd.h"
#include "combat/buffs/buff_sd.h"
#include "combat/register_combat.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_components.h"
#include "skill_fixture.h"
#include "support/error_log.h"
#include "support/shipped_tables.h"

namespace qv {
namespace {

// Stages one complete fight from the shipped tables and reduces it to an Outcome: when each
// monster died, the hero's remaining health and the projectiles still alive. Fight builds its own
// world, loads the tables, seeds the random source, spawns the units and runs frames until one
// side is dead or the time is up. The test runs it twice in one process with the same seed and
// expects equal outcomes, so state carried over from the first fight would show as a difference.
SdTable ReadCsv(const std::string& name) {
    return test_support::ShippedTable(name);
}

struct Outcome {
    // An entry stays -1 while its monster lives, so a negative value at the end means it survived.
    std::vector<int> deathFrames;  // per monster, in creation order
    float heroHp = 0;
    int shotsAlive = 0;
    // Compares heroHp exactly, so even a rounding difference between two runs counts as a
    // different fight.
    bool operator==(const Outcome&) const = default;
};

Outcome Fight(uint64_t seed) {
    skills_test::World w;
    NavSystem nav(w.engine);
    RegisterCombatComponents();
    RegisterSkillComponents();
    BuffSD::read(ReadCsv("buff"));
    SkillHitAffectSD::read(ReadCsv("saffect"));
    MSkillSD::read(ReadCsv("mskills"));
    HeroSD::table = ReadCsv("hero");
    MonsterSD::table = ReadCsv("monsters");
    // Must come after the world is built, because the World constructor seeds the generator with
    // 7.
    rnd::Seed(seed);

    // A 24 x 24 room.
    for (auto [pos, size] : {std::pair{Vec3(0, 0, 12.5f), Vec2(26, 1)},
                             {Vec3(0, 0, -12.5f), Vec2(26, 1)},
                             {Vec3(12.5f, 0, 0), Vec2(1, 26)},
                             {Vec3(-12.5f, 0, 0), Vec2(1, 26)}})
        w.Wall(pos, size);

    GameObject* spot = w.engine.Create("spot");
    spot->transform().setPosition(Vec3(0, 0, -6));
    Actor* hero = HeroSD::createActor(10000, &spot->transform());
    EXPECT_NE(hero, nullptr);
    if (!hero) return {};
    Actor::SetHero(hero);
    // Held as Ref, since a monster may be destroyed during the fight. The loop below takes a null
    // as a death.
    std::vector<Ref<Actor>> monsters;
    for (Vec3 p : {Vec3(-5, 0, 2), Vec3(0, 0, 3.5f), Vec3(5, 0, 2)}) {
        spot->transform().setPosition(p);
        // Turns the monsters to face -z, where the hero stands at z -6.
        spot->transform().setRotation(QuatFromEuler(Vec3(0, 180, 0)));
        Actor* m = MonsterSD::createActor(1102, &spot->transform(), Actor::team_monster);
        EXPECT_NE(m, nullptr);
        if (m) monsters.emplace_back(m);
    }
    hero->EnterAction<ActAutoAtk>();
    for (auto& m : monsters) m->EnterAction<ActAutoAtk>();

    Outcome out;
    out.deathFrames.assign(monsters.size(), -1);
    const float dt = 0.02f;
    // At most 2000 frames of 0.02 s, which is 40 s of game time.
    for (int f = 0; f < 50 * 40; ++f) {
        w.engine.Frame(dt);
        bool all = true;
        for (size_t i = 0; i < monsters.size(); ++i) {
            Actor* m = monsters[i].get();
            if (out.deathFrames[i] < 0 && (!m || m->isDead())) out.deathFrames[i] = f;
            all = all && out.deathFrames[i] >= 0;
        }
        if (all || hero->isDead()) break;
    }
    out.heroHp = hero->mCurAttri.getv(AAttri::hp);
    out.shotsAlive = SkillCastObj::LiveCount();
    // The hero pointer and the three tables below are static and would outlive this world. Its
    // destructor clears only the skill and hit-effect tables.
    Actor::SetHero(nullptr);
    BuffSD::all.clear();
    HeroSD::table = {};
    MonsterSD::table = {};
    return out;
}

TEST(SkillScene, HeroClearsARoomOfShootersByAutoAttackAndReplaysTheSame) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    const Outcome a = Fight(42);
    // Also guards the three indexed reads in the printf below: a fight that could not create its
    // hero returns an empty list.
    ASSERT_EQ(a.deathFrames.size(), 3u);
    for (int f : a.deathFrames) EXPECT_GE(f, 0) << "a monster survived";
    EXPECT_GT(a.heroHp, 0.f);
    EXPECT_LT(a.heroHp, 800.f);  // the monsters did shoot back
    std::printf("deaths at frames %d %d %d, hero hp %.0f\n", a.deathFrames[0], a.deathFrames[1],
                a.deathFrames[2], a.heroHp);
    const Outcome b = Fight(42);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(logged.Has("spore_spitter wanders without a navigation agent"));
}

}  // namespace
}  // namespace qv
