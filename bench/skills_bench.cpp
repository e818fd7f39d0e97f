// HeavyRoom: one frame of a heavy fight, logic and physics: 40 shooting
// monsters, the hero with the full multi-shot and its second volley (about
// 400 projectiles in the air), 60 buffs. Built from the game's own tables and
// templates; one frame per iteration after a warm-up. Reports the share of
// the 20 ms frame ("frame_pct") and the mean cost in ms ("ms_per_frame").
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "combat/game_layers.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/buffs/buff_list.h"
#include "combat/buffs/buff_sd.h"
#include "combat/register_combat.h"
#include "frame_share.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "shell/register.h"
#include "shell/tables/csv_reader.h"
#include "skills/register_skills.h"
#include "skills/skill_cast_obj.h"
#include "skills/skill_list.h"

namespace {

qv::SdTable ReadCsv(const std::string& name) {
    auto bytes = qv::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Assets/Game/Config/db/english/" +
                                   name + ".csv");
    if (!bytes) return {};
    return qv::CSVReader::ExplainString(std::string(bytes->begin(), bytes->end()), nullptr, name);
}

struct HeavyRoom {
    qv::Engine engine;
    qv::PhysicsSystem physics{engine, qv::GameLayerMatrix()};
    qv::NavSystem nav{engine};
    qv::Actor* hero = nullptr;
    std::vector<qv::Ref<qv::Actor>> monsters;

    HeavyRoom() {
        using namespace qv;
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        for (auto& t : Actor::teams) t.clear();
        RegisterEngineComponents();
        RegisterShellComponents();
        RegisterCombatComponents();
        RegisterSkillComponents();
        BuffSD::read(ReadCsv("buff"));
        SkillHitAffectSD::read(ReadCsv("saffect"));
        MSkillSD::read(ReadCsv("mskills"));
        HeroSD::table = ReadCsv("hero");
        MonsterSD::table = ReadCsv("monsters");
        rnd::Seed(11);

        GameObject* spot = engine.Create("spot");
        spot->transform().setPosition(Vec3(0, 0, -10));
        hero = HeroSD::createActor(10000, &spot->transform());
        Actor::hero = hero;
        Endless(hero);
        AAttri& c = hero->mCurAttri;
        c.setv(AAttri::atk_d, 40);
        c.setv(AAttri::atksd, 6);
        c.setv(AAttri::arrow_act, 1);  // arrows pierce and fly their whole range
        c.setv(AAttri::arrow_fs, 9);   // slow enough to keep about 400 in the air
        for (int a : {AAttri::arrow_cf, AAttri::arrow_cb, AAttri::arrow_cs, AAttri::arrow_ch})
            c.setv(a, 3);
        if (auto* l = SkillList::Of(hero)) l->fastatk = 0.1f;
        for (int i = 0; i < 40; ++i) {
            spot->transform().setPosition(
                Vec3(float(i % 10) * 3.f - 13.5f, 0, float(i / 10) * 3.f + 2.f));
            spot->transform().setRotation(QuatFromEuler(Vec3(0, 180, 0)));
            Actor* m = MonsterSD::createActor(1102, &spot->transform(), Actor::team_monster);
            if (!m) continue;
            Endless(m);
            m->FireRandomWalkTime = Vec2(0);
            monsters.emplace_back(m);
        }
        hero->EnterAction<ActAutoAtk>();
        for (auto& m : monsters) m->EnterAction<ActAutoAtk>();
    }
    // Nobody dies: the ceiling first, then the hp.
    static void Endless(qv::Actor* a) {
        a->mCurAttri.setv(qv::AAttri::hpmax, 1e9f);
        a->mCurAttri.setv(qv::AAttri::hp, 1e9f);
    }
    ~HeavyRoom() {
        qv::SkillCastObj::ClearPool();
        qv::Actor::hero.reset();
    }
    // Keeps 60 buffs on the monsters: a permanent one on each, a refreshed
    // poison on half of them.
    void Buffs() {
        using namespace qv;
        const HitSource src{hero, 0};
        for (size_t i = 0; i < monsters.size(); ++i) {
            Actor* m = monsters[i].get();
            if (!m) continue;
            BuffList::Of(*m).Add(src, 110);
            if (i % 2 == 0) BuffList::Of(*m).Add(src, 101);
        }
    }
};

void BM_HeavyRoomFrame(benchmark::State& state) {
    HeavyRoom room;
    const float dt = 0.02f;
    for (int i = 0; i < 150; ++i) {
        if (i % 50 == 0) room.Buffs();
        room.engine.Frame(dt);
    }
    int frames = 0;
    double secs = 0;
    {
        FrameShare share(state);
        for (auto _ : state) {
            if (frames % 50 == 0) {
                state.PauseTiming();
                room.Buffs();
                state.ResumeTiming();
            }
            auto t0 = std::chrono::steady_clock::now();
            room.engine.Frame(dt);
            secs += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
        }
    }
    state.counters["ms_per_frame"] = frames ? 1000.0 * secs / frames : 0.0;
    state.counters["frame_pct"] = frames ? 100.0 * secs / frames / 0.020 : 0.0;
    state.counters["projectiles"] = qv::SkillCastObj::LiveCount();
    int buffs = 0;
    for (auto& r : room.monsters)
        if (qv::Actor* m = r.get()) buffs += qv::BuffList::Of(*m).Count();
    state.counters["buffs"] = buffs;
    state.counters["hero_alive"] = room.hero->isDead() ? 0 : 1;
}
BENCHMARK(BM_HeavyRoomFrame)->Name("HeavyRoom")->Unit(benchmark::kMillisecond);

}  // namespace
