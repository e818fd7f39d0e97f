// Cost of the combat core per call: one hit through the damage rule, and the
// unit searches over a room of 100 units. Each reports its share of the
// 20 ms frame.
#include <benchmark/benchmark.h>

#include "combat/actor/actor.h"
#include "combat/damage/game_logic.h"
#include "frame_share.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/physics_components.h"

namespace {

struct Room {
    qv::Engine engine;
    qv::Actor* hero = nullptr;
    explicit Room(int monsters) {
        qv::Actor::ClearTeams();
        hero = Unit("hero", qv::Vec3(0), qv::Actor::team_hero, 1e9f);
        qv::Actor::SetHero(hero);
        for (int i = 0; i < monsters; ++i) {
            float x = float(i % 10) * 2.f - 9.f, z = float(i / 10) * 2.f + 1.f;
            Unit("m", qv::Vec3(x, 0, z), qv::Actor::team_monster, 1e9f);
        }
    }
    ~Room() { qv::Actor::SetHero(nullptr); }
    qv::Actor* Unit(const char* name, qv::Vec3 pos, int team, float hp) {
        qv::GameObject* go = engine.Create(name);
        go->transform().setPosition(pos);
        go->AddComponent<qv::Collider>();
        qv::Actor* a = go->AddComponent<qv::Actor>();
        a->Init();
        for (qv::AAttri* b : {&a->mBaseAttri, &a->mCurAttri}) {
            b->setv(qv::AAttri::hp, hp);
            b->setv(qv::AAttri::atk, 50);
            b->setv(qv::AAttri::crit, 0.2f);
        }
        qv::AAttri::Init(*a);
        a->setTeam(team);
        return a;
    }
};

// One skill hit of the hero on a monster (draws, crit, hp change and its
// listeners); the target never dies.
void BM_CombatCalcHurtPerHit(benchmark::State& state) {
    Room room(1);
    qv::rnd::Seed(7);
    qv::Actor* target = qv::Actor::teams[qv::Actor::team_monster].front().get();
    FrameShare share(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::GameLogic::CalcHurt({room.hero, 0.1f}, target, 1.f));
    }
}
BENCHMARK(BM_CombatCalcHurtPerHit);

// The nearest enemy among 100 monsters (the hero's target refresh).
void BM_CombatNearestEnemyOf100Units(benchmark::State& state) {
    Room room(100);
    FrameShare share(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::Actor::GetNearest(room.hero, qv::Actor::team_enemy, 100));
    }
}
BENCHMARK(BM_CombatNearestEnemyOf100Units);

// A 90 degree fan of radius 8 over 100 monsters (a breath or a sweep).
void BM_CombatFanSearchOf100Units(benchmark::State& state) {
    Room room(100);
    std::vector<qv::Actor*> out;
    FrameShare share(state);
    for (auto _ : state) {
        out.clear();
        qv::Actor::searchActorsInFan(8, 90, qv::Vec3(0, 0, 1), qv::Vec3(0), qv::Actor::team_hero,
                                     out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CombatFanSearchOf100Units);

}  // namespace
