// Projectiles and the projectile kinds: fire-point patterns, fans, bounces,
// wall reflection, child projectiles, kill effects, arcs and pooling.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "combat/buffs/buff_sd.h"
#include "platform/core/paths.h"
#include "skill_fixture.h"
#include "skills/effect_components.h"
#include "support/recording_effects.h"

namespace qv {
namespace {

using skills_test::ProbeSkill;
using skills_test::World;

// Runs projectiles and the skills that launch them in a headless engine with real physics, and
// judges them by hp, live projectiles and recorded effects. A typical test fills the affect and
// skill tables, creates units that attach skills by row id, launches through Play or World::Shot,
// then steps frames. The tables and the projectile pool are static, so each test relies on World
// to clear them. Units default to 1000 hp and an attack of 10, which is why one hit reads as 990.
float YawOf(const Transform& t) {
    float y = t.eulerAngles().y;
    // Folds the upper half of the circle to negative angles, so 350 becomes -10 and yaws on either
    // side of +z sort next to each other. Exactly 180 stays 180.
    return y > 180 ? y - 360 : y;
}

// Names of the points chosen, as "set/leaf".
std::vector<std::string> Names(const std::vector<GameObject*>& pts) {
    std::vector<std::string> out;
    // Leaf names repeat in every set, so the parent's name is needed to tell f/1 from b/1. Input
    // order is kept, so comparing results also checks the order of the points.
    for (auto* g : pts) out.push_back(g->parent()->name() + "/" + g->name());
    return out;
}

TEST(MultiShootPoints, ArrowAttributesPickFirePoints) {
    World w;
    GameObject* hero = w.engine.Create("hero");
    GameObject* fp = w.engine.Create("firePoints", hero);
    for (const char* set : {"f", "b", "sl", "sr", "hl", "hr"}) {
        GameObject* s = w.engine.Create(set, fp);
        for (const char* leaf : {"1", "2_1", "2_2", "3_1", "3_2", "3_3"}) w.engine.Create(leaf, s);
    }
    auto* a = hero->AddComponent<Actor>();
    // The points have to exist by now, because the shooting configuration is built from them. The
    // assertion below guards the read of element 0.
    a->apoints.InitHeroAnchor(*a);
    ASSERT_FALSE(a->apoints.MultiShootConfig.empty());
    const auto& cfg = a->apoints.MultiShootConfig[0];
    using V = std::vector<std::string>;
    const V one{"f/1"}, two{"f/2_1", "f/2_2"}, three{"f/3_1", "f/3_2", "f/3_3"};
    // Only the whole part of arrow_cf counts, cut toward zero: 1.9 still gives two points and -1.5
    // still gives one. Both -1 and 0 leave a single shot, -2 removes it, and values from 2 up stay
    // at three.
    const std::map<float, V> front = {{-2.f, {}},   {-1.5f, one}, {-1.f, one},
                                      {0.f, one},   {1.f, two},   {1.9f, two},
                                      {2.f, three}, {3.f, three}, {5.f, three}};
    for (const auto& [cf, expect] : front) {
        World::Cur(a, AAttri::arrow_cf, cf);
        EXPECT_EQ(Names(MultiShootPoints(cfg, a->mCurAttri)), expect) << "arrow_cf " << cf;
    }
    // Front 1, one diagonal each side, two rear, three each side.
    World::Cur(a, AAttri::arrow_cf, 1);
    // A side set has no shot of its own to start from, so 1 here gives one point per side, while
    // arrow_cf 1 gives two in front.
    World::Cur(a, AAttri::arrow_cs, 1);
    World::Cur(a, AAttri::arrow_cb, 2);
    // 7 is more than the three leaves a set can offer at once, so this also checks the cap.
    World::Cur(a, AAttri::arrow_ch, 7);
    // The order is part of the expectation: front, rear, sl before sr, but hr before hl.
    EXPECT_EQ(Names(MultiShootPoints(cfg, a->mCurAttri)),
              (V{"f/2_1", "f/2_2", "b/2_1", "b/2_2", "sl/1", "sr/1", "hr/3_1", "hr/3_2", "hr/3_3",
                 "hl/3_1", "hl/3_2", "hl/3_3"}));
}

// The row's 60 is the full width of the fan, so five shots stand 60 / (5 - 1) = 15 degrees apart,
// centred on the aim: 45 - 30 = 15 up to 45 + 30 = 75. A count of 1 launches nothing, not even a
// shot straight ahead.
TEST(FanShoot, SpreadsEvenlyAroundTheAimAndNeedsTwo) {
    for (int count : {5, 1}) {
        World w;
        World::Affects("1,hit,,1,1,,,,0,0,0,,,\n");
        World::Skills("1,fan,fanshoot,,0,,,def,,20,,,0,,,1,,bullet_spore,0,60," +
                      std::to_string(count) + ",5\n");
        Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, {1});
        Actor* hero = w.Unit("hero", Vec3(10, 0, 10), Actor::team_hero);
        Skill* s = World::SkillOf(m);
        // atk_time is 0 in the row, so the shots leave inside Play and can be read before any
        // frame has moved them.
        s->Play(hero, nullptr);
        std::vector<float> yaws;
        for (GameObject* g : w.engine.Roots())
            if (auto* p = g->GetComponent<SkillCastObj>(); p && p->alive())
                yaws.push_back(YawOf(p->transform()));
        // Sorting makes the comparison independent of the order in which the engine lists its root
        // objects.
        std::sort(yaws.begin(), yaws.end());
        if (count == 1) {
            EXPECT_TRUE(yaws.empty());
            continue;
        }
        // The aim is 45 degrees (toward the hero's hurt point, pitch aside).
        std::vector<float> expect{15, 30, 45, 60, 75};
        ASSERT_EQ(yaws.size(), expect.size());
        for (size_t i = 0; i < yaws.size(); ++i) EXPECT_NEAR(yaws[i], expect[i], 0.05f);
    }
}

TEST(Projectile, ShotsFlashOutOfTheMuzzleAndHitsSparkWhereTheyLand) {
    // Declared before the world so that it is destroyed after it and can still record while the
    // world is torn down.
    test_support::RecordingEffects fx;
    World w;
    World::Affects("1,hit,,1,1,,,,0,0,0,,,\n");
    World::Skills("1,fan,fanshoot,,0,,,def,,20,,,0,,,1,,bullet_spore,0,60,3,5\n");
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, {1});
    Actor* hero = w.Unit("hero", Vec3(0, 0, 4), Actor::team_hero);
    World::SkillOf(m)->Play(hero, nullptr);
    // One flash for each of the three shots, from where it leaves, along it.
    std::vector<SkillCastObj*> shots;
    for (GameObject* g : w.engine.Roots())
        if (auto* p = g->GetComponent<SkillCastObj>(); p && p->alive()) shots.push_back(p);
    ASSERT_EQ(shots.size(), 3u);
    ASSERT_EQ(fx.Names(), std::vector<std::string>(3, "muzzle"));
    // Pairs flashes and shots by index, which relies on the root objects being listed in launch
    // order.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fx.played[i].at, shots[i]->transform().position());
        EXPECT_NEAR(glm::dot(fx.played[i].dir, shots[i]->transform().forward()), 1, 1e-4);
    }
    // The middle shot lands on the hero: a spark where it hit him.
    fx.played.clear();
    // The fan is 60 wide with three shots, so they leave at -30, 0 and 30 degrees and the middle
    // one heads straight at the hero 4 away.
    ASSERT_TRUE(w.Until([&] { return World::Hp(hero) < 1000; }, 300));
    ASSERT_FALSE(fx.played.empty());
    EXPECT_EQ(fx.played.back().name, "spark");
    // The spark belongs at the point of contact, not at the hero's centre, so the check only asks
    // for it to be near him.
    EXPECT_LT(PlaneDistance(fx.played.back().at, hero->transform().position()), 1.5f);
}

// A hero with a projectile skill and the bounce attributes.
struct Bouncer {
    World w;
    // The engine in w owns the hero and his skill, so neither pointer may be used once a test has
    // destroyed the hero's object.
    Actor* hero;
    Skill* skill;
    explicit Bouncer(const std::string& affects = "1,hit,,1,1,,,,0,0,0,,,\n") {
        // Tables come first, because Unit attaches skills by looking up their ids.
        World::Affects(affects);
        // The probe kind launches nothing itself. The skill is only the source of the projectiles
        // that tests start by hand, and its ha_1 names affect 1 as what they do on a hit.
        World::Skills("1,shot,probe,,0,,,def,,20,,,0,,,1,,,,,,\n");
        // Stands 20 behind the origin, where the tests place their shots, so that no shot starts
        // inside his body.
        hero = w.Unit("hero", Vec3(0, 0, -20), Actor::team_hero, {1});
        skill = World::SkillOf(hero);
    }
};

TEST(Projectile, BouncesThroughThreeMonstersThenEnds) {
    Bouncer b;
    // arrow_act 2 selects bouncing, arrow_rbc 2 allows two bounces and so three hits, and
    // arrow_rbd 4 is the reach for the next target. From m1 to m2 is 3 and from m2 to m3 is 1.6,
    // both in reach, while far is 9 from m1.
    World::Cur(b.hero, AAttri::arrow_act, 2);
    World::Cur(b.hero, AAttri::arrow_rbc, 2);
    World::Cur(b.hero, AAttri::arrow_rbd, 4);
    // Each next monster is nearer than the one hit before it.
    Actor* m1 = b.w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster);
    Actor* m2 = b.w.Unit("m2", Vec3(3, 0, 3), Actor::team_monster);
    Actor* m3 = b.w.Unit("m3", Vec3(3, 0, 4.6f), Actor::team_monster);
    Actor* far = b.w.Unit("far", Vec3(-9, 0, 3), Actor::team_monster);
    SkillCastObj* p = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
    ASSERT_TRUE(b.w.Until([&] { return !p->alive(); }, 300));
    for (Actor* m : {m1, m2, m3}) EXPECT_EQ(World::Hp(m), 990) << m->gameObject()->name();
    EXPECT_EQ(World::Hp(far), 1000);
}

TEST(Projectile, BouncesBackAndForthBetweenTwoUntilTheCountIsUsed) {
    Bouncer b;
    World::Cur(b.hero, AAttri::arrow_act, 2);
    World::Cur(b.hero, AAttri::arrow_rbc, 3);
    // The two stand 4 apart, inside the reach of 5. After the second hit the only other unit in
    // reach has been hit already, so a unit must become a valid target again once the shot has
    // struck another.
    World::Cur(b.hero, AAttri::arrow_rbd, 5);
    Actor* m1 = b.w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster);
    Actor* m2 = b.w.Unit("m2", Vec3(0, 0, 7), Actor::team_monster);
    SkillCastObj* p = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
    ASSERT_TRUE(b.w.Until([&] { return !p->alive(); }, 300));
    // m1, m2, m1, m2: four hits for three bounces.
    EXPECT_EQ(World::Hp(m1), 980);
    EXPECT_EQ(World::Hp(m2), 980);
}

TEST(Projectile, PiercesWithFlyOnAndEndsWithoutArrowAct) {
    // arrow_act 1 lets the shot pass through units and 0 ends it at the first one.
    for (int act : {1, 0}) {
        Bouncer b;
        World::Cur(b.hero, AAttri::arrow_act, float(act));
        Actor* m1 = b.w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster);
        Actor* m2 = b.w.Unit("m2", Vec3(0, 0, 6), Actor::team_monster);
        SkillCastObj* p = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
        // 60 frames of 0.01 s at speed 20 cover 12 units, well past m2 at 6.
        b.w.Frames(60);
        EXPECT_EQ(World::Hp(m1), 990) << "act " << act;
        EXPECT_EQ(World::Hp(m2), act == 1 ? 990 : 1000) << "act " << act;
        // A piercing shot may also end by reaching its range, so being alive is tied to movedist
        // and the check holds whatever flyMaxDist is.
        EXPECT_EQ(p->alive(), act == 1 && p->movedist < SkillCastObj::flyMaxDist);
    }
}

TEST(Projectile, ReflectsOffOneWallThenVanishesAtTheNext) {
    Bouncer b;
    // With arrow_wct at 2 the shot turns back at a wall, and arrow_rbc 1 lets it do so once.
    World::Cur(b.hero, AAttri::arrow_wct, 2);
    World::Cur(b.hero, AAttri::arrow_rbc, 1);
    b.w.Wall(Vec3(0, 0, 5.5f), Vec2(20, 1));   // face at z = 5
    b.w.Wall(Vec3(0, 0, -5.5f), Vec2(20, 1));  // face at z = -5
    SkillCastObj* p = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 10);
    float maxZ = -100, minZ = 100, flown = 0;
    ASSERT_TRUE(b.w.Until(
        [&] {
            if (!p->alive()) return true;
            // Samples are taken only while the shot lives, so the three values stay at its last
            // live frame and do not depend on what an ended projectile still holds.
            flown = p->movedist;
            maxZ = std::max(maxZ, p->transform().position().z);
            minZ = std::min(minZ, p->transform().position().z);
            return false;
        },
        400));
    EXPECT_LT(maxZ, 5.f);
    EXPECT_GT(minZ, -5.f);
    EXPECT_LT(minZ, -4.5f);  // it came back all the way to the second wall
    // 5 units to the first face and 10 back to the second make 15. The margin covers turning short
    // of a face and the last step of 10 * 0.01 = 0.1, which may go unsampled.
    EXPECT_NEAR(flown, 15.f, 0.5f);
}

TEST(Projectile, ChildProjectilesSkipTheUnitHitAndCarryTheirRow) {
    // The last three cells ask for four arrow_split children at speed 10. They leave the point of
    // impact at right angles: +z, -z, +x and -x.
    Bouncer b("1,split,,1,1,,,,0,0,0,arrow_split,10,4\n");
    Actor* m1 = b.w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster);
    // The children start near m1's front face at z = 2.5, not at its centre, so this unit is set
    // at 2.4 to lie in the path of the +x child.
    Actor* side = b.w.Unit("side", Vec3(3, 0, 2.4f), Actor::team_monster);
    Actor* back = b.w.Unit("back", Vec3(0, 0, -3), Actor::team_monster);
    World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
    // The parent needs about 0.13 s to reach m1. That leaves the children over 0.6 s at speed 10,
    // enough for the 5 units to the back unit.
    b.w.Frames(80);
    EXPECT_EQ(World::Hp(m1), 990);    // the parent only; children ignore it
    EXPECT_EQ(World::Hp(side), 990);  // one child, which then ends
    EXPECT_EQ(World::Hp(back), 990);
    // The children going +z (through m1) and -x fly on; the other two ended.
    EXPECT_EQ(SkillCastObj::LiveCount(), 2);
}

TEST(KillEffects, ApplyOncePerKillAndNeverOnACorpse) {
    World w;
    // 1: the hit; 2: on kill, a buff on the corpse; 3: hitd splash that kills
    // the neighbour and gives it a buff.
    BuffSD::read(CSVReader::ExplainString(
        "id,name,type,arg1,arg2,life,aff_i,eff,effl,epos,at,ltype,hitp\nc\nc\n"
        "101,Poison,2,-0.15,,3.5,1,,,1,0,1,1\n"));
    // Row 3 is a splash with a reach of 3 in arg1, and m2 stands 1.5 from m1. Row 1 is the plain
    // hit that starts the chain.
    World::Affects(
        "1,hit,,1,1,,,,0,0,0,,,\n"
        "2,mark,,1,0,,,,0,101,0,,,\n"
        "3,burst,,1,2,3,,,0,101,0,,,\n"
        "4,again,,1,1,,,,0,101,0,,,\n");
    // Row 1 answers to kills and then cools for 5 s. Row 2 names affect 2 in hda_1, the one
    // applied on a kill.
    World::Skills(
        "1,kill,probe,,5,,,kill,,20,,,0,,,,,,,,,\n"
        "2,shot,probe,,0,,,def,,20,,,0,,,1,2,,,,,\n");
    // An attack of 100 against units with 50 hp makes each hit a kill.
    Actor* hero = w.Unit("hero", Vec3(0, 0, -5), Actor::team_hero, {1, 2}, 1000, 100);
    // Kill rows that hit the corpse again must not start the kill anew.
    SkillList::Of(hero)->hitd_affect = {SkillHitAffectSD::safeget(3), SkillHitAffectSD::safeget(4)};
    Actor* m1 = w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster, {}, 50);
    Actor* m2 = w.Unit("m2", Vec3(1.5f, 0, 3), Actor::team_monster, {}, 50);
    Skill* shot = World::SkillOf(hero, 1);
    // The whole chain runs inside this one call, since no frame is stepped: m1 dies, the kill rows
    // apply, the splash kills m2, and row 4 strikes a corpse.
    shot->OnHit(m1);
    EXPECT_TRUE(m1->isDead());
    EXPECT_TRUE(m2->isDead());
    // The kill skill fires for the first kill; the second finds it cooling.
    EXPECT_EQ(dynamic_cast<ProbeSkill*>(World::SkillOf(hero, 0))->fired.size(), 1u);
    // Strikes the corpse again through both forms of OnHit, with and without an explicit position
    // and row.
    shot->OnHit(m1);
    shot->OnHit(m1, m1->transform().position(), SkillHitAffectSD::safeget(1).get());
    EXPECT_EQ(dynamic_cast<ProbeSkill*>(World::SkillOf(hero, 0))->fired.size(), 1u);
    // World's destructor empties the skill and affect tables but not this one, so buff 101 would
    // otherwise leak into later tests.
    BuffSD::all.clear();
}

TEST(Arc, LandsOnThePointAtTheSpeedItFliesWith) {
    for (float scale : {1.f, 0.5f}) {
        World w;
        // Has to follow the creation of the world, whose constructor sets the scale back to 1.
        ProjectileGlobals::MonsterGlobalSpeedSale = scale;
        World::Affects("1,hit,,1,1,,,,0,0,0,,,\n");
        World::Skills("1,lob,probe,,0,,,def,,20,,,0,,,1,,,,,,\n");
        Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, {1});
        // The target is as high as the launch point, so the top of the arc falls half-way through
        // the flight.
        const Vec3 target(0, 0.5f, 20);
        SkillCastObj* p = SkillCastObj::Spawn("eff/skill/bullet_boulder");
        p->transform().setPosition(Vec3(0, 0.5f, 0));
        p->Init(World::SkillOf(m), target, 1.f, 10.f);
        EXPECT_TRUE(p->useUpSpeed);
        // 20 units at speed 10 take 2 s, and a scale of 0.5 stretches that to 4 s.
        const float flight = 2.f / scale, dt = 0.005f;
        float top = 0;
        // The first half of the flight is stepped frame by frame to catch the peak; the second
        // half then runs to the landing.
        for (int i = 0; i < int(flight / 2 / dt); ++i) {
            w.engine.Frame(dt);
            top = std::max(top, p->transform().position().y);
        }
        EXPECT_GT(top, 5.f) << "scale " << scale;
        w.Frames(int(flight / 2 / dt), dt);
        Vec3 at = p->transform().position();
        EXPECT_NEAR(at.z, target.z, 0.1f) << "scale " << scale;
        // The height gets a wider margin than z because a steep arc changes y faster near its end,
        // so an error of one step shows more there.
        EXPECT_NEAR(at.y, target.y, 0.3f) << "scale " << scale;
    }
}

TEST(Arc, PassesOverWhatIsLowerThanItAndLandsOnTheTarget) {
    // A boss lob (fcast 1, speed 10) at a hero 20 away peaks 15 high half-way.
    struct Case {
        const char* name;
        bool pet;          // a hero-side unit half-way
        float wallHeight;  // a wall across the way half-way; 0 for none
        float heroHp;      // after the flight
    };
    const Case cases[] = {{"open ground", false, 0, 990},
                          {"over a pet", true, 0, 990},
                          {"over a low wall", false, 3, 990},
                          {"into a wall taller than the arc", false, 40, 1000}};
    for (const Case& c : cases) {
        World w;
        World::Affects("1,hit,,1,1,,,,0,0,0,,,\n");
        World::Skills("1,lob,shoot,,0,3,,def,,20,,,0,,,1,,bullet_boulder,0,1,10,,,\n");
        // Created before the pet, because Unit makes the first hero-side unit Actor::hero.
        Actor* hero = w.Unit("hero", Vec3(0, 0, 20), Actor::team_hero);
        Actor* pet = c.pet ? w.Unit("pet", Vec3(0, 0, 10), Actor::team_hero) : nullptr;
        if (c.wallHeight > 0) {
            GameObject* wall = w.Wall(Vec3(0, 0, 10), Vec2(8, 1));
            auto* col = wall->GetComponent<Collider>();
            // Wall builds a box 3 high centred on the ground. Raising the centre by half the new
            // height stands it on the ground instead, so a height of 40 spans 0 to 40, and Refresh
            // has to follow both changes.
            col->size.y = c.wallHeight;
            col->center.y = c.wallHeight / 2;
            col->Refresh();
        }
        Actor* boss = w.Unit("boss", Vec3(0), Actor::team_monster, {1});
        World::SkillOf(boss)->Play(hero, nullptr);
        // 3 s, against a flight of 20 / 10 = 2 s.
        w.Frames(150, 0.02f);
        EXPECT_EQ(World::Hp(hero), c.heroHp) << c.name;
        if (pet) {
            EXPECT_EQ(World::Hp(pet), 1000) << c.name;
        }
        // The boulder must be gone in every case, including the one where it strikes the wall
        // instead of the hero.
        EXPECT_EQ(SkillCastObj::LiveCount(), 0) << c.name;
    }
}

TEST(MultiShoot, AUnitWithoutFirePointsFiresNothingAndSaysSoOncePerKind) {
    // Dev mode and the log sink are global, so both are put back at the end for the tests that
    // follow.
    const bool dev = paths::DevMode();
    paths::SetDevMode(true);
    std::vector<std::string> warned;
    // The sink holds warned by reference, so it must be removed before warned goes out of scope.
    log::SetSink([&](log::Level lv, std::string_view m) {
        if (lv == log::Level::Warn && m.find("fire points") != std::string_view::npos)
            warned.emplace_back(m);
    });
    {
        World w;
        World::Affects("1,hit,,1,1,,,,0,0,0,,,\n");
        World::Skills("1,shot,mshoot,,0,0.3,,def,,20,,,0,,,1,,eff/skill/arrow_hero,,,,,,\n");
        Actor* target = w.Unit("target", Vec3(0, 0, 3), Actor::team_monster);
        std::vector<Actor*> shooters;
        // Three shooters share two names, so two warnings show that the message is given once per
        // name, not per unit or per cast.
        for (const char* kind : {"owlet_nofp", "owlet_nofp", "fox_nofp"})
            shooters.push_back(w.Unit(kind, Vec3(0), Actor::team_hero, {1}));
        for (Actor* a : shooters) {
            World::Cur(a, AAttri::arrow_fs, 20);
            World::SkillOf(a)->Play(target, nullptr);
        }
        w.Frames(20, 0.02f);
        EXPECT_EQ(SkillCastObj::LiveCount(), 0);
        EXPECT_EQ(World::Hp(target), 1000);
        EXPECT_EQ(warned.size(), 2u) << "one line for each kind of unit";
    }
    log::SetSink(nullptr);
    paths::SetDevMode(dev);
}

TEST(Pool, AReusedProjectileStartsClean) {
    Bouncer b;
    Actor* m1 = b.w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster);
    // Piercing keeps the shot alive after its hit, so it can be destroyed by hand while it still
    // remembers m1.
    World::Cur(b.hero, AAttri::arrow_act, 1);
    SkillCastObj* p = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
    // Set only to leave something behind that a reused projectile would have to drop.
    p->IgnoreActor = b.hero;
    // 14 frames at speed 20 cover 2.8 units, which puts the shot inside m1's box from 2.5 to 3.5.
    b.w.Frames(14);
    ASSERT_FALSE(p->ActorInCollider.empty());
    p->Destroy();
    EXPECT_EQ(SkillCastObj::PooledCount(), 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    SkillCastObj* again = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
    // The pool held just this one projectile, so the same object must come back. Its fields are
    // checked before any frame can change them.
    EXPECT_EQ(again, p);
    EXPECT_TRUE(again->ActorInCollider.empty());
    EXPECT_TRUE(again->IgnoreActor.empty());
    EXPECT_EQ(again->movedist, 0.f);
    b.w.Frames(14);
    // Two flights of one hit each. Had m1 stayed in ActorInCollider, the second flight would have
    // passed it without a hit.
    EXPECT_EQ(World::Hp(m1), 980);  // hit again by the reused projectile
}

TEST(Projectile, AGoneSkillFliesOnAndHitsNothing) {
    Bouncer b;
    Actor* m1 = b.w.Unit("m1", Vec3(0, 0, 3), Actor::team_monster);
    SkillCastObj* p = World::Shot(b.skill, Vec3(0, 0.5f, 0), 0, 20);
    // Takes the skill away with its owner while the shot is in the air and still holds a link to
    // it.
    b.w.engine.Destroy(b.hero->gameObject());
    // 40 frames at speed 20 cover 8 units, so the shot has had time to cross m1 at 3.
    b.w.Frames(40);
    EXPECT_EQ(World::Hp(m1), 1000);
    EXPECT_TRUE(!p->alive() || p->movedist > 3);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Counts live projectiles among the root objects. Pooled ones keep their component, so alive() is
// what leaves them out.
int LiveShots(World& w) {
    int n = 0;
    for (GameObject* g : w.engine.Roots())
        if (auto* p = g->GetComponent<SkillCastObj>(); p && p->alive()) ++n;
    return n;
}

// The count pair is drawn with its upper end left out: 3,5 gives 3 or 4, while equal ends give
// that number. A count of 1 fires nothing, as with the plain fan. The second pair is the number of
// volleys and the seconds between them.
TEST(RichFanShoot, CountsAndVolleys) {
    struct Case {
        const char* count;
        const char* rounds;
        std::set<int> perVolley;
        int volleys;
    } cases[] = {{"3,3", "1,0", {3}, 1},
                 {"3,5", "1,0", {3, 4}, 1},
                 {"1,1", "1,0", {0}, 1},
                 {"4,4", "3,0.5", {4}, 3}};
    for (const auto& c : cases) {
        for (int run = 0; run < 8; ++run) {
            World w;
            // Seeds after the world is made, since its constructor seeds too; otherwise all eight
            // runs would draw the same numbers.
            rnd::Seed(uint64_t(run) + 1);
            World::Affects("1,hit,,1,1,,,,0,0,0,,,\n");
            // The pairs are quoted so that their commas stay inside one CSV cell.
            World::Skills(
                std::string("1,rfs,rfs,,0,,,def,,20,,,0,,,1,,bullet_seed,0,\"40,60\",\"") +
                c.count + "\",\"5,6\",\"0,0\",\"-1,1\",\"" + c.rounds + "\"\n");
            Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, {1});
            Actor* hero = w.Unit("hero", Vec3(0, 0, 8), Actor::team_hero);
            World::SkillOf(m)->Play(hero, nullptr);
            int total = LiveShots(w);
            std::vector<int> seen{total};
            for (int v = 1; v < c.volleys; ++v) {
                // 49 frames end at 0.49 s, just short of the 0.5 s gap, and the next two step over
                // it.
                w.Frames(49);
                EXPECT_EQ(LiveShots(w), total) << c.count << " " << c.rounds;  // not yet
                w.Frames(2);
                // The difference equals the new volley only as long as all earlier shots are still
                // flying.
                seen.push_back(LiveShots(w) - total);
                total = LiveShots(w);
            }
            for (int n : seen) EXPECT_TRUE(c.perVolley.count(n)) << c.count << " got " << n;
        }
    }
}

TEST(Laser, SideWarningsDuringTheWarningThenSideBeams) {
    World w;
    World::Affects("24,laser,,1,1,,,,0,0,0,,,\n");
    World::Skills("1,beam,laser,,5,0.6,,def,,20,0.5,yj_laser,0.1,,,24,,laser_hero,3,0.5,15,\n");
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, {1});
    GameObject* fp = w.engine.Create("firePoints", hero->gameObject());
    for (const char* set : {"f", "b", "sl", "sr", "hl", "hr"}) {
        GameObject* s = w.engine.Create(set, fp);
        // The hl points face -x and the hr points +x, toward the units on either side. All leaves
        // of a set share one place and direction, so its two beams overlap and both strike the
        // same unit.
        const float yaw = std::string(set) == "hl" ? -90.f : std::string(set) == "hr" ? 90.f : 0.f;
        for (const char* leaf : {"1", "2_1", "2_2", "3_1", "3_2", "3_3"}) {
            GameObject* p = w.engine.Create(leaf, s);
            p->transform().setLocalPosition(Vec3(0, 1, 0));
            p->transform().setLocalEulerAngles(Vec3(0, yaw, 0));
        }
    }
    // Unit made the hero without fire points, so they are read in once the hierarchy is complete.
    hero->apoints.InitHeroAnchor(*hero);
    World::Cur(hero, AAttri::arrow_cf, -2);  // no front beam
    World::Cur(hero, AAttri::arrow_ch, 2);
    Actor* right = w.Unit("right", Vec3(6, 0, 0), Actor::team_monster);
    Actor* left = w.Unit("left", Vec3(-6, 0, 0), Actor::team_monster);
    Actor* front = w.Unit("front", Vec3(0, 0, 6), Actor::team_monster);
    // Looks at root objects only, which is where the warnings and beams are created.
    auto count = [&](auto pred) {
        int n = 0;
        for (GameObject* g : w.engine.Roots())
            if (pred(g)) ++n;
        return n;
    };
    auto warnings = [&] {
        return count([](GameObject* g) { return g->GetComponent<SkillYujingEff>() != nullptr; });
    };
    auto beams = [&] {
        return count([](GameObject* g) { return g->GetComponent<SkillLaserObj>() != nullptr; });
    };
    World::SkillOf(hero)->Play(front, nullptr);
    // Two points on each side give four warnings, shown as soon as the cast starts.
    EXPECT_EQ(warnings(), 4);
    EXPECT_EQ(beams(), 0);
    // 0.45 s is still inside the 0.5 s of yj_time. The next 20 frames reach 0.65 s, past the
    // further 0.1 s of atk_time.
    w.Frames(45);
    EXPECT_EQ(beams(), 0);
    w.Frames(20);
    EXPECT_EQ(beams(), 4);
    w.Frames(5);
    // Each side unit is hit once by each of its two beams; the front one never.
    EXPECT_EQ(World::Hp(right), 980);
    EXPECT_EQ(World::Hp(left), 980);
    EXPECT_EQ(World::Hp(front), 1000);
    w.Frames(60);
    EXPECT_EQ(warnings() + beams(), 0);  // both timed out
}

}  // namespace
}  // namespace qv
