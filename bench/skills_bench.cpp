// HeavyRoom/N: one frame of a heavy fight, logic and physics, with N
// monsters (10, 40, 100, 200: the scaling curve; 40 is the room described
// here, the others scale every ring's count by N / 40 and its radius by the
// square root of that, so that the crowd is as dense). 40 monsters of
// the first chapter's kinds (6 claw thornlings, 4 charging beetles, 14 spore
// spitters, 14 fanshrooms and two summoning stump bosses) stand around the
// hero beyond their attack range and chase him across the room, so that they
// walk in, shoot or strike, and are hit; the hero, with twice the shipped
// attack speed, fires the full multi-shot with its second volley, and 60
// buffs are kept on the monsters. He is steered as a player would: he stands
// and shoots, then walks a leg of a hexagon (see Steer), so that the crowd
// round him changes and every monster gets its turn to reach him. Built from
// the game's own tables and templates; one frame per iteration after a
// warm-up, 3000 timed frames (a minute of the fight), so the counts of the
// run are the same on every machine.
// Counters, each averaged over the timed frames: "ms_per_frame" and
// "frame_pct" (share of the 20 ms frame), "monsters" (alive), "acted"
// (monsters that moved or were casting in the frame), "projectiles" (in the
// air), "buffs" (on the monsters) and "hits" (hit-point losses of any unit);
// "moved_once", "cast_once" and "hit_once" count the placed monsters that
// moved, cast and were hit in at least one frame of the run (warm-up included) (the room tops
// everyone up every 50 frames, so "hit" means below full life since then);
// "digest" is a checksum of every unit's place and hit points at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_walk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/buffs/buff_list.h"
#include "combat/buffs/buff_sd.h"
#include "combat/game_layers.h"
#include "combat/register_combat.h"
#include "frame_share.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/seam.h"
#include "platform/nav/nav_components.h"
#include "platform/nav/nav_mesh.h"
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
    // A flat 80 x 80 walk mesh, so that the monsters can chase.
    std::unique_ptr<qv::NavMesh> mesh = [] {
        qv::NavBuildInput in;
        in.floors.push_back({qv::Vec3(0), qv::Vec2(80, 80), 0});
        return qv::NavMesh::Build(in);
    }();
    qv::NavSystem nav{engine, mesh.get()};
    // Units get the skills subsystem's skill lists, as the game provides them.
    qv::SkillListFactory skillLists;
    qv::ScopedSeam<qv::SkillListMaker> skillListsProvided{&skillLists};
    qv::Actor* hero = nullptr;
    std::vector<qv::Ref<qv::Actor>> monsters;  // placed ones and those summoned since
    int hits = 0;                              // hit-point losses in the frame
    int placedCount = 0;                       // monsters placed (before summons)

    explicit HeavyRoom(int count = 40) {
        using namespace qv;
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        Actor::ClearTeams();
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
        spot->transform().setPosition(Vec3(0));
        hero = HeroSD::createActor(10000, &spot->transform());
        Actor::SetHero(hero);
        Endless(hero);
        Count(hero);
        AAttri& c = hero->mCurAttri;
        c.setv(AAttri::atksd, 3);
        c.setv(AAttri::arrow_act, 1);  // arrows pierce and fly their whole range
        c.setv(AAttri::arrow_fs, 9);   // slow enough to keep hundreds in the air
        for (int a : {AAttri::arrow_cf, AAttri::arrow_cb, AAttri::arrow_cs, AAttri::arrow_ch})
            c.setv(a, 3);
        if (auto* l = SkillList::Of(hero)) l->fastatk = 0.1f;
        // Rings around the hero, each kind beyond its attack range, so that
        // each walks in before it attacks. Few enough of the melee kinds that
        // they can stand round him at once: the beetles' claws reach further
        // than the thornlings', so a ring full of beetles keeps thornlings
        // out for good.
        struct Ring {
            int id, count;
            float radius;
        };
        const Ring rings[] = {
            {1101, 6, 6.f}, {1104, 4, 8.f}, {1102, 14, 11.f}, {1103, 14, 12.f}, {1110, 2, 13.f}};
        const float scale = float(count) / 40.f, spread = std::sqrt(std::max(scale, 1.f));
        int ring = 0, placed = 0;
        for (size_t k = 0; k < std::size(rings); ++k) {
            const Ring& r = rings[k];
            // Each ring's share of the count, the last one takes the rest.
            const int n = k + 1 == std::size(rings) ? std::max(count - placed, 1)
                                                    : std::max(int(float(r.count) * scale), 1);
            placed += n;
            placedCount = placed;
            const float radius = r.radius * spread;
            // Every other ring turned half a step: nobody stands right behind
            // another of the ring inside.
            const float turn = 0.5f * float(ring++ % 2);
            for (int i = 0; i < n; ++i) {
                const float a = 6.2831853f * (float(i) + turn) / float(n);
                const Vec3 at(std::sin(a) * radius, 0, std::cos(a) * radius);
                spot->transform().setPosition(at);
                spot->transform().setRotation(QuatFromEuler(Vec3(0, a / kDeg2Rad + 180.f, 0)));
                Actor* m = MonsterSD::createActor(r.id, &spot->transform(), Actor::team_monster);
                if (!m) continue;
                Add(m);
            }
        }
        hero->EnterAction<ActAutoAtk>();
        for (auto& m : monsters) m->EnterAction<ActAutoAtk>();
    }
    void Add(qv::Actor* m) {
        Endless(m);
        Count(m);
        m->FireRandomWalkTime = qv::Vec2(0);
        // The hero's arrows throw them back (their hitback): the whole room
        // is their chase range, so that they come back into the fight.
        m->mCurAttri.setv(qv::AAttri::ra_d, 60);
        monsters.emplace_back(m);
    }
    // Nobody dies: the ceiling first, then the hp (small enough that one hit
    // still changes it).
    static void Endless(qv::Actor* a) {
        a->mCurAttri.setv(qv::AAttri::hpmax, 1e6f);
        a->mCurAttri.setv(qv::AAttri::hp, 1e6f);
    }
    // Counts every loss of hit points of a.
    void Count(qv::Actor* a) {
        auto last = std::make_shared<float>(a->mCurAttri.getv(qv::AAttri::hp));
        a->mCurAttri.add_ml(qv::AAttri::hp, [this, last](float v) {
            if (v < *last) ++hits;
            *last = v;
        });
    }
    // Units summoned since the last look join the room (endless, counted).
    void TakeSummons() {
        for (auto& r : qv::Actor::teams[qv::Actor::team_monster]) {
            qv::Actor* a = r.get();
            if (!a) continue;
            bool known = false;
            for (auto& m : monsters) known = known || m == a;
            if (!known) Add(a);
        }
    }
    ~HeavyRoom() {
        qv::SkillCastObj::ClearPool();
        qv::Actor::SetHero(nullptr);
    }
    // Keeps buffs on the placed monsters (60 on the 40 of the room): a
    // permanent one on each, a refreshed poison on half of them; tops every
    // unit up again.
    void Buffs() {
        using namespace qv;
        const HitSource src{hero, 0};
        Endless(hero);
        for (size_t i = 0; i < monsters.size(); ++i) {
            Actor* m = monsters[i].get();
            if (!m) continue;
            Endless(m);
            if (i >= size_t(placedCount)) continue;
            BuffList::Of(*m).Add(src, 110);
            if (i % 2 == 0) BuffList::Of(*m).Add(src, 101);
        }
    }
    // The player's hand: the hero stands and shoots for two seconds, then
    // walks for one (not shooting), each leg turned a sixth of a turn from
    // the last, round a hexagon and back. When he stops he turns on whoever
    // is nearest then, and the monsters that were held off by his arrows or
    // by the crowd round him get their way in.
    static constexpr int kCycle = 150, kWalk = 50, kLegs = 6;
    void Steer(int frame) {
        using namespace qv;
        const int at = frame % kCycle;
        if (at == kCycle - kWalk) {
            const float a = 6.2831853f * float((frame / kCycle) % kLegs) / float(kLegs);
            hero->EnterAction<ActWalk>()->mdir = Vec3(std::sin(a), 0, std::cos(a));
        } else if (at == 0 && frame > 0) {
            hero->EnterAction<ActAutoAtk>();
        }
    }
    // What one frame did, for the per-frame counters.
    struct Tally {
        double monsters = 0, acted = 0, projectiles = 0, buffs = 0, hits = 0;
    };
    std::vector<qv::Vec3> before;
    void Snapshot() {
        before.clear();
        for (auto& r : monsters) before.push_back(r ? r->transform().position() : qv::Vec3(0));
    }
    // Per monster over the timed frames: moved, cast, was hit.
    struct Seen {
        bool moved = false, cast = false, hit = false;
    };
    std::vector<Seen> seen;
    void Record(Tally& t) {
        seen.resize(monsters.size());
        for (size_t i = 0; i < monsters.size() && i < before.size(); ++i) {
            qv::Actor* m = monsters[i].get();
            if (!m || m->isDead()) continue;
            t.monsters += 1;
            t.buffs += qv::BuffList::Of(*m).Count();
            const bool moved = glm::length(m->transform().position() - before[i]) > 1e-5f;
            bool cast = false;
            if (auto* l = qv::SkillList::Of(m))
                for (int k = 0; k < l->Count() && !cast; ++k)
                    if (qv::Skill* s = l->At(k)) cast = s->isCasting();
            if (moved || cast) t.acted += 1;
            seen[i].moved = seen[i].moved || moved;
            seen[i].cast = seen[i].cast || cast;
            seen[i].hit = seen[i].hit || m->mCurAttri.getv(qv::AAttri::hp) < 1e6f;
        }
        t.projectiles += qv::SkillCastObj::LiveCount();
        t.hits += hits;
        hits = 0;
    }
};

constexpr int kWarmUp = 150;

void BM_HeavyRoomFrame(benchmark::State& state) {
    HeavyRoom room(int(state.range(0)));
    const float dt = 0.02f;
    HeavyRoom::Tally warm;
    for (int i = 0; i < kWarmUp; ++i) {
        if (i % 50 == 0) room.Buffs();
        room.Steer(i);
        room.Snapshot();
        room.engine.Frame(dt);
        room.Record(warm);
        room.TakeSummons();
    }
    int frames = 0;
    double secs = 0;
    HeavyRoom::Tally sum;
    {
        FrameShare share(state);
        for (auto _ : state) {
            state.PauseTiming();
            if (frames % 50 == 0) room.Buffs();
            room.Steer(kWarmUp + frames);
            room.Snapshot();
            room.hits = 0;
            state.ResumeTiming();
            auto t0 = std::chrono::steady_clock::now();
            room.engine.Frame(dt);
            secs += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
            room.Record(sum);
            room.TakeSummons();
            state.ResumeTiming();
            ++frames;
        }
    }
    const double n = frames ? frames : 1;
    state.counters["ms_per_frame"] = 1000.0 * secs / n;
    state.counters["frame_pct"] = 100.0 * secs / n / 0.020;
    state.counters["monsters"] = sum.monsters / n;
    state.counters["acted"] = sum.acted / n;
    state.counters["projectiles"] = sum.projectiles / n;
    state.counters["buffs"] = sum.buffs / n;
    state.counters["hits"] = sum.hits / n;
    int moved = 0, cast = 0, hit = 0;
    for (size_t i = 0; i < room.seen.size() && i < size_t(room.placedCount); ++i) {
        const auto& v = room.seen[i];
        moved += v.moved ? 1 : 0;
        cast += v.cast ? 1 : 0;
        hit += v.hit ? 1 : 0;
    }
    state.counters["moved_once"] = moved;
    state.counters["cast_once"] = cast;
    state.counters["hit_once"] = hit;
    state.counters["hero_alive"] = room.hero->isDead() ? 0 : 1;
    // Where everyone ended up and how hurt, to the bit (FNV-1a of the
    // positions and hit points): a change that must not change the fight
    // keeps it.
    uint32_t digest = 2166136261u;
    const auto mix = [&](float f) {
        for (int k = 0; k < 4; ++k)
            digest = (digest ^ ((qv::FloatBits(f) >> (8 * k)) & 255u)) * 16777619u;
    };
    for (qv::Actor* a : {room.hero}) {
        const qv::Vec3 p = a->transform().position();
        mix(p.x), mix(p.z), mix(a->mCurAttri.getv(qv::AAttri::hp));
    }
    for (auto& r : room.monsters)
        if (qv::Actor* m = r.get()) {
            const qv::Vec3 p = m->transform().position();
            mix(p.x), mix(p.z), mix(m->mCurAttri.getv(qv::AAttri::hp));
        }
    state.counters["digest"] = double(digest);
}
BENCHMARK(BM_HeavyRoomFrame)
    ->Name("HeavyRoom")
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);

}  // namespace
