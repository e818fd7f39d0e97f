// Per-frame cost of physics and navigation in a heavy room, each reported as
// a share of the 20 ms frame ("frame_pct").
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "combat/game_layers.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"

namespace qv {
namespace {

// Two benchmarks time a simulated room and path finding through one like it. The first drives
// units through PhysicsWorld and sweeps projectiles through the result; the second cycles fixed
// start and goal pairs through a NavMesh. Both build their scene from fixed seeds before reading
// the clock, so setup stays out of the figure, and both pass that start time to one helper once
// the loop ends.
constexpr double kFrame = 0.02;

using SteadyClock = std::chrono::steady_clock;

// Percent of the 20 ms frame that one iteration takes.
void ReportFrameShare(benchmark::State& state, SteadyClock::time_point start) {
    double secs = std::chrono::duration<double>(SteadyClock::now() - start).count();
    // With no iterations the share is 0 rather than a division by zero. A mean of 0.001 s gives
    // 0.001 / 0.02 * 100 = 5 percent.
    double per = state.iterations() ? secs / double(state.iterations()) : 0;
    state.counters["frame_pct"] = benchmark::Counter(per / kFrame * 100.0);
}

// A 12 x 20 room: four walls, six obstacles, two trigger zones.
void BuildRoom(PhysicsWorld& w) {
    auto box = [&](Vec3 p, Vec3 s, int l, bool trigger = false) {
        BodyDef d;
        d.shape.size = s;
        d.position = p;
        d.layer = l;
        d.trigger = trigger;
        w.CreateBody(d);
    };
    box(Vec3(0, 1, -10), Vec3(12, 2, 0.4f), layer::Wall);
    box(Vec3(0, 1, 10), Vec3(12, 2, 0.4f), layer::Wall);
    box(Vec3(-6, 1, 0), Vec3(0.4f, 2, 20), layer::Wall);
    box(Vec3(6, 1, 0), Vec3(0.4f, 2, 20), layer::Wall);
    // Two rows of three: i % 3 picks x from -3, 0, 3 and i / 3 picks z from -4, 4, so i = 5 lands
    // at (3, 4).
    for (int i = 0; i < 6; ++i)
        box(Vec3(-3.f + 3.f * float(i % 3), 0.5f, -4.f + 8.f * float(i / 3)), Vec3(1, 1, 1),
            layer::Obstacle);
    box(Vec3(0, 0, 9), Vec3(3, 2, 1), layer::Default, true);
    box(Vec3(0, 0, 0), Vec3(2, 2, 2), layer::HeroBullet, true);
}

void BM_PhysicsStepRoom(benchmark::State& state) {
    PhysicsWorld w{GameLayerMatrix()};
    BuildRoom(w);
    std::mt19937 rng(7);
    // The walls' inner faces lie at x = 5.8 and z = 9.8, so a unit of radius 0.4 placed at the
    // limits, 5 and 9, still clears them.
    std::uniform_real_distribution<float> ux(-5, 5), uz(-9, 9), ua(0, 6.2831853f);
    std::vector<BodyId> units;
    BodyDef hero;
    hero.shape.type = ShapeType::Capsule;
    hero.shape.radius = 0.4f;
    hero.type = BodyType::Kinematic;
    hero.layer = layer::Hero;
    hero.position = Vec3(0, 0, -8);
    BodyId heroId = w.CreateBody(hero);
    for (int i = 0; i < 39; ++i) {
        // Copying the hero keeps his capsule and radius; type, layer, position and owner are then
        // replaced.
        BodyDef m = hero;
        m.type = BodyType::Dynamic;
        m.layer = layer::Monster;
        m.position = Vec3(ux(rng), 0, uz(rng));
        m.owner = uint64_t(i + 1);
        units.push_back(w.CreateBody(m));
    }
    struct Shot {
        Vec3 pos, dir;
    };
    std::vector<Shot> shots(400);
    for (auto& s : shots) {
        float a = ua(rng);
        // Sine and cosine make dir unit length, so the sweep distance below is in world units.
        s = {Vec3(ux(rng), 1, uz(rng)), Vec3(std::sin(a), 0, std::cos(a))};
    }
    size_t events = 0;
    w.SetListener([&](const ContactEvent&) { ++events; });
    const LayerMask heroShot = w.matrix().MaskFor(layer::HeroBullet);
    const LayerMask monsterShot = w.matrix().MaskFor(layer::MonsterBullet);
    int frame = 0;
    auto start = SteadyClock::now();
    for (auto _ : state) {
        ++frame;
        w.MoveCharacter(heroId, Vec3(std::sin(frame * 0.05f) * 0.1f, -0.02f, 0.05f));
        for (size_t i = 0; i < units.size(); ++i) {
            // Headings differ by one radian between neighbours and turn 0.02 a frame, a full
            // circle in about 314 frames, at a constant speed of 3.
            float a = float(i) + frame * 0.02f;
            w.SetVelocity(units[i], Vec3(std::sin(a) * 3, 0, std::cos(a) * 3));
        }
        // Steps after the hero and the units have their new motion, so the sweeps below query the
        // world as this step left it.
        w.Step(float(kFrame));
        // Projectiles at 15 units/s: one sweep each per frame.
        size_t hits = 0;
        for (size_t i = 0; i < shots.size(); ++i) {
            auto& s = shots[i];
            auto h = w.CircleCast(s.pos, s.dir, 15 * float(kFrame), 0.1f,
                                  i % 2 ? heroShot : monsterShot);
            if (h) {
                // A hit turns the shot but leaves it in place for this frame; a miss moves it the
                // full 0.3 units. No shot is ever removed, so the load stays at 400 sweeps.
                s.dir = glm::reflect(s.dir, h->normal);
                ++hits;
            } else {
                s.pos += s.dir * (15 * float(kFrame));
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    benchmark::DoNotOptimize(events);
    ReportFrameShare(state, start);
}
BENCHMARK(BM_PhysicsStepRoom);

void BM_NavPathQuery(benchmark::State& state) {
    NavBuildInput in;
    in.floors.push_back({Vec3(0), Vec2(12, 20), 0});
    for (int i = 0; i < 6; ++i)
        in.boxes.push_back(
            {Vec3(-3.f + 3.f * float(i % 3), 0.5f, -4.f + 8.f * float(i / 3)), Vec3(1, 1, 1), 0});
    in.boxes.push_back({Vec3(0, 0.5f, 0), Vec3(6, 1, 0.6f), 30});
    in.circles.push_back({Vec3(-3, 0, 7), 1.f, 2.f});
    in.circles.push_back({Vec3(3, 0, -7), 1.f, 2.f});
    std::string err;
    auto mesh = NavMesh::Build(in, &err);
    // A failed build reports its error and returns before the timing loop, since there is no mesh
    // to query.
    if (!mesh) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(-5.5f, 5.5f), uz(-9.5f, 9.5f);
    std::vector<std::pair<Vec3, Vec3>> pairs(64);
    for (auto& p : pairs) p = {Vec3(ux(rng), 0, uz(rng)), Vec3(ux(rng), 0, uz(rng))};
    size_t i = 0, corners = 0;
    auto start = SteadyClock::now();
    for (auto _ : state) {
        // The index wraps after 64 queries, so the mean covers short and long routes alike.
        const auto& [a, b] = pairs[i++ % pairs.size()];
        NavPath path = mesh->FindPath(a, b);
        corners += path.corners.size();
    }
    benchmark::DoNotOptimize(corners);
    ReportFrameShare(state, start);
}
BENCHMARK(BM_NavPathQuery);

}  // namespace
}  // namespace qv
